#include "app/WidgetTranslation.h"

#include "model/FormTranslation.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <functional>

namespace {

// How to read and write the caption of one kind of object.
struct Binding
{
    QObject *object;
    std::function<QString()> get;
    std::function<void(const QString &)> set;
};

int tagOf(const QObject *o)
{
    return o->property("tag").toInt();
}

void collect(QObject *o, QList<Binding> &out)
{
    if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        if (!b->property("boundToAction").toBool())
            out.append({b, [b] { return b->text(); }, [b](const QString &t) { b->setText(t); }});
    } else if (auto *l = qobject_cast<QLabel *>(o)) {
        out.append({l, [l] { return l->text(); }, [l](const QString &t) { l->setText(t); }});
    } else if (auto *g = qobject_cast<QGroupBox *>(o)) {
        out.append({g, [g] { return g->title(); }, [g](const QString &t) { g->setTitle(t); }});
    } else if (auto *a = qobject_cast<QAction *>(o)) {
        out.append({a, [a] { return a->text(); }, [a](const QString &t) { a->setText(t); }});
    }
}

} // namespace

void TranslateWidgets(TSYSResources &resources, QWidget *window, const QString &classId)
{
    QList<Binding> bindings;
    const QList<QObject *> children = window->findChildren<QObject *>();
    for (QObject *o : children) {
        if (!o->objectName().isEmpty())
            collect(o, bindings);
    }
    TranslationTarget form{window->objectName(), tagOf(window), true, false, window->windowTitle()};
    QList<TranslationTarget> targets;
    targets.reserve(bindings.size());
    for (const Binding &b : std::as_const(bindings))
        targets.append({b.object->objectName(), tagOf(b.object), true, false, b.get()});
    TranslateForm(resources, classId, form, targets);
    window->setWindowTitle(form.caption);
    for (qsizetype i = 0; i < bindings.size(); ++i) {
        if (targets[i].caption != bindings[i].get())
            bindings[i].set(targets[i].caption);
    }
}
