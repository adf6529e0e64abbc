#pragma once

#include "foundation/PropertyTable.h"

#include <QRecursiveMutex>
#include <QString>
#include <memory>
#include <vector>

class MemTable;
class QIODevice;

// A record: its published properties are its wire and file format.
class TCollectionItemEx : public PublishedObject
{
public:
    // Copies every published property into target by name; false with the reason
    // (logged) when target lacks one.
    virtual bool AssignTo(PublishedObject &target) const;
    // Copies every published property of source into this record except names.
    virtual bool AssignExcept(const PublishedObject &source, const QStringList &names);
    // Decodes this record from the start of buffer; used = bytes consumed.
    virtual bool ReadObjectFromBuf(const char *buffer, qsizetype length, qsizetype &used);
    // Encodes this record into buffer when it fits in maxLength bytes.
    virtual bool WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const;

    QByteArray encoded() const;
};

// Marks records that mirror rows of a server table.
class TCollectionDBItem : public TCollectionItemEx
{
};

// A lockable list of records of one class, with a file name. The lock is
// re-entrant; subclasses take it around their own reads and writes.
class TCollectionEx
{
public:
    static constexpr qsizetype MaxWriteCount = 5000;

    TCollectionEx() = default;
    virtual ~TCollectionEx();
    TCollectionEx(const TCollectionEx &) = delete;
    TCollectionEx &operator=(const TCollectionEx &) = delete;

    QString FileName;

    qsizetype Count() const { return qsizetype(m_items.size()); }
    TCollectionItemEx *Item(qsizetype index) const { return m_items.at(size_t(index)).get(); }
    TCollectionItemEx *Add();
    TCollectionItemEx *Insert(qsizetype index);
    void Delete(qsizetype index);
    void Clear();

    QRecursiveMutex &mutex() const { return m_lock; }

    // Appends the records decoded from the file; a failing record is dropped and
    // loading stops with false.
    virtual bool LoadFromFile();
    virtual bool LoadFromStream(QIODevice &stream);
    // Writes all records as the file's whole content, atomically.
    virtual bool SaveToFile() const;
    // Decodes records from buffer; on failure the partly decoded record stays.
    virtual bool ReadFromBuf(const char *buffer, qsizetype length, bool insertAtFront,
                             bool clearFirst);
    // Encodes all records into buffer; refuses more than MaxWriteCount records.
    virtual bool WriteToBuf(char *buffer, qsizetype maxLength, qsizetype &used) const;

    QByteArray encoded() const;
    // Appends the records decoded from bytes, as the file loader does.
    bool loadRecords(QByteArrayView bytes);

protected:
    virtual std::unique_ptr<TCollectionItemEx> createItem() const = 0;
    // Name used in log lines.
    virtual const char *className() const { return "TCollectionEx"; }
    // Told after a record was put at index (still empty), before the record at
    // index goes, and before all go: for a subclass that keeps an index of them.
    virtual void recordInserted(qsizetype) {}
    virtual void recordRemoving(qsizetype) {}
    virtual void recordsClearing() {}

private:
    std::vector<std::unique_ptr<TCollectionItemEx>> m_items;
    mutable QRecursiveMutex m_lock;
};

// A collection of server-table records that can also fill a report table.
class TCollectionDBEx : public TCollectionEx
{
public:
    // Appends one row per record; false when the table is not open.
    virtual bool SaveToDataSet(MemTable &table) const;
};

// Copies a record's published properties into the matching, writable columns of
// one row: ordinals as integers, enumerations as Booleans, floats, texts.
bool copyRecordToRow(const PublishedObject &record, MemTable &table, qsizetype row);

// Typed access over a collection of RecordT records.
template <class RecordT, class Base = TCollectionEx> class TCollectionOf : public Base
{
public:
    RecordT *Add() { return static_cast<RecordT *>(Base::Add()); }
    RecordT *Insert(qsizetype index) { return static_cast<RecordT *>(Base::Insert(index)); }
    RecordT *at(qsizetype index) const { return static_cast<RecordT *>(Base::Item(index)); }

protected:
    std::unique_ptr<TCollectionItemEx> createItem() const override
    {
        return std::make_unique<RecordT>();
    }
};
