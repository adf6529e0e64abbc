#include "FramedListener.h"

#include "ServerSession.h"
#include "foundation/USysDebugLog.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

int connectionLimit = 4096;
int connectionsOpen = 0;

} // namespace

void FramedListener::setConnectionLimit(int max)
{
    connectionLimit = max;
}

int FramedListener::openConnections()
{
    return connectionsOpen;
}

FramedListener::FramedListener(QObject *parent) : QObject(parent)
{
    m_server = new QTcpServer(this);
    // Every terminal reconnects at once after a restart; the default queue of 50
    // would make most of them wait out the SYN retries.
    m_server->setListenBacklogSize(1024);
    connect(m_server, &QTcpServer::newConnection, this, &FramedListener::onNewConnection);
}

FramedListener::~FramedListener() = default;

bool FramedListener::listen(const QString &address, int port, QString &error)
{
    QHostAddress host;
    if (!host.setAddress(address)) {
        error = u"not an address: %1"_s.arg(address);
        return false;
    }
    if (!m_server->listen(host, quint16(port))) {
        error = u"%1:%2: %3"_s.arg(address).arg(port).arg(m_server->errorString());
        return false;
    }
    return true;
}

int FramedListener::port() const
{
    return m_server->serverPort();
}

void FramedListener::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        if (connectionsOpen >= connectionLimit) {
            // A flood of them logs one line in a thousand.
            static int refused = 0;
            if (refused++ % 1000 == 0)
                DebugLogFmt("Connection from %s refused: %d open (%d refused so far)",
                            socket->peerAddress().toString(), connectionsOpen, refused);
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto *session = new ServerSession(socket, true, this);
        ++connectionsOpen;
        // Without a context: the listener may go first, with its sessions.
        connect(session, &QObject::destroyed, [] { --connectionsOpen; });
        Q_EMIT sessionOpened(session);
    }
}

void FramedListener::closeAll()
{
    const auto sessions = findChildren<ServerSession *>(Qt::FindDirectChildrenOnly);
    for (ServerSession *session : sessions)
        session->close();
}
