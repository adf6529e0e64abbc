#pragma once

#include <QString>
#include <QtGlobal>

// The practice market's past: a price path that depends only on the random start,
// the symbol and the time, so a bar computed twice is the same bar. Waves of
// periods from minutes to years, with phases drawn from the symbol, plus a small
// jitter of each minute, move the price around the product's start price.
class ChartPath final
{
public:
    struct Bar
    {
        double open = 0, high = 0, low = 0, close = 0;
        double ticks = 0; // quotes folded into the bar; 0 for the path's own bars
    };

    ChartPath(quint64 randomStart, const QString &symbol, double startPrice, double volatility,
              int digits);

    // The price at server second t (rounded to the product's decimals).
    double priceAt(qint64 t) const;
    // The bar from start to end (server seconds, end excluded).
    Bar bar(qint64 start, qint64 end) const;

private:
    static constexpr int Waves = 10;
    double logMove(qint64 minute) const;

    quint64 m_key = 0;
    double m_start = 0;
    double m_minuteSigma = 0;
    int m_digits = 0;
    double m_amplitude[Waves] = {};
    double m_phase[Waves] = {};
};
