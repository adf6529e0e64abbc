#include "model/USYSResources.h"

#include "foundation/TextCodec.h"
#include "foundation/ToolsPaths.h"
#include "model/LangSource.h"
#include "foundation/SameId.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString pairKey(const QString &classId, const QString &resId)
{
    return IdKey(classId) + u'\x1f' + IdKey(resId);
}

} // namespace

const PropertyTable &TResItem::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TResItem, ClassId),
        QVX_FIELD(TResItem, ResID),
        QVX_FIELD(TResItem, Resource),
    });
    return table;
}

TSYSResources::TSYSResources()
{
    for (const LangEntry &e : BuiltinTexts())
        AddText(e.classId, e.resId, false, e.text);
}

TResItem *TSYSResources::FindText(const QString &classId, const QString &resId) const
{
    for (qsizetype i = 0; i < Count(); ++i) {
        TResItem *item = at(i);
        if (SameId(item->ResID, resId) && SameId(item->ClassId, classId))
            return item;
    }
    return nullptr;
}

QString TSYSResources::GetText(const QString &classId, const QString &resId,
                               const QString &defaultText)
{
    if (const TResItem *item = FindText(classId, resId))
        return item->Resource;
    TResItem *item = Add();
    item->ClassId = classId;
    item->ResID = resId;
    item->Resource = defaultText;
    return defaultText;
}

QString TSYSResources::GetTextById(const QString &classId, int number, const QString &defaultText)
{
    return GetText(classId, QString::number(number), defaultText);
}

void TSYSResources::AddText(const QString &classId, const QString &resId, bool overwrite,
                            const QString &text)
{
    TResItem *item = FindText(classId, resId);
    if (item && !overwrite)
        return;
    if (!item) {
        item = Add();
        item->ClassId = classId;
        item->ResID = resId;
    }
    item->Resource = text;
}

int TSYSResources::LanguageCode() const
{
    // The file's own name decides; the folders it lies in do not.
    const QString name = QFileInfo(FileName).fileName();
    if (name.contains(u"Simplified"_s, Qt::CaseInsensitive))
        return Simplified;
    if (name.contains(u"English"_s, Qt::CaseInsensitive))
        return English;
    return Traditional;
}

bool TSYSResources::LoadFromFile()
{
    Clear();
    const bool complete = TCollectionEx::LoadFromFile();
    QSet<QString> present;
    for (qsizetype i = 0; i < Count(); ++i)
        present.insert(pairKey(at(i)->ClassId, at(i)->ResID));
    for (const LangEntry &e : BuiltinTexts()) {
        if (present.contains(pairKey(e.classId, e.resId)))
            continue;
        TResItem *item = Add();
        item->ClassId = e.classId;
        item->ResID = e.resId;
        item->Resource = e.text;
    }
    SortEntries();
    return complete;
}

void TSYSResources::SortEntries()
{
    struct Keyed
    {
        QByteArray classKey;
        QByteArray resKey;
        LangEntry entry;
    };
    std::vector<Keyed> rows;
    rows.reserve(size_t(Count()));
    for (qsizetype i = 0; i < Count(); ++i) {
        const TResItem &r = *at(i);
        rows.push_back({toCp936(r.ClassId), toCp936(r.ResID), {r.ClassId, r.ResID, r.Resource}});
    }
    // Ordinal: the code page 936 bytes as unsigned values, as the file stores them.
    std::stable_sort(rows.begin(), rows.end(), [](const Keyed &a, const Keyed &b) {
        const int byClass = a.classKey.compare(b.classKey);
        return byClass != 0 ? byClass < 0 : a.resKey.compare(b.resKey) < 0;
    });
    Clear();
    for (const Keyed &row : rows) {
        TResItem *item = Add();
        item->ClassId = row.entry.classId;
        item->ResID = row.entry.resId;
        item->Resource = row.entry.text;
    }
}

QString LanguageFileName(const QString &dir, const QString &language)
{
    return JoinPath({dir, language + u".lng"_s});
}
