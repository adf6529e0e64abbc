#include "launcher/UUpdateItems.h"

#include <QCryptographicHash>
#include <QFile>

#define ITEM_FIELD(Name) QVX_FIELD(TUpdateItem, Name)

const PropertyTable &TUpdateItem::properties() const
{
    static const PropertyTable table({
        ITEM_FIELD(FileName),
        ITEM_FIELD(SourcePath),
        ITEM_FIELD(DesPath),
        ITEM_FIELD(FileSize),
        ITEM_FIELD(CheckSum),
        ITEM_FIELD(NeedRestart),
        ITEM_FIELD(Version),
    });
    return table;
}

bool TUpdateItems::ReadList(QByteArrayView bytes)
{
    return loadRecords(bytes);
}

QString FileMd5(const QString &fileName)
{
    QFile file(fileName);
    QCryptographicHash md5(QCryptographicHash::Md5);
    if (!file.open(QIODevice::ReadOnly) || !md5.addData(&file))
        return QString();
    return QString::fromLatin1(md5.result().toHex());
}
