#pragma once

#include <QByteArray>
#include <QtEndian>

// The trading channel's payload as a test peer reads and writes it: correlation
// value, message code, body.
struct TradingFrame
{
    quint32 correlation = 0;
    int code = 0;
    QByteArray body;

    static TradingFrame parse(const QByteArray &payload)
    {
        return {qFromLittleEndian<quint32>(payload.constData()),
                qFromLittleEndian<quint16>(payload.constData() + 4), payload.mid(6)};
    }
    static QByteArray build(quint32 correlation, int code, const QByteArray &body)
    {
        QByteArray p(6, '\0');
        qToLittleEndian<quint32>(correlation, p.data());
        qToLittleEndian<quint16>(quint16(code), p.data() + 4);
        return p + body;
    }
};
