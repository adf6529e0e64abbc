#pragma once

#include "net/TradeResult.h"
#include "quotes/TTickData.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>

class ServerStore;
class TCustBillItem;
class TProducts;
class TradingEngine;
class WriteGroup;

// Trailing stops: a position's StopMPips is its trailing distance in points
// (0: none), kept in its bill record. On each quote of its symbol the stop
// follows the market in the position's favour only; the stored stop is always
// the newest, its push goes at most once a second per position. The stop then
// executes as any stop does.
class TrailingStops final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrailingStops)

public:
    static constexpr int MaxPoints = 1000000;
    static constexpr int PushIntervalMs = 1000;
    static constexpr qsizetype PruneAbove = 4096; // positions remembered before pruning

    TrailingStops(ServerStore &store, TradingEngine &engine, TProducts &products,
                  WriteGroup &writes, QObject *parent = nullptr);
    ~TrailingStops() override;

    // Sets the trailing distance of custId's position (request.BillId,
    // request.StopMPips); the stop follows the current quote at once.
    TradeResult set(const QString &custId, const TCustBillItem &request);
    void applyQuotes(const QList<TTickData> &ticks);
    // The stop a distance of points gives bill at bid/ask, when it is better than
    // the current one; 0 otherwise.
    static double FollowedStop(const TCustBillItem &bill, double bid, double ask, int digits);

private:
    void announce(const TCustBillItem &bill);
    void pushDue();
    void prune(qint64 now);

    ServerStore &m_store;
    TradingEngine &m_engine;
    TProducts &m_products;
    WriteGroup &m_writes;
    QElapsedTimer m_clock;
    QHash<QString, qint64> m_lastPush; // bill id -> ms on m_clock
    QSet<QString> m_due;               // moved since their last push
    bool m_pushQueued = false;
};
