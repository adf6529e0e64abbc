#include "ChartPath.h"

#include "model/ModelMath.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Wave periods in minutes: ten minutes to about four years.
constexpr double WaveMinutes[] = {10, 45, 180, 720, 2880, 10080, 40320, 161280, 525600, 2102400};
constexpr int Samples = 24; // points sampled inside a long bar for its high and low

quint64 mix(quint64 x)
{
    // splitmix64: a well-spread number from any input.
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// A number in [-1, 1) from key and n.
double unit(quint64 key, quint64 n)
{
    return double(mix(key ^ mix(n)) >> 11) / double(1ULL << 52) - 1.0;
}

} // namespace

ChartPath::ChartPath(quint64 randomStart, const QString &symbol, double startPrice,
                     double volatility, int digits)
    : m_start(startPrice), m_digits(digits)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&randomStart), 8));
    hash.addData(symbol.toUpper().toUtf8());
    m_key = qFromLittleEndian<quint64>(hash.result().constData());
    // The live walk takes a few steps a minute.
    m_minuteSigma = std::max(volatility, 0.0001) * 2;
    for (int k = 0; k < Waves; ++k) {
        m_amplitude[k] = m_minuteSigma * std::sqrt(WaveMinutes[k]) * (0.15 + 0.05 * unit(m_key, k));
        m_phase[k] = std::numbers::pi * unit(m_key, 100 + k);
    }
}

double ChartPath::logMove(qint64 minute) const
{
    double move = m_minuteSigma * unit(m_key, quint64(minute) * 2 + 1);
    for (int k = 0; k < Waves; ++k)
        move += m_amplitude[k] *
                std::sin(2 * std::numbers::pi * double(minute) / WaveMinutes[k] + m_phase[k]);
    return move;
}

double ChartPath::priceAt(qint64 t) const
{
    // Between two minutes the price runs straight from one to the next.
    const qint64 minute = t >= 0 ? t / 60 : (t - 59) / 60;
    const double share = double(t - minute * 60) / 60.0;
    const double move = logMove(minute) * (1 - share) + logMove(minute + 1) * share;
    return roundToDecimals(m_start * std::exp(move), m_digits);
}

ChartPath::Bar ChartPath::bar(qint64 start, qint64 end) const
{
    Bar b;
    b.open = priceAt(start);
    b.close = priceAt(end);
    b.high = std::max(b.open, b.close);
    b.low = std::min(b.open, b.close);
    const qint64 minutes = std::max<qint64>(1, (end - start) / 60);
    const qint64 step = std::max<qint64>(1, minutes / Samples);
    for (qint64 m = 0; m < minutes; m += step) {
        const double p = priceAt(start + m * 60);
        b.high = std::max(b.high, p);
        b.low = std::min(b.low, p);
    }
    return b;
}
