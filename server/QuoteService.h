#pragma once

#include "quotes/TTickData.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

class FramedListener;
class Market;
class ServerSession;

// The quote port: every connected terminal gets each batch of quotes as code-401
// frames of 45-byte records, and on connecting the newest quote of every product.
// A terminal that reads slower than the quotes come gets only the newest quote
// of each symbol once it catches up; one silent for three keep-alive intervals
// is disconnected.
class QuoteService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuoteService)

public:
    static constexpr int MaxRecordsPerFrame = 200;
    // Queued beyond this, quotes wait per symbol (the newest only) until it drains.
    static constexpr qint64 HoldAboveBytes = 64 * 1024;
    static constexpr qint64 MaxQueuedBytes = 1024 * 1024;
    static constexpr int SendBufferBytes = 64 * 1024;

    QuoteService(Market &market, QObject *parent = nullptr);
    ~QuoteService() override;

    bool listen(const QString &address, int port, QString &error);
    int port() const;
    qsizetype sessionCount() const { return m_sessions.size(); }
    void dropAll();
    // The payload of one quote frame.
    static QByteArray buildPayload(const TTickData *ticks, qsizetype count);
    // "SYMBOL N ..." with N the quotes sent so far whose bid differed from the
    // symbol's one before at six decimals: what a terminal's quote store passes on.
    QString changesText() const;

private:
    void onSession(ServerSession *session);
    void broadcast(const QList<TTickData> &ticks);
    void sendTicks(ServerSession &session, const QList<TTickData> &ticks);
    void hold(ServerSession *session, const TTickData *ticks, qsizetype count);
    void release(ServerSession *session);

    Market &m_market;
    FramedListener *m_listener = nullptr;
    QList<QPointer<ServerSession>> m_sessions;
    QHash<ServerSession *, QMap<QString, TTickData>> m_held; // by symbol
    struct Changes
    {
        double lastBid = 0;
        quint64 count = 0;
    };
    QMap<QString, Changes> m_changes;
};
