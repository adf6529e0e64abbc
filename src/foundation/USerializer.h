#pragma once

#include "foundation/PropertyTable.h"

#include <QByteArray>
#include <QString>

// The binary record format: the published properties' values back to back in wire
// order, little-endian, no header and no padding. A serializer holds one growable
// work buffer; it is used by one thread at a time.
class TSerializer
{
public:
    TSerializer();

    // Appends the record's encoding to the work buffer.
    void WriteObject(const PublishedObject &object);
    const QByteArray &buffer() const { return m_buf; }
    void clear() { m_buf.clear(); }

    // Decodes a record from data, which must outlive the call. Returns false and
    // sets errorString() on truncated or malformed input; the properties read before
    // the failure keep their new values. used is the number of bytes consumed.
    bool ReadObject(PublishedObject &object, const char *data, qsizetype length, qsizetype &used);
    QString errorString() const { return m_error; }

private:
    // One writer and one reader per encoding kind.
    void WriteInteger(const TPropInfo &p, const PublishedObject &o);
    void WriteInt64(const TPropInfo &p, const PublishedObject &o);
    void WriteEnum(const TPropInfo &p, const PublishedObject &o);
    void WriteWideString(const TPropInfo &p, const PublishedObject &o);
    void WriteString(const TPropInfo &p, const PublishedObject &o);
    void WriteDateTime(const TPropInfo &p, const PublishedObject &o);
    void WriteFloat(const TPropInfo &p, const PublishedObject &o);
    bool ReadInteger(const TPropInfo &p, PublishedObject &o);
    bool ReadInt64(const TPropInfo &p, PublishedObject &o);
    bool ReadEnum(const TPropInfo &p, PublishedObject &o);
    bool ReadWideString(const TPropInfo &p, PublishedObject &o);
    bool ReadString(const TPropInfo &p, PublishedObject &o);
    bool ReadDateTime(const TPropInfo &p, PublishedObject &o);
    bool ReadFloat(const TPropInfo &p, PublishedObject &o);

    template <typename T> void put(T value);
    template <typename T> bool take(T &value);
    bool takeLength(qint32 &length, qint64 unitSize);
    bool fail(const QString &error);

    QByteArray m_buf;
    const char *m_in = nullptr;
    qsizetype m_inSize = 0;
    qsizetype m_pos = 0;
    QString m_error;
};

// The two working forms, for single records and for whole collections, behave alike.
using TSerializerObj = TSerializer;
using TSerializerCollection = TSerializer;

// Fills an object's published properties from the keys of one INI section (8-bit
// text in code page 936). Every property is set, a missing key to 0, false or empty.
class TIniSerializer final
{
public:
    // Returns false with a reason for an empty file name or section, and false when
    // the class has no published property.
    static bool ReadObject(const QString &fileName, PublishedObject &object, const QString &section,
                           QString *error = nullptr);
};

// 80-bit extended values as the record format stores them.
void doubleToExtended(double value, unsigned char out[10]);
double extendedToDouble(const unsigned char in[10]);
