#include "net/TradingPayload.h"

#include <QtEndian>

QByteArray TradingPayload::build(quint32 correlation, quint16 code, QByteArrayView body)
{
    QByteArray bytes(HeaderSize, Qt::Uninitialized);
    qToLittleEndian<quint32>(correlation, bytes.data());
    qToLittleEndian<quint16>(code, bytes.data() + 4);
    bytes.append(body);
    return bytes;
}

bool TradingPayload::parse(QByteArrayView payload, TradingPayload &out)
{
    if (payload.size() < HeaderSize)
        return false;
    out.correlation = qFromLittleEndian<quint32>(payload.data());
    out.code = qFromLittleEndian<quint16>(payload.data() + 4);
    out.body = payload.sliced(HeaderSize).toByteArray();
    return true;
}
