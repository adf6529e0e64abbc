#include "ServerSession.h"

#include "foundation/ToolsMisc.h"
#include "foundation/USysDebugLog.h"
#include "net/FrameDecoder.h"
#include "net/FrameEncoder.h"

#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <cerrno>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

ServerSession::ServerSession(QTcpSocket *socket, bool compress, QObject *parent)
    : QObject(parent), m_socket(socket), m_compress(compress)
{
    m_socket->setParent(this);
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_peer = socket->peerAddress().toString() + u':' + QString::number(socket->peerPort());
    m_idle = new QTimer(this);
    m_idle->setSingleShot(true);
    connect(m_idle, &QTimer::timeout, this, [this] {
        DebugLogFmt("Session %s closed: idle", m_peer);
        close();
    });
    setIdleLimit(IdleLimitMs);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        DebugLogFmt("Session %s closed: no login in time", m_peer);
        close();
    });
    connect(m_socket, &QTcpSocket::bytesWritten, this, &ServerSession::bytesWritten);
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

void ServerSession::setDeadline(int ms)
{
    if (ms > 0)
        m_deadline->start(ms);
    else
        m_deadline->stop();
}

void ServerSession::setSendBuffer(int bytes)
{
    m_socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, bytes);
}

qint64 ServerSession::queuedBytes() const
{
    return m_socket->bytesToWrite();
}

bool ServerSession::sendPayload(const QByteArray &payload)
{
    return sendFrame(EncodeFrame(payload, m_compress));
}

bool ServerSession::sendFrame(const QByteArray &frame)
{
    if (m_closing)
        return false;
    if (m_socket->bytesToWrite() + frame.size() > m_maxQueued) {
        DebugLogFmt("Session %s closed: the peer does not read", m_peer);
        close();
        return false;
    }
    // Straight to the kernel while nothing waits: the socket's own buffer keeps a
    // block for every connection once it has held anything.
    qsizetype sent = 0;
    if (m_direct && m_socket->bytesToWrite() == 0) {
        const ssize_t n = ::send(int(m_socket->socketDescriptor()), frame.constData(),
                                 size_t(frame.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            close();
            return false;
        }
        sent = std::max<qsizetype>(0, n);
    }
    return sent == frame.size() ||
           m_socket->write(frame.constData() + sent, frame.size() - sent) == frame.size() - sent;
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
    m_splitter.append(m_socket->readAll());
    QByteArray body;
    while (!m_closing && m_splitter.next(body))
        if (take(body))
            Q_EMIT payloadReceived(body);
    if (m_closing)
        return;
    if (!m_trusted && m_splitter.pending() > GuestFrameBytes) {
        refuseGuest("an unfinished frame of", m_splitter.pending());
    } else if (m_splitter.pending() > FrameDecoder::MaxFrameSize) {
        DebugLogFmt("Session %s: unfinished frame of %d bytes dropped", m_peer,
                    qint64(m_splitter.pending()));
        m_splitter.clear();
    }
}

bool ServerSession::take(QByteArray &body)
{
    // The keep-alive frame is a bare CR, never compressed.
    if (body.size() == 1 && body.at(0) == '\r')
        return false;
    if (!m_trusted && body.size() > GuestFrameBytes) {
        refuseGuest("a frame of", body.size());
        return false;
    }
    if (body.size() > FrameDecoder::MaxFrameSize) {
        DebugLogFmt("Session %s: frame of %d bytes dropped", m_peer, qint64(body.size()));
        return false;
    }
    if (!m_compress)
        return true;
    // The stated size bounds what inflating costs.
    if (!m_trusted && body.size() >= 4 &&
        qFromLittleEndian<quint32>(body.constData()) > GuestInflatedBytes) {
        refuseGuest("a frame stating", qFromLittleEndian<quint32>(body.constData()));
        return false;
    }
    if (!DecompressStream(body)) {
        DebugLogFmt("Session %s: frame of %d bytes dropped: its body does not inflate", m_peer,
                    qint64(body.size()));
        return false;
    }
    return true;
}

void ServerSession::refuseGuest(const char *what, qint64 bytes)
{
    DebugLogFmt("Session %s closed: %s %d bytes before login", m_peer, QString::fromLatin1(what),
                bytes);
    close();
}

void ServerSession::finish()
{
    if (m_closing)
        return;
    m_closing = true;
    m_idle->stop();
    m_deadline->stop();
    Q_EMIT closed();
    deleteLater();
}
