#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The payload of a trading frame: 32-bit correlation value (0 for pushes and
// one-way messages), 16-bit message code, body; little-endian.
struct TradingPayload
{
    static constexpr qsizetype HeaderSize = 6;

    quint32 correlation = 0;
    quint16 code = 0;
    QByteArray body;

    static QByteArray build(quint32 correlation, quint16 code, QByteArrayView body);
    // False when payload is shorter than the header.
    static bool parse(QByteArrayView payload, TradingPayload &out);
};
