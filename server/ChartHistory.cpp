#include "ChartHistory.h"

#include "charts/ChartPeriods.h"
#include "model/ModelMath.h"
#include "model/UProducts.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <cmath>
#include <random>

namespace ChartHistory {

namespace {

constexpr quint32 FiveYears = 5 * 365 * 86400;

quint64 pathKey(quint64 randomStart, const QString &symbol, int period, quint32 newest)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArrayView(reinterpret_cast<const char *>(&randomStart), 8));
    hash.addData(symbol.toUpper().toUtf8());
    hash.addData(QByteArray::number(period) + '/' + QByteArray::number(newest));
    return qFromLittleEndian<quint64>(hash.result().constData());
}

void writeBar(char *out, quint32 time, double open, double low, double high, double close)
{
    qToLittleEndian<quint32>(time, out);
    const double values[] = {open, low, high, close, 0.0};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<double>(values[i], out + 4 + 8 * i);
}

} // namespace

bool IsKnownPeriod(int period)
{
    switch (period) {
    case 1:
    case 5:
    case 15:
    case 30:
    case 60:
    case 240:
    case 1440:
    case 10080:
    case 43200:
        return true;
    default:
        return false;
    }
}

QByteArray BuildBars(const TProductItem &product, int period, quint32 now, quint64 randomStart,
                     double volatility)
{
    if (!IsKnownPeriod(period) || product.Bid <= 0)
        return {};
    // Bar starts, newest first, back to five years or MaxBars.
    QList<quint32> starts;
    for (quint32 t = ChartPeriods::BarStart(now, period);
         starts.size() < MaxBars && t > 0 && now - t < FiveYears;
         t = ChartPeriods::BarStart(t - 1, period))
        starts.append(t);
    std::mt19937_64 random(pathKey(randomStart, product.Symbol, period, starts.first()));
    std::normal_distribution<double> normal;
    // A bar moves like sqrt(its minutes) steps of the live walk, a few per minute.
    const double sigma = std::max(volatility, 0.0001) * std::sqrt(period * 4.0);
    const qsizetype n = starts.size();
    QList<double> closes(n);
    double level = product.Bid;
    for (qsizetype i = 0; i < n; ++i) {
        closes[i] = level;
        level *= std::exp(-sigma * normal(random));
    }
    QByteArray bars(n * BarRecordSize, '\0');
    for (qsizetype i = 0; i < n; ++i) {
        const double close = roundToDecimals(closes[i], product.Digit);
        const double open = roundToDecimals(i + 1 < n ? closes[i + 1] : level, product.Digit);
        const double wick = std::abs(normal(random)) * sigma / 2;
        const double high = roundToDecimals(std::max(open, close) * (1 + wick), product.Digit);
        const double low = roundToDecimals(std::min(open, close) * (1 - wick), product.Digit);
        writeBar(bars.data() + (n - 1 - i) * BarRecordSize, starts[i], open,
                 std::max(low, product.dUnit), high, close);
    }
    return bars;
}

} // namespace ChartHistory
