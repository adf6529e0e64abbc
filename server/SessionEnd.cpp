#include "SessionEnd.h"

#include "FramedListener.h"
#include "ServerSession.h"
#include "foundation/USysDebugLog.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"

#include <QTcpSocket>

SessionEnd::~SessionEnd() = default;

void SessionEnd::adopt(qintptr descriptor, QObject *host, int loginDeadlineMs)
{
    if (host)
        setParent(host);
    auto *socket = new QTcpSocket;
    if (!socket->setSocketDescriptor(descriptor)) {
        DebugLogFmt("Trading connection dropped: %s", socket->errorString());
        delete socket;
        FramedListener::countClosed();
        Q_EMIT closed();
        return;
    }
    m_session = new ServerSession(socket, true, this);
    connect(m_session, &QObject::destroyed, [] { FramedListener::countClosed(); });
    m_session->setDeadline(loginDeadlineMs);
    connect(m_session, &ServerSession::payloadReceived, this, &SessionEnd::onPayload);
    connect(m_session, &ServerSession::closed, this, &SessionEnd::closed);
    Q_EMIT opened(m_session->peerText());
}

void SessionEnd::onPayload(const QByteArray &payload)
{
    TradingPayload message;
    if (!TradingPayload::parse(payload, message)) {
        DebugLogFmt("Trading frame of %d bytes from %s: too short, connection closed",
                    qint64(payload.size()), m_session->peerText());
        m_session->close();
        return;
    }
    switch (message.code) {
    case MessageCodes::Login:
    case MessageCodes::ReLogin:
    case MessageCodes::NewAccount:
        m_session->setDeadline(0);
        break;
    default:
        break;
    }
    Q_EMIT received(message.correlation, message.code, message.body);
}

void SessionEnd::send(const QByteArray &payload)
{
    if (m_session)
        m_session->sendPayload(payload);
}

void SessionEnd::close()
{
    if (m_session)
        m_session->close();
}

void SessionEnd::closeAfterSending()
{
    if (m_session)
        m_session->closeAfterSending();
}

void SessionEnd::setTrusted(bool trusted)
{
    if (m_session)
        m_session->setTrusted(trusted);
}
