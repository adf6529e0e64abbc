#include "foundation/UCollectionEx.h"

#include "foundation/MemTable.h"
#include "foundation/USerializer.h"
#include "foundation/USysDebugLog.h"

#include <QFile>
#include <QIODevice>
#include <QMutexLocker>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

bool TCollectionItemEx::AssignTo(PublishedObject &target) const
{
    QString error;
    if (assignProperties(*this, target, {}, &error))
        return true;
    DebugLog(error);
    return false;
}

bool TCollectionItemEx::AssignExcept(const PublishedObject &source, const QStringList &names)
{
    QString error;
    if (assignProperties(source, *this, names, &error))
        return true;
    DebugLog(error);
    return false;
}

bool TCollectionItemEx::ReadObjectFromBuf(const char *buffer, qsizetype length, qsizetype &used)
{
    used = 0;
    if (length <= 0 || buffer == nullptr)
        return false;
    TSerializerObj serializer;
    return serializer.ReadObject(*this, buffer, length, used);
}

QByteArray TCollectionItemEx::encoded() const
{
    TSerializerObj serializer;
    serializer.WriteObject(*this);
    return serializer.buffer();
}

bool TCollectionItemEx::WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const
{
    const QByteArray bytes = encoded();
    if (bytes.size() > maxLength) {
        used = 0;
        return false;
    }
    std::memcpy(buffer, bytes.constData(), size_t(bytes.size()));
    used = bytes.size();
    return true;
}

TCollectionEx::~TCollectionEx() = default;

TCollectionItemEx *TCollectionEx::Add()
{
    return Insert(Count());
}

TCollectionItemEx *TCollectionEx::Insert(qsizetype index)
{
    QMutexLocker locker(&m_lock);
    auto item = createItem();
    TCollectionItemEx *raw = item.get();
    const qsizetype at = std::clamp<qsizetype>(index, 0, Count());
    m_items.insert(m_items.begin() + at, std::move(item));
    recordInserted(at);
    return raw;
}

void TCollectionEx::Delete(qsizetype index)
{
    QMutexLocker locker(&m_lock);
    recordRemoving(index);
    m_items.erase(m_items.begin() + index);
}

void TCollectionEx::Clear()
{
    QMutexLocker locker(&m_lock);
    recordsClearing();
    m_items.clear();
}

bool TCollectionEx::loadRecords(QByteArrayView bytes)
{
    QMutexLocker locker(&m_lock);
    TSerializerCollection serializer;
    qsizetype pos = 0;
    while (pos < bytes.size()) {
        TCollectionItemEx *item = Add();
        qsizetype used = 0;
        if (!serializer.ReadObject(*item, bytes.data() + pos, bytes.size() - pos, used) ||
            used == 0) {
            Delete(Count() - 1);
            return false;
        }
        pos += used;
    }
    return true;
}

bool TCollectionEx::LoadFromFile()
{
    QFile file(FileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return loadRecords(file.readAll());
}

bool TCollectionEx::LoadFromStream(QIODevice &stream)
{
    if (!stream.isSequential())
        stream.seek(0);
    return loadRecords(stream.readAll());
}

QByteArray TCollectionEx::encoded() const
{
    QMutexLocker locker(&m_lock);
    TSerializerCollection serializer;
    for (const auto &item : m_items)
        serializer.WriteObject(*item);
    return serializer.buffer();
}

bool TCollectionEx::SaveToFile() const
{
    const QByteArray bytes = encoded();
    QSaveFile file(FileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

bool TCollectionEx::ReadFromBuf(const char *buffer, qsizetype length, bool insertAtFront,
                                bool clearFirst)
{
    QMutexLocker locker(&m_lock);
    if (clearFirst)
        Clear();
    qsizetype consumed = 0;
    while (consumed < length) {
        TCollectionItemEx *item = insertAtFront ? Insert(0) : Add();
        qsizetype used = 0;
        if (!item->ReadObjectFromBuf(buffer + consumed, length - consumed, used) || used == 0)
            return false;
        consumed += used;
    }
    return true;
}

bool TCollectionEx::WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const
{
    used = 0;
    if (Count() > MaxWriteCount)
        return false;
    QMutexLocker locker(&m_lock);
    qsizetype total = 0;
    for (const auto &item : m_items) {
        qsizetype size = 0;
        if (!item->WriteToBuf(buffer + total, maxLength - total, size)) {
            DebugLogFmt("%s  %s  Not enough buf  Count: %d  maxlen: %d)", className(), "WriteToBuf",
                        Count(), maxLength);
            return false;
        }
        total += size;
    }
    used = total;
    return true;
}

bool TCollectionDBEx::SaveToDataSet(MemTable &table) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i) {
        const qsizetype row = table.appendRow();
        if (row < 0 || !copyRecordToRow(*Item(i), table, row))
            return false;
    }
    return true;
}

bool copyRecordToRow(const PublishedObject &record, MemTable &table, qsizetype row)
{
    if (!table.isOpen() || row < 0 || row >= table.rowCount())
        return false;
    for (const TPropInfo &p : record.properties().declared()) {
        const qsizetype column = table.fieldIndex(QLatin1StringView(p.name));
        if (column < 0 || table.field(column).readOnly)
            continue;
        switch (p.valueClass()) {
        case PropValueClass::Ordinal:
            if (p.kind == PropKind::Enum)
                table.setValue(row, column, p.getOrd(record) != 0);
            else
                table.setValue(row, column, p.getOrd(record));
            break;
        case PropValueClass::Float:
            table.setValue(row, column, p.getFloat(record));
            break;
        case PropValueClass::Text:
            table.setValue(row, column, p.getText(record));
            break;
        case PropValueClass::None:
            break;
        }
    }
    return true;
}
