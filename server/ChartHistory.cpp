#include "ChartHistory.h"

#include "ChartPath.h"
#include "LiveBars.h"
#include "charts/ChartPeriods.h"
#include "model/UProducts.h"

#include <QList>
#include <QtEndian>

namespace ChartHistory {

namespace {

constexpr quint32 FiveYears = 5 * 365 * 86400;

void writeBar(char *out, quint32 time, const ChartPath::Bar &bar)
{
    qToLittleEndian<quint32>(time, out);
    // The fifth value is the tick volume: the number of quotes in the bar.
    const double values[] = {bar.open, bar.low, bar.high, bar.close, bar.ticks};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<double>(values[i], out + 4 + 8 * i);
}

// The bar from start to end: the path's before the first live minute, the
// quotes' from it on; false for a stretch after it without quotes.
bool barOf(const QString &symbol, qint64 start, qint64 end, const ChartPath &path,
           const LiveBars &live, ChartPath::Bar &out)
{
    const qint64 firstLive = live.firstMinute(symbol);
    ChartPath::Bar quoted;
    const bool hasQuotes = live.bar(symbol, start, end, quoted);
    if (firstLive == 0 || end <= firstLive) {
        out = path.bar(start, end);
        return true;
    }
    if (start >= firstLive) {
        out = quoted;
        return hasQuotes;
    }
    out = path.bar(start, firstLive);
    if (hasQuotes) {
        out.high = std::max(out.high, quoted.high);
        out.low = std::min(out.low, quoted.low);
        out.close = quoted.close;
        out.ticks = quoted.ticks;
    }
    return true;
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

QByteArray BuildBars(const TProductItem &product, int period, quint32 now, const ChartPath &path,
                     const LiveBars &live)
{
    if (!IsKnownPeriod(period))
        return {};
    // Bar starts, newest first, back to five years or MaxBars; each bar ends
    // where the next one starts.
    QByteArray bars;
    qint64 end = qint64(now) + 1;
    QList<QByteArray> newestFirst;
    for (quint32 t = ChartPeriods::BarStart(now, period);
         newestFirst.size() < MaxBars && t > 0 && now - t < FiveYears;
         t = ChartPeriods::BarStart(t - 1, period)) {
        ChartPath::Bar bar;
        if (barOf(product.Symbol, t, end, path, live, bar)) {
            QByteArray record(BarRecordSize, '\0');
            writeBar(record.data(), t, bar);
            newestFirst.append(record);
        }
        end = t;
    }
    for (auto it = newestFirst.crbegin(); it != newestFirst.crend(); ++it)
        bars += *it;
    return bars;
}

} // namespace ChartHistory
