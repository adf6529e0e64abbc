#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The answer body of the four order operations: bill id (20 bytes, 8-bit text
// terminated inside the field), status and error identifier (16 bits each).
struct TradeResult
{
    static constexpr qsizetype Size = 24;
    static constexpr quint16 Done = 5001;
    static constexpr quint16 Refused = 5002;

    QString billId;
    quint16 status = Refused;
    quint16 errorId = 0;

    static TradeResult done(const QString &billId) { return {billId, Done, 0}; }
    static TradeResult refused(quint16 errorId) { return {QString(), Refused, errorId}; }
    bool ok() const { return status == Done; }

    QByteArray encoded() const;
    // False, leaving result alone, when body is not exactly Size bytes.
    static bool decode(QByteArrayView body, TradeResult &result);
};
