#include "SessionEnd.h"

#include "FramedListener.h"
#include "ServerSession.h"
#include "foundation/USysDebugLog.h"

#include <QTcpSocket>

SessionEnd::~SessionEnd() = default;

void SessionEnd::adopt(qintptr descriptor, QObject *host)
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
    connect(m_session, &ServerSession::payloadReceived, this, &SessionEnd::received);
    connect(m_session, &ServerSession::closed, this, &SessionEnd::closed);
    Q_EMIT opened(m_session->peerText());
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

void SessionEnd::setDeadline(int ms)
{
    if (m_session)
        m_session->setDeadline(ms);
}

void SessionEnd::setTrusted(bool trusted)
{
    if (m_session)
        m_session->setTrusted(trusted);
}
