#include "foundation/RecordJson.h"

#include "foundation/ToolsTime.h"
#include "foundation/UCollectionEx.h"

#include <QMutexLocker>

QJsonObject recordToJson(const PublishedObject &record)
{
    QJsonObject json;
    for (const TPropInfo &p : record.properties().wireOrder()) {
        const QString key = p.nameText();
        switch (p.valueClass()) {
        case PropValueClass::Ordinal:
            if (p.kind == PropKind::Enum)
                json.insert(key, p.getOrd(record) != 0);
            else
                json.insert(key, p.getOrd(record));
            break;
        case PropValueClass::Float:
            if (p.kind == PropKind::DateTime)
                json.insert(key, DateTimeText(p.getFloat(record)));
            else
                json.insert(key, p.getFloat(record));
            break;
        case PropValueClass::Text:
            json.insert(key, p.getText(record));
            break;
        case PropValueClass::None:
            break;
        }
    }
    return json;
}

QJsonArray collectionToJson(const TCollectionEx &collection)
{
    QMutexLocker locker(&collection.mutex());
    QJsonArray array;
    for (qsizetype i = 0; i < collection.Count(); ++i)
        array.append(recordToJson(*collection.Item(i)));
    return array;
}
