#pragma once

#include "quotes/TTickData.h"

#include <QList>
#include <QMap>
#include <QObject>

class FramedListener;
class Market;
class QThread;
class QTimer;
class QuoteFanout;

// The quote port: every connected terminal gets each batch of quotes as code-401
// frames of 45-byte records, and on connecting the newest quote of every product.
// The market's quotes are gathered into batches sent every BatchIntervalMs; each
// batch is encoded and compressed once and written by the fan-outs, one on each
// I/O thread (or one on this thread when there are none), to their sessions.
// A terminal that reads slower than the quotes come gets only the newest quote
// of each symbol once it catches up; one silent for three keep-alive intervals
// is disconnected.
class QuoteService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuoteService)

public:
    static constexpr int MaxRecordsPerFrame = 200;

    // ioThreads 0: the sessions live on the calling thread.
    QuoteService(Market &market, int ioThreads, QObject *parent = nullptr);
    ~QuoteService() override;

    bool listen(const QString &address, int port, QString &error);
    int port() const;
    int sessionCount() const;
    void dropAll();
    // The payload of one quote frame.
    static QByteArray buildPayload(const TTickData *ticks, qsizetype count);
    // "SYMBOL N ..." with N the quotes sent so far whose bid differed from the
    // symbol's one before at six decimals: what a terminal's quote store passes on.
    QString changesText() const;
    // The wait between two batches: 10 ms up to 250 clients, then 1 ms more per
    // 25 clients, at most 50 ms (from 1,250 clients). Each batch costs a write
    // per client whatever it holds, so more clients get fewer, fuller frames;
    // every client still gets 20 a second.
    static int BatchIntervalMs(int clients);
    // The fan-outs, for the tests (the one of this thread when there are no I/O threads).
    QList<QuoteFanout *> fanouts() const { return m_fanouts; }

private:
    void onConnection(qintptr descriptor);
    void gather(const QList<TTickData> &ticks);
    void flush();

    Market &m_market;
    FramedListener *m_listener = nullptr;
    QList<QThread *> m_threads;
    QList<QuoteFanout *> m_fanouts;
    QList<TTickData> m_pending;
    QTimer *m_batch = nullptr;
    struct Changes
    {
        double lastBid = 0;
        quint64 count = 0;
    };
    QMap<QString, Changes> m_changes;
};
