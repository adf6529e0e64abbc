#pragma once

#include "ChartPath.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>

class ServerStore;
struct TTickData;

// The minute bars of the server's own quotes. A minute is stored once it has
// closed (and every open one at the end), so bars once served stay as they were
// across restarts and the market resumes at its last prices. Bars of longer
// periods are built from these minutes.
class LiveBars final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LiveBars)

public:
    using Bar = ChartPath::Bar;

    explicit LiveBars(ServerStore &store, QObject *parent = nullptr);
    ~LiveBars() override;

    // Reads the stored minutes.
    void load();
    // Folds each quote into its symbol's minute (tick.Time, server seconds).
    void fold(const QList<TTickData> &ticks);
    // Stores the minutes that are still open.
    void flush();

    // The first minute (server seconds) with quotes of symbol; 0 when none.
    qint64 firstMinute(const QString &symbol) const;
    // The newest bid of symbol; false when none is kept.
    bool lastBid(const QString &symbol, double &bid) const;
    // The bar of symbol's quotes from start to end (seconds, end excluded); false
    // when no quote falls inside.
    bool bar(const QString &symbol, qint64 start, qint64 end, Bar &out) const;

private:
    struct Minutes
    {
        QMap<qint64, Bar> bars; // by minute start
        qint64 open = -1;       // the minute not yet stored
    };
    void store(const QString &symbol, qint64 minute, const Bar &bar);

    ServerStore &m_store;
    QHash<QString, Minutes> m_symbols; // by upper-cased symbol
};
