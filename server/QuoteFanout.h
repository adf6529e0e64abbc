#pragma once

#include "quotes/TTickData.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>

class ServerSession;

// The quote sessions of one thread (an I/O thread, or the engine's when there
// are none). A batch comes with its frames built once for every session; on the
// engine's thread they are written in slices of SliceSessions with the event
// loop served between two slices, so a request that arrives mid-broadcast waits
// for one slice, not for every session. An I/O thread serves nothing that
// waits: it writes a batch whole, which spares it a poll of all its sockets per
// slice. A session that reads slower than the quotes
// come gets only the newest quote of each symbol once it catches up. Every
// public function but sessionCount runs on the fan-out's own thread.
class QuoteFanout final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuoteFanout)

public:
    static constexpr int SliceSessions = 64;
    // Queued beyond this, quotes wait per symbol (the newest only) until it drains.
    static constexpr qint64 HoldAboveBytes = 64 * 1024;
    static constexpr qint64 MaxQueuedBytes = 1024 * 1024;
    static constexpr int SendBufferBytes = 64 * 1024;

    // sliceSessions: the sessions written between two turns of the event loop.
    explicit QuoteFanout(int sliceSessions, QObject *parent = nullptr);
    ~QuoteFanout() override;

    // Counts a connection on its way to adopt, from any thread.
    void reserve() { ++m_count; }
    // A reserved connection's socket; it gets the newest quote of every product first.
    void adopt(qintptr descriptor, const QList<TTickData> &snapshot);
    // frames: the ticks' frames, in order, built once for all fan-outs.
    void broadcast(const QList<QByteArray> &frames, const QList<TTickData> &ticks);
    void dropAll();
    // The sessions and those reserved; safe from any thread.
    int sessionCount() const { return m_count; }
    // Called before each session's write of a batch: a scripted slow writer in
    // the tests, nothing otherwise.
    void setBeforeWrite(std::function<void()> hook) { m_beforeWrite = std::move(hook); }

private:
    struct Batch
    {
        QList<QByteArray> frames;
        QList<TTickData> ticks;
    };

    void add(ServerSession *session, const QList<TTickData> &snapshot);
    void serveSlice();
    void send(ServerSession *session, const Batch &batch);
    void sendTicks(ServerSession &session, const QList<TTickData> &ticks);
    void hold(ServerSession *session, const QList<TTickData> &ticks);
    void release(ServerSession *session);

    QList<QPointer<ServerSession>> m_sessions;
    QHash<ServerSession *, QMap<QString, TTickData>> m_held; // by symbol
    std::atomic<int> m_count = 0;
    int m_sliceSessions = SliceSessions;
    // The batch being written, the sessions it goes to, the next one's index;
    // batches that come meanwhile are joined into the next.
    Batch m_current;
    QList<QPointer<ServerSession>> m_targets;
    qsizetype m_next = 0;
    Batch m_waiting;
    bool m_sliceQueued = false;
    std::function<void()> m_beforeWrite;
};
