#include "FramedListener.h"

#include "ServerSession.h"
#include "foundation/USysDebugLog.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <atomic>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

int connectionLimit = 4096;
// Sessions on the I/O threads end their count there.
std::atomic<int> connectionsOpen = 0;

bool refuseBeyondLimit()
{
    if (connectionsOpen < connectionLimit)
        return false;
    // A flood of them logs one line in a thousand.
    static int refused = 0;
    if (refused++ % 1000 == 0)
        DebugLogFmt("Connection refused: %d open (%d refused so far)", int(connectionsOpen),
                    refused);
    return true;
}

// Gives the descriptor of each connection to a taker when there is one.
class HandOffServer final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;
    std::function<void(qintptr)> take;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!take) {
            QTcpServer::incomingConnection(descriptor);
        } else if (refuseBeyondLimit()) {
            ::close(int(descriptor));
        } else {
            ++connectionsOpen;
            take(descriptor);
        }
    }
};

} // namespace

void FramedListener::setConnectionLimit(int max)
{
    connectionLimit = max;
}

int FramedListener::openConnections()
{
    return connectionsOpen;
}

void FramedListener::countClosed()
{
    --connectionsOpen;
}

void FramedListener::handOff(std::function<void(qintptr)> take)
{
    static_cast<HandOffServer *>(m_server)->take = std::move(take);
}

FramedListener::FramedListener(QObject *parent) : QObject(parent)
{
    m_server = new HandOffServer(this);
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
        if (refuseBeyondLimit()) {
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
