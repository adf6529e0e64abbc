#include "LiveBars.h"

#include "ServerStore.h"
#include "quotes/TTickData.h"

#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype PriceSize = 32;  // a minute as stored before it kept its ticks
constexpr qsizetype RecordSize = 40; // prices, then the ticks

QByteArray encode(const ChartPath::Bar &bar)
{
    QByteArray out(RecordSize, '\0');
    const double values[] = {bar.open, bar.high, bar.low, bar.close, bar.ticks};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian<double>(values[i], out.data() + 8 * i);
    return out;
}

} // namespace

LiveBars::LiveBars(ServerStore &store, QObject *parent) : QObject(parent), m_store(store) {}

LiveBars::~LiveBars() = default;

void LiveBars::load()
{
    m_store.forEachKeyed(
        ServerStore::Keyed::Bars, [this](const QString &key, const QByteArray &rec) {
            const qsizetype slash = key.lastIndexOf(u'/');
            bool ok = false;
            const qint64 minute = key.mid(slash + 1).toLongLong(&ok);
            if (slash <= 0 || !ok || (rec.size() != RecordSize && rec.size() != PriceSize))
                return;
            Bar bar;
            bar.open = qFromLittleEndian<double>(rec.constData());
            bar.high = qFromLittleEndian<double>(rec.constData() + 8);
            bar.low = qFromLittleEndian<double>(rec.constData() + 16);
            bar.close = qFromLittleEndian<double>(rec.constData() + 24);
            if (rec.size() == RecordSize)
                bar.ticks = qFromLittleEndian<double>(rec.constData() + 32);
            m_symbols[key.left(slash).toUpper()].bars.insert(minute, bar);
        });
}

void LiveBars::store(const QString &symbol, qint64 minute, const Bar &bar)
{
    m_store.put(ServerStore::Keyed::Bars, symbol + u'/' + QString::number(minute), encode(bar));
}

void LiveBars::fold(const QList<TTickData> &ticks)
{
    for (const TTickData &tick : ticks) {
        const QString symbol = tick.symbolText().toUpper();
        Minutes &m = m_symbols[symbol];
        const qint64 minute = qint64(tick.Time) - qint64(tick.Time) % 60;
        if (m.open >= 0 && m.open != minute && m.bars.contains(m.open))
            store(symbol, m.open, m.bars.value(m.open));
        m.open = minute;
        const auto it = m.bars.find(minute);
        if (it == m.bars.end()) {
            m.bars.insert(minute, {tick.Bid, tick.Bid, tick.Bid, tick.Bid, 1});
            continue;
        }
        ++it->ticks;
        it->high = std::max(it->high, tick.Bid);
        it->low = std::min(it->low, tick.Bid);
        it->close = tick.Bid;
    }
}

void LiveBars::flush()
{
    for (auto it = m_symbols.begin(); it != m_symbols.end(); ++it)
        if (it->open >= 0 && it->bars.contains(it->open))
            store(it.key(), it->open, it->bars.value(it->open));
}

qint64 LiveBars::firstMinute(const QString &symbol) const
{
    const auto it = m_symbols.find(symbol.toUpper());
    return it == m_symbols.end() || it->bars.isEmpty() ? 0 : it->bars.firstKey();
}

bool LiveBars::lastBid(const QString &symbol, double &bid) const
{
    const auto it = m_symbols.find(symbol.toUpper());
    if (it == m_symbols.end() || it->bars.isEmpty())
        return false;
    bid = it->bars.last().close;
    return true;
}

bool LiveBars::bar(const QString &symbol, qint64 start, qint64 end, Bar &out) const
{
    const auto it = m_symbols.find(symbol.toUpper());
    if (it == m_symbols.end())
        return false;
    bool any = false;
    for (auto m = it->bars.lowerBound(start); m != it->bars.end() && m.key() < end; ++m) {
        if (!any) {
            out = *m;
            any = true;
            continue;
        }
        out.high = std::max(out.high, m->high);
        out.low = std::min(out.low, m->low);
        out.close = m->close;
        out.ticks += m->ticks;
    }
    return any;
}
