#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QThreadPool;
class SessionLink;
class ServerStore;

// Group commit of the server's writes. The first operation of an event-loop
// turn opens a transaction and every operation runs as a savepoint inside it;
// the commit runs once the loop has handled what had arrived. The sync that
// makes commits durable runs on a worker thread while the loop goes on, so the
// requests that come in meanwhile share the next sync. What the trading port
// sends waits, in order, until what it confirms is on the disk: a failed write
// is never confirmed and its pushes never go. When writes fail, the store is
// rolled back and the memory is read again from it.
class WriteGroup final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WriteGroup)

public:
    // Reads the in-memory state again from the store; false when it cannot.
    using Reload = std::function<bool()>;

    WriteGroup(ServerStore &store, Reload reload, QObject *parent = nullptr);
    ~WriteGroup() override;

    // Runs one operation; false when a write of it failed (then its writes are
    // undone, the memory restored and what it queued dropped). Inside another
    // operation it is part of that one.
    bool run(const std::function<void()> &operation);
    // Sends payload on session after delayMs, once the open group is on disk.
    // ifFailed replaces the payload when the group cannot be stored (an
    // answer that confirms a write); without it the payload goes as it is.
    void answer(SessionLink *session, const QByteArray &payload, int delayMs = 0,
                const std::optional<QByteArray> &ifFailed = std::nullopt);
    // A push: it goes only when the group was stored.
    void push(SessionLink *session, const QByteArray &payload);
    // Commits the open group now; the loop does this by itself.
    void flush();

private:
    struct Outgoing
    {
        QPointer<SessionLink> session;
        QByteArray payload;
        std::optional<QByteArray> ifFailed;
        int delayMs = 0;
        bool push = false;
        bool settled = false; // no sync decides it any more
    };
    bool open();
    void queue(Outgoing out);
    // Moves the group's output behind what waits for a sync.
    void settle(bool stored);
    void startSync();
    void synced(bool ok);
    void restore();
    static void deliver(const Outgoing &out, bool stored);
    void noteOutcome(bool stored);

    ServerStore &m_store;
    Reload m_reload;
    bool m_open = false;
    bool m_inOperation = false;
    bool m_flushQueued = false;
    bool m_stale = false; // the memory could not be read again after a failure
    bool m_failing = false;
    bool m_syncing = false;
    QList<Outgoing> m_group;     // of the operations run so far in the group
    QList<Outgoing> m_operation; // of the operation running
    QList<Outgoing> m_waiting;   // committed, for the next sync
    QList<Outgoing> m_inSync;    // committed, for the sync under way
    QThreadPool *m_syncer = nullptr;
};
