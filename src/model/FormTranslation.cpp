#include "model/FormTranslation.h"

#include "model/USYSResources.h"

using namespace Qt::StringLiterals;

void TranslateForm(TSYSResources &resources, const QString &classId, TranslationTarget &form,
                   QList<TranslationTarget> &components)
{
    const QString cls = classId.isEmpty() ? form.name : classId;
    if (form.tag != TranslationTarget::KeepTag)
        form.caption = resources.GetText(cls, u"Caption"_s, form.caption);
    for (TranslationTarget &c : components) {
        if (c.name.isEmpty() || c.boundToAction || c.tag == TranslationTarget::KeepTag ||
            !c.hasCaption)
            continue;
        if (c.caption.isEmpty() || c.caption == u"-"_s)
            continue;
        const QString text = resources.GetText(cls, c.name, c.caption);
        if (!text.isEmpty())
            c.caption = text;
    }
}
