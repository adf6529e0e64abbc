#pragma once

#include <QByteArray>

// Decodes one record from the start of bytes; false when it does not decode.
template <class Record> bool decodeRecord(Record &record, const QByteArray &bytes)
{
    qsizetype used = 0;
    return record.ReadObjectFromBuf(bytes.constData(), bytes.size(), used);
}
