#include "WriteGroup.h"

#include "ServerStore.h"
#include "SessionLink.h"
#include "foundation/USysDebugLog.h"

#include <QThreadPool>
#include <QTimer>
#include <algorithm>

WriteGroup::WriteGroup(ServerStore &store, Reload reload, QObject *parent)
    : QObject(parent), m_store(store), m_reload(std::move(reload))
{
    m_syncer = new QThreadPool(this);
    m_syncer->setMaxThreadCount(1);
}

WriteGroup::~WriteGroup()
{
    // A sync under way reports back to this object.
    m_syncer->waitForDone();
    if (m_open) {
        m_open = false;
        settle(m_store.commit());
    }
    const bool stored = m_store.syncLog();
    for (const QList<Outgoing> *list : {&m_inSync, &m_waiting})
        for (const Outgoing &o : *list)
            deliver(o, stored);
}

bool WriteGroup::open()
{
    if (m_open)
        return true;
    if (!m_store.begin())
        return false;
    m_open = true;
    if (!m_flushQueued) {
        m_flushQueued = true;
        QTimer::singleShot(0, this, &WriteGroup::flush);
    }
    return true;
}

bool WriteGroup::run(const std::function<void()> &operation)
{
    if (m_inOperation) {
        operation();
        return true;
    }
    if (m_stale)
        restore();
    if (m_stale || !open() || !m_store.savepoint()) {
        noteOutcome(false);
        return false;
    }
    m_store.clearFailure();
    m_inOperation = true;
    operation();
    m_inOperation = false;
    if (!m_store.failed() && m_store.release()) {
        m_group.append(std::move(m_operation));
        m_operation.clear();
        return true;
    }
    m_operation.clear();
    m_store.rollbackToSavepoint();
    if (m_store.inTransaction()) {
        restore();
    } else {
        // The engine gave up the whole transaction: the group fails with it.
        m_open = false;
        restore();
        settle(false);
    }
    noteOutcome(false);
    return false;
}

void WriteGroup::restore()
{
    m_stale = !m_reload();
    if (m_stale)
        DebugLog(QStringLiteral("The server's state cannot be read again from the storage"));
}

void WriteGroup::answer(SessionLink *session, const QByteArray &payload, int delayMs,
                        const std::optional<QByteArray> &ifFailed)
{
    queue({session, payload, ifFailed, delayMs, false});
}

void WriteGroup::push(SessionLink *session, const QByteArray &payload)
{
    queue({session, payload, std::nullopt, 0, true});
}

void WriteGroup::queue(Outgoing out)
{
    if (m_inOperation) {
        m_operation.append(std::move(out));
    } else if (m_open) {
        m_group.append(std::move(out));
    } else if (m_syncing || !m_waiting.isEmpty()) {
        // Behind what waits for the disk, so a session's frames keep their order.
        out.settled = true;
        m_waiting.append(std::move(out));
    } else {
        deliver(out, true);
    }
}

void WriteGroup::flush()
{
    m_flushQueued = false;
    if (!m_open)
        return;
    m_open = false;
    const bool stored = m_store.commit();
    if (!stored) {
        m_store.rollback();
        restore();
        noteOutcome(false);
    }
    settle(stored);
}

void WriteGroup::settle(bool stored)
{
    QList<Outgoing> out = std::move(m_group);
    m_group.clear();
    for (Outgoing &o : out) {
        if (!stored) {
            if (o.push)
                continue;
            o.payload = o.ifFailed.value_or(o.payload);
            o.settled = true;
        }
        m_waiting.append(std::move(o));
    }
    startSync();
}

void WriteGroup::startSync()
{
    if (m_syncing)
        return;
    const bool committed = std::any_of(m_waiting.cbegin(), m_waiting.cend(),
                                       [](const Outgoing &o) { return !o.settled; });
    if (!committed || !m_store.needsSync()) {
        if (committed)
            noteOutcome(true);
        // Sending may close a session, whose close runs a new operation.
        const QList<Outgoing> out = std::move(m_waiting);
        m_waiting.clear();
        for (const Outgoing &o : out)
            deliver(o, true);
        return;
    }
    m_inSync = std::move(m_waiting);
    m_waiting.clear();
    m_syncing = true;
    m_syncer->start([this] {
        const bool ok = m_store.syncLog();
        QMetaObject::invokeMethod(
            this, [this, ok] { synced(ok); }, Qt::QueuedConnection);
    });
}

void WriteGroup::synced(bool ok)
{
    m_syncing = false;
    noteOutcome(ok);
    const QList<Outgoing> out = std::move(m_inSync);
    m_inSync.clear();
    for (const Outgoing &o : out)
        deliver(o, ok || o.settled);
    startSync();
}

void WriteGroup::deliver(const Outgoing &out, bool stored)
{
    if (!out.session || (!stored && out.push))
        return;
    const QByteArray payload = stored || !out.ifFailed ? out.payload : *out.ifFailed;
    if (out.delayMs <= 0) {
        out.session->sendPayload(payload);
        return;
    }
    const QPointer<SessionLink> guard = out.session;
    QTimer::singleShot(out.delayMs, guard, [guard, payload] {
        if (guard && guard->isOpen())
            guard->sendPayload(payload);
    });
}

void WriteGroup::noteOutcome(bool stored)
{
    if (stored == !m_failing)
        return;
    m_failing = !stored;
    DebugLog(stored
                 ? QStringLiteral("Storage writes succeed again: trading resumes")
                 : QStringLiteral("Storage writes fail: changes are refused until they succeed"));
}
