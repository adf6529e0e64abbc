#include "Market.h"

#include "ServerClock.h"
#include "foundation/CheckedInt.h"
#include "foundation/SameId.h"
#include "model/ModelMath.h"

#include <QTimer>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {
constexpr int MaxQuotesPerTimer = 20000;
constexpr quint8 DirectionUp = 1;
constexpr quint8 DirectionDown = 2;
} // namespace

Market::Market(quint64 randomStart, QObject *parent) : QObject(parent), m_random(randomStart)
{
    m_timer = new QTimer(this);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &Market::onTimer);
}

Market::~Market() = default;

bool Market::load(const QString &fileName, QString &error)
{
    QList<WalkSettings> settings;
    if (!LoadProductsFile(fileName.isEmpty() ? DefaultProductsFile() : fileName, m_products,
                          settings, error))
        return false;
    m_walks.clear();
    for (const WalkSettings &s : settings)
        m_walks.append(Walk{s, s.startPrice, 0, 0, -1, {}, 0});
    // Plain products first: the crosses are priced from them.
    for (const bool crosses : {false, true})
        for (qsizetype i = 0; i < m_products.Count(); ++i)
            if ((m_products.at(i)->itype == TProductItem::Cross) == crosses)
                m_walks[i].anchor =
                    quote(i, crosses ? crossBid(*m_products.at(i)) : m_walks[i].bid).Bid;
    return true;
}

void Market::startAt(const QHash<QString, double> &bids)
{
    for (const bool crosses : {false, true})
        for (qsizetype i = 0; i < m_products.Count(); ++i) {
            const TProductItem &p = *m_products.at(i);
            if ((p.itype == TProductItem::Cross) != crosses)
                continue;
            const double bid = crosses ? crossBid(p) : bids.value(p.Symbol.toUpper(), 0);
            if (!(bid > 0) || !std::isfinite(bid))
                continue;
            m_walks[i].day = -1; // the day's high and low start here
            quote(i, bid);
        }
}

double Market::anchorOf(const QString &symbol) const
{
    for (qsizetype i = 0; i < m_products.Count(); ++i)
        if (m_products.at(i)->Symbol.compare(symbol, Qt::CaseInsensitive) == 0)
            return m_walks[i].anchor;
    return 0;
}

void Market::setQuotesPerSecond(double rate)
{
    m_rate = rate;
    // One quote per firing at low rates; at high rates a firing every 10 ms
    // carries a batch, so a frame holds several records.
    m_timer->setInterval(rate > 0 ? qBound(10, checkedInt<int>(1000 / rate), 100) : 100);
}

void Market::start()
{
    setQuotesPerSecond(m_rate);
    m_clock.start();
    m_lastMs = 0;
    m_timer->start();
}

void Market::setPaused(bool paused)
{
    m_paused = paused;
    m_due = 0;
}

void Market::onTimer()
{
    const qint64 now = m_clock.elapsed();
    m_due += double(now - m_lastMs) * m_rate / 1000.0;
    m_lastMs = now;
    const int count = checkedInt<int>(std::min<double>(m_due, MaxQuotesPerTimer));
    m_due -= count;
    if (m_due > MaxQuotesPerTimer)
        m_due = 0; // fell behind: drop the backlog rather than burst
    if (!m_paused && count > 0)
        produce(count);
}

void Market::produce(int count)
{
    if (m_products.Count() == 0)
        return;
    QList<TTickData> batch;
    batch.reserve(count);
    std::uniform_int_distribution<qsizetype> pick(0, m_products.Count() - 1);
    for (int n = 0; n < count; ++n) {
        const qsizetype i = pick(m_random);
        const TProductItem &p = *m_products.at(i);
        double bid = 0;
        if (p.itype == TProductItem::Cross) {
            bid = crossBid(p);
        } else {
            Walk &w = m_walks[i];
            bid = w.bid * std::exp(w.settings.volatility * m_normal(m_random));
        }
        batch.append(quote(i, bid));
    }
    Q_EMIT quotes(batch);
}

bool Market::setPrice(const QString &symbol, double bid, QString &error)
{
    for (qsizetype i = 0; i < m_products.Count(); ++i) {
        if (!SameId(m_products.at(i)->Symbol, symbol))
            continue;
        if (!(bid > 0) || !std::isfinite(bid)) {
            error = u"price must be positive"_s;
            return false;
        }
        Q_EMIT quotes({quote(i, bid)});
        return true;
    }
    error = u"unknown symbol %1"_s.arg(symbol);
    return false;
}

double Market::midOf(const QString &symbol) const
{
    const TProductItem *p = m_products.FindProduct(symbol);
    return p ? (p->Bid + p->Ask) / 2 : 0;
}

double Market::crossBid(const TProductItem &product) const
{
    const TProductItem *base = m_products.FindProduct(product.CurrRefSymbol);
    const TProductItem *quoteSide = m_products.FindProduct(product.RefSymbol);
    if (!base || !quoteSide)
        return 0;
    const double baseUsd = midOf(base->Symbol);
    double quoteUsd = midOf(quoteSide->Symbol);
    if (quoteSide->itype == TProductItem::DollarBase && quoteUsd > 0)
        quoteUsd = 1 / quoteUsd;
    if (quoteUsd <= 0)
        return 0;
    return baseUsd / quoteUsd - product.Pips * product.dUnit / 2;
}

TTickData Market::quote(qsizetype index, double bid)
{
    TProductItem &p = *m_products.at(index);
    Walk &w = m_walks[index];
    bid = roundToDecimals(std::max(bid, p.dUnit), p.Digit);
    const double ask = roundToDecimals(bid + p.Pips * p.dUnit, p.Digit);
    const qint64 now = ServerClock::unixNow(ServerZoneHours);
    const qint64 day = now / 86400;
    if (day != w.day) {
        w.day = day;
        w.high = bid;
        w.low = bid;
    }
    w.high = std::max(w.high, bid);
    w.low = std::min(w.low, bid);
    TTickData tick;
    tick.setSymbol(p.Symbol);
    tick.Bid = bid;
    tick.Ask = ask;
    tick.High = w.high;
    tick.Low = w.low;
    tick.Time = qint32(now);
    tick.Direction = bid > w.bid ? DirectionUp : (bid < w.bid ? DirectionDown : w.last.Direction);
    w.bid = bid;
    w.last = tick;
    m_products.UpdateTick(tick);
    return tick;
}

QList<TTickData> Market::snapshot() const
{
    QList<TTickData> ticks;
    for (const Walk &w : m_walks)
        ticks.append(w.last);
    return ticks;
}

bool Market::lastTick(const QString &symbol, TTickData &tick) const
{
    for (qsizetype i = 0; i < m_products.Count(); ++i)
        if (SameId(m_products.at(i)->Symbol, symbol)) {
            tick = m_walks[i].last;
            return true;
        }
    return false;
}

double Market::volatilityOf(const QString &symbol) const
{
    for (qsizetype i = 0; i < m_products.Count(); ++i) {
        const TProductItem &p = *m_products.at(i);
        if (!SameId(p.Symbol, symbol))
            continue;
        if (p.itype == TProductItem::Cross)
            return std::max(volatilityOf(p.CurrRefSymbol), volatilityOf(p.RefSymbol));
        return m_walks[i].settings.volatility;
    }
    return 0;
}
