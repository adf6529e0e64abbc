#include "TrailingStops.h"

#include "OrderChecks.h"
#include "ServerStore.h"
#include "TradingEngine.h"
#include "WriteGroup.h"
#include "foundation/SameId.h"
#include "foundation/ToolsText.h"
#include "model/ModelMath.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"

#include <QTimer>

using OrderChecks::PriceEpsilon;

TrailingStops::TrailingStops(ServerStore &store, TradingEngine &engine, TProducts &products,
                             WriteGroup &writes, QObject *parent)
    : QObject(parent), m_store(store), m_engine(engine), m_products(products), m_writes(writes)
{
    m_clock.start();
}

TrailingStops::~TrailingStops() = default;

double TrailingStops::FollowedStop(const TCustBillItem &bill, double bid, double ask, int digits)
{
    if (bill.StopMPips <= 0 || !(bill.dUnit > 0))
        return 0;
    const double distance = bill.StopMPips * bill.dUnit;
    if (bill.isBuy()) {
        const double stop = roundToDecimals(bid - distance, digits);
        return bid > 0 && stop > 0 && (bill.Stop <= 0 || stop > bill.Stop + PriceEpsilon) ? stop
                                                                                          : 0;
    }
    const double stop = roundToDecimals(ask + distance, digits);
    return ask > 0 && (bill.Stop <= 0 || stop < bill.Stop - PriceEpsilon) ? stop : 0;
}

TradeResult TrailingStops::set(const QString &custId, const TCustBillItem &request)
{
    if (TrimText(request.BillId).isEmpty())
        return TradeResult::refused(ErrorIds::OrderIdEmpty);
    TCustBillItem *bill = m_engine.positions().FindBill(request.BillId);
    if (!bill)
        return TradeResult::refused(ErrorIds::TrailInvalid);
    if (!SameId(bill->CustId, custId))
        return TradeResult::refused(ErrorIds::InvalidAccount);
    if (request.StopMPips < 0 || request.StopMPips > MaxPoints)
        return TradeResult::refused(ErrorIds::TrailInvalid);
    const TProductItem *p = m_products.FindProduct(bill->Symbol);
    if (!p || p->Bid <= 0)
        return TradeResult::refused(ErrorIds::TradeImpossible);
    bill->StopMPips = request.StopMPips;
    if (const double stop = FollowedStop(*bill, p->Bid, p->Ask, p->Digit))
        bill->Stop = stop;
    m_store.put(ServerStore::Keyed::Bills, bill->BillId, bill->encoded());
    // The answer's own change goes at once; later moves keep to the interval.
    m_lastPush.insert(bill->BillId, m_clock.elapsed());
    m_due.remove(bill->BillId);
    Q_EMIT m_engine.push(bill->CustId, MessageCodes::PositionsDelta, bill->encoded());
    return TradeResult::done(bill->BillId);
}

void TrailingStops::applyQuotes(const QList<TTickData> &ticks)
{
    TCustBills &positions = m_engine.positions();
    for (const TTickData &tick : ticks) {
        const QString symbol = tick.symbolText();
        const TProductItem *p = m_products.FindProduct(symbol);
        if (!p)
            continue;
        QStringList moved;
        positions.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &bill) {
            if (bill.StopMPips > 0 && FollowedStop(bill, tick.Bid, tick.Ask, p->Digit) > 0)
                moved.append(bill.BillId);
        });
        for (const QString &id : moved) {
            TCustBillItem *bill = positions.FindBill(id);
            if (!bill)
                continue;
            bill->Stop = FollowedStop(*bill, tick.Bid, tick.Ask, p->Digit);
            m_store.put(ServerStore::Keyed::Bills, bill->BillId, bill->encoded());
            announce(*bill);
        }
    }
}

void TrailingStops::announce(const TCustBillItem &bill)
{
    const qint64 now = m_clock.elapsed();
    if (m_lastPush.size() > PruneAbove)
        prune(now);
    const auto last = m_lastPush.constFind(bill.BillId);
    if (last == m_lastPush.cend() || now - *last >= PushIntervalMs) {
        m_lastPush.insert(bill.BillId, now);
        Q_EMIT m_engine.push(bill.CustId, MessageCodes::PositionsDelta, bill.encoded());
        return;
    }
    m_due.insert(bill.BillId);
    if (m_pushQueued)
        return;
    m_pushQueued = true;
    QTimer::singleShot(int(PushIntervalMs - (now - *last)), this, &TrailingStops::pushDue);
}

void TrailingStops::prune(qint64 now)
{
    // Entries past the interval throttle nothing any more.
    for (auto it = m_lastPush.begin(); it != m_lastPush.end();)
        it = now - *it >= PushIntervalMs && !m_due.contains(it.key()) ? m_lastPush.erase(it)
                                                                      : std::next(it);
}

void TrailingStops::pushDue()
{
    m_pushQueued = false;
    const qint64 now = m_clock.elapsed();
    QSet<QString> later;
    // Runs as an operation so the pushes wait for what is still on its way to disk.
    m_writes.run([&] {
        for (const QString &id : std::as_const(m_due)) {
            const TCustBillItem *bill = m_engine.positions().FindBill(id);
            if (!bill)
                continue; // closed meanwhile: its close was pushed
            if (now - m_lastPush.value(id) < PushIntervalMs) {
                later.insert(id);
                continue;
            }
            m_lastPush.insert(id, now);
            Q_EMIT m_engine.push(bill->CustId, MessageCodes::PositionsDelta, bill->encoded());
        }
    });
    m_due = later;
    prune(now);
    if (!m_due.isEmpty()) {
        m_pushQueued = true;
        QTimer::singleShot(PushIntervalMs / 4, this, &TrailingStops::pushDue);
    }
}
