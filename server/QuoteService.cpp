#include "QuoteService.h"

#include "FramedListener.h"
#include "Market.h"
#include "ServerSession.h"
#include "foundation/ToolsNumbers.h"
#include "net/FrameEncoder.h"
#include "net/MessageCodes.h"
#include "net/UIPServer.h"

#include <QtEndian>

QuoteService::QuoteService(Market &market, QObject *parent) : QObject(parent), m_market(market)
{
    m_listener = new FramedListener(this);
    connect(m_listener, &FramedListener::sessionOpened, this, &QuoteService::onSession);
    connect(&m_market, &Market::quotes, this, &QuoteService::broadcast);
}

QuoteService::~QuoteService() = default;

bool QuoteService::listen(const QString &address, int port, QString &error)
{
    return m_listener->listen(address, port, error);
}

int QuoteService::port() const
{
    return m_listener->port();
}

QByteArray QuoteService::buildPayload(const TTickData *ticks, qsizetype count)
{
    // Code, a 16-bit and an 8-bit value the terminal does not read, the records.
    QByteArray payload(5 + count * TTickData::RecordSize, '\0');
    qToLittleEndian<quint16>(MessageCodes::Quotes, payload.data());
    for (qsizetype i = 0; i < count; ++i)
        ticks[i].encodeTo(payload.data() + 5 + i * TTickData::RecordSize);
    return payload;
}

void QuoteService::onSession(ServerSession *session)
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
    });
    connect(session, &ServerSession::bytesWritten, this, [this, session] { release(session); });
    sendTicks(*session, m_market.snapshot());
}

void QuoteService::sendTicks(ServerSession &session, const QList<TTickData> &ticks)
{
    for (qsizetype from = 0; from < ticks.size(); from += MaxRecordsPerFrame) {
        const qsizetype n = std::min<qsizetype>(MaxRecordsPerFrame, ticks.size() - from);
        session.sendPayload(buildPayload(ticks.constData() + from, n));
    }
}

void QuoteService::broadcast(const QList<TTickData> &ticks)
{
    for (const TTickData &tick : ticks) {
        Changes &c = m_changes[tick.symbolText()];
        if (c.count == 0 || !SameValue6(c.lastBid, tick.Bid))
            ++c.count;
        c.lastBid = tick.Bid;
    }
    if (m_sessions.isEmpty())
        return;
    // Each frame is compressed once and written to every session.
    for (qsizetype from = 0; from < ticks.size(); from += MaxRecordsPerFrame) {
        const qsizetype n = std::min<qsizetype>(MaxRecordsPerFrame, ticks.size() - from);
        const QByteArray frame = EncodeFrame(buildPayload(ticks.constData() + from, n), true);
        const auto sessions = m_sessions;
        for (const QPointer<ServerSession> &session : sessions) {
            if (!session)
                continue;
            if (m_held.contains(session) || session->queuedBytes() > HoldAboveBytes)
                hold(session, ticks.constData() + from, n);
            else
                session->sendFrame(frame);
        }
    }
}

void QuoteService::hold(ServerSession *session, const TTickData *ticks, qsizetype count)
{
    QMap<QString, TTickData> &held = m_held[session];
    for (qsizetype i = 0; i < count; ++i)
        held.insert(ticks[i].symbolText(), ticks[i]);
}

void QuoteService::release(ServerSession *session)
{
    const auto it = m_held.find(session);
    if (it == m_held.end() || session->queuedBytes() > HoldAboveBytes)
        return;
    const QList<TTickData> ticks = it->values();
    m_held.erase(it);
    sendTicks(*session, ticks);
}

QString QuoteService::changesText() const
{
    QStringList parts;
    for (auto it = m_changes.cbegin(); it != m_changes.cend(); ++it)
        parts << it.key() << QString::number(it->count);
    return parts.join(u' ');
}

void QuoteService::dropAll()
{
    const auto sessions = m_sessions;
    for (const QPointer<ServerSession> &session : sessions)
        if (session)
            session->close();
}
