#include "QuoteFanout.h"

#include "FramedListener.h"
#include "QuoteService.h"
#include "ServerSession.h"
#include "foundation/USysDebugLog.h"
#include "net/UIPServer.h"

#include <QTcpSocket>

QuoteFanout::QuoteFanout(int sliceSessions, QObject *parent)
    : QObject(parent), m_sliceSessions(std::max(1, sliceSessions))
{
}

QuoteFanout::~QuoteFanout() = default;

void QuoteFanout::adopt(qintptr descriptor, const QList<TTickData> &snapshot)
{
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        DebugLogFmt("Quote connection dropped: %s", socket->errorString());
        delete socket;
        FramedListener::countClosed();
        --m_count;
        return;
    }
    auto *session = new ServerSession(socket, true, this);
    connect(session, &QObject::destroyed, [] { FramedListener::countClosed(); });
    add(session, snapshot);
}

void QuoteFanout::add(ServerSession *session, const QList<TTickData> &snapshot)
{
    // The quote stream only pushes; the terminal's keep-alives are all it sends.
    session->setIdleLimit(3 * TIPClientBase::KeepAliveMs);
    session->setMaxQueuedBytes(MaxQueuedBytes);
    session->setDirect(true);
    // Left to itself the kernel would queue megabytes for a client that does not
    // read; held back here, only the newest quote of each symbol waits.
    session->setSendBuffer(SendBufferBytes);
    m_sessions.append(session);
    connect(session, &ServerSession::closed, this, [this, session] {
        m_sessions.removeAll(session);
        m_held.remove(session);
        --m_count;
    });
    connect(session, &ServerSession::bytesWritten, this, [this, session] { release(session); });
    sendTicks(*session, snapshot);
}

void QuoteFanout::broadcast(const QList<QByteArray> &frames, const QList<TTickData> &ticks)
{
    if (m_sessions.isEmpty() && m_targets.isEmpty())
        return;
    m_waiting.frames += frames;
    m_waiting.ticks += ticks;
    if (m_next >= m_targets.size())
        serveSlice();
}

void QuoteFanout::serveSlice()
{
    m_sliceQueued = false;
    if (m_next >= m_targets.size()) {
        // The next batch goes to the sessions open now.
        if (m_waiting.frames.isEmpty())
            return;
        m_current = std::move(m_waiting);
        m_waiting = {};
        m_targets = m_sessions;
        m_next = 0;
    }
    const qsizetype end = std::min<qsizetype>(m_next + m_sliceSessions, m_targets.size());
    for (; m_next < end; ++m_next)
        if (ServerSession *session = m_targets.at(m_next)) {
            if (m_beforeWrite)
                m_beforeWrite();
            send(session, m_current);
        }
    if (m_next >= m_targets.size() && m_waiting.frames.isEmpty()) {
        m_targets.clear();
        m_next = 0;
        m_current = {};
        return;
    }
    // What arrived on the thread's sockets meanwhile goes first.
    if (!m_sliceQueued) {
        m_sliceQueued = true;
        QMetaObject::invokeMethod(this, &QuoteFanout::serveSlice, Qt::QueuedConnection);
    }
}

void QuoteFanout::send(ServerSession *session, const Batch &batch)
{
    if (m_held.contains(session) || session->queuedBytes() > HoldAboveBytes) {
        hold(session, batch.ticks);
        return;
    }
    for (const QByteArray &frame : batch.frames)
        if (!session->sendFrame(frame))
            return;
}

void QuoteFanout::sendTicks(ServerSession &session, const QList<TTickData> &ticks)
{
    for (qsizetype from = 0; from < ticks.size(); from += QuoteService::MaxRecordsPerFrame) {
        const qsizetype n =
            std::min<qsizetype>(QuoteService::MaxRecordsPerFrame, ticks.size() - from);
        session.sendPayload(QuoteService::buildPayload(ticks.constData() + from, n));
    }
}

void QuoteFanout::hold(ServerSession *session, const QList<TTickData> &ticks)
{
    QMap<QString, TTickData> &held = m_held[session];
    for (const TTickData &tick : ticks)
        held.insert(tick.symbolText(), tick);
}

void QuoteFanout::release(ServerSession *session)
{
    const auto it = m_held.find(session);
    if (it == m_held.end() || session->queuedBytes() > HoldAboveBytes)
        return;
    const QList<TTickData> ticks = it->values();
    m_held.erase(it);
    sendTicks(*session, ticks);
}

void QuoteFanout::dropAll()
{
    const auto sessions = m_sessions;
    for (const QPointer<ServerSession> &session : sessions)
        if (session)
            session->close();
}
