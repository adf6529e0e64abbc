#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One quote of the quote stream, held unpacked in memory. On the wire and in the
// per-symbol history it is a packed 45-byte little-endian record: symbol (8 bytes,
// code page 936, zero-padded), bid, ask, high, low (IEEE doubles), time (signed
// 32-bit Unix seconds on the server's clock), direction byte.
struct TTickData
{
    static constexpr qsizetype RecordSize = 45;
    static constexpr qsizetype SymbolSize = 8;

    char Symbol[SymbolSize] = {};
    double Bid = 0;
    double Ask = 0;
    double High = 0;
    double Low = 0;
    qint32 Time = 0;
    quint8 Direction = 0;

    // The symbol bytes up to the first zero, as text.
    QString symbolText() const;
    // Stores symbol in code page 936, cut at 8 bytes and zero-padded.
    void setSymbol(const QString &symbol);

    // Decodes the 45 bytes at record.
    static TTickData decode(const char *record);
    // Writes the 45-byte record to out.
    void encodeTo(char *out) const;
    QByteArray encoded() const;
};
