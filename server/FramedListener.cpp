#include "FramedListener.h"

#include "ServerSession.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

FramedListener::FramedListener(QObject *parent) : QObject(parent)
{
    m_server = new QTcpServer(this);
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
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        Q_EMIT sessionOpened(new ServerSession(socket, true, this));
}

void FramedListener::closeAll()
{
    const auto sessions = findChildren<ServerSession *>(Qt::FindDirectChildrenOnly);
    for (ServerSession *session : sessions)
        session->close();
}
