#include "ServerSession.h"

#include "foundation/USysDebugLog.h"
#include "net/FrameEncoder.h"

#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

ServerSession::ServerSession(QTcpSocket *socket, bool compress, QObject *parent)
    : QObject(parent), m_socket(socket), m_compress(compress)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_decoder.Compress = compress;
    m_peer = socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, [this] {
        DebugLogFmt("Session %s closed: idle", m_peer);
        close();
    });
    setIdleLimit(IdleLimitMs);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServerSession::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ServerSession::finish);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ServerSession::finish);
}

ServerSession::~ServerSession() = default;

void ServerSession::setIdleLimit(int ms)
{
    if (ms > 0)
        m_idle->start(ms);
    else
        m_idle->stop();
    m_idle->setInterval(ms);
}

bool ServerSession::sendPayload(const QByteArray &payload)
{
    return sendFrame(EncodeFrame(payload, m_compress));
}

bool ServerSession::sendFrame(const QByteArray &frame)
{
    if (m_closing)
        return false;
    if (m_socket->bytesToWrite() + frame.size() > MaxQueuedBytes) {
        DebugLogFmt("Session %s closed: the peer does not read", m_peer);
        close();
        return false;
    }
    return m_socket->write(frame) == frame.size();
}

void ServerSession::close()
{
    if (m_closing)
        return;
    m_socket->abort();
    finish();
}

void ServerSession::closeAfterSending()
{
    if (m_closing)
        return;
    m_socket->disconnectFromHost();
    // A peer that never reads would keep it open: the idle limit still applies.
    m_idle->start(5000);
}

void ServerSession::onReadyRead()
{
    if (m_closing)
        return;
    if (m_idle->interval() > 0)
        m_idle->start();
    m_decoder.append(m_socket->readAll());
    QByteArray payload;
    while (!m_closing && m_decoder.next(payload))
        Q_EMIT payloadReceived(payload);
}

void ServerSession::finish()
{
    if (m_closing)
        return;
    m_closing = true;
    m_idle->stop();
    Q_EMIT closed();
    deleteLater();
}
