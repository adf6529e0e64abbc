#include "net/UIPServer.h"

#include "foundation/USysDebugLog.h"
#include "net/FrameEncoder.h"
#include "net/NetWait.h"
#include "net/Socks4.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 ReadChunk = 256 * 1024;
const QByteArray KeepAliveFrame = QByteArrayLiteral("\rSendOK");

} // namespace

TIPClientBase::TIPClientBase(QObject *parent) : QObject(parent), m_keepAlive(new QTimer(this))
{
    connect(m_keepAlive, &QTimer::timeout, this, &TIPClientBase::onKeepAlive);
}

TIPClientBase::~TIPClientBase()
{
    m_keepAlive->stop();
    dropSocket();
}

bool TIPClientBase::IsConnected() const
{
    return m_socket && m_ready && m_socket->state() == QAbstractSocket::ConnectedState;
}

void TIPClientBase::SetConnected(bool active)
{
    if (!active) {
        const bool wasUp = IsConnected();
        dropSocket();
        m_keepAlive->stop();
        m_wasConnected = false;
        if (wasUp)
            Q_EMIT OnDisconnected(Host, Port);
        return;
    }
    if (m_connecting || IsConnected())
        return;
    m_connecting = true;
    m_connectSignal = false;
    m_errorSeen = false;
    m_decoder.clear();
    dropSocket();
    startSocket();
    waitUntil(
        ConnectTimeoutMs, [this] { return m_connectSignal || IsConnected() || m_errorSeen; },
        &m_connectWait);
    m_connecting = false;
    if (!IsConnected()) {
        dropSocket();
        return;
    }
    m_wasConnected = true;
    if (AutoReconnect)
        m_keepAlive->start(KeepAliveInterval);
    Q_EMIT OnConnected(Host, Port);
}

void TIPClientBase::startSocket()
{
    auto *socket = new QTcpSocket(this);
    m_socket = socket;
    socket->setReadBufferSize(4 * ReadChunk);
    connect(socket, &QTcpSocket::connected, this, &TIPClientBase::onSocketConnected);
    connect(socket, &QTcpSocket::readyRead, this, &TIPClientBase::onSocketReady);
    connect(socket, &QTcpSocket::errorOccurred, this, &TIPClientBase::onSocketError);
    connect(socket, &QTcpSocket::disconnected, this, &TIPClientBase::onSocketDisconnected);
    switch (ProxyKind) {
    case ProxyHttp:
    case ProxySocks5:
        socket->setProxy(QNetworkProxy(ProxyKind == ProxyHttp ? QNetworkProxy::HttpProxy
                                                              : QNetworkProxy::Socks5Proxy,
                                       ProxyHost, quint16(ProxyPort), ProxyUser, ProxyPassword));
        socket->connectToHost(Host, quint16(Port));
        break;
    case ProxySocks4:
        socket->setProxy(QNetworkProxy::NoProxy);
        socket->connectToHost(ProxyHost, quint16(ProxyPort));
        break;
    default:
        socket->setProxy(QNetworkProxy::NoProxy);
        socket->connectToHost(Host, quint16(Port));
        break;
    }
}

void TIPClientBase::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_ready = false;
    m_handshaking = false;
}

void TIPClientBase::onSocketConnected()
{
    if (ProxyKind != ProxySocks4) {
        m_ready = true;
        m_connectSignal = true;
        wakeWaiter(m_connectWait);
        return;
    }
    // SOCKS4 needs the target's IPv4 address.
    m_handshaking = true;
    QPointer<QTcpSocket> socket = m_socket;
    QHostInfo::lookupHost(Host, this, [this, socket](const QHostInfo &info) {
        if (!socket || socket != m_socket)
            return;
        for (const QHostAddress &address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                socket->write(Socks4::connectRequest(address, quint16(Port), ProxyUser.toUtf8()));
                return;
            }
        }
        DebugLogFmt("!!Error: %s %s", "SOCKS4", u"no IPv4 address for "_s + Host);
        m_errorSeen = true;
        wakeWaiter(m_connectWait);
    });
}

void TIPClientBase::onSocketReady()
{
    if (m_handshaking) {
        if (m_socket->bytesAvailable() < Socks4::ReplySize)
            return;
        m_handshaking = false;
        if (!Socks4::granted(m_socket->read(Socks4::ReplySize))) {
            DebugLogFmt("!!Error: %s %s", "SOCKS4", "request rejected by the proxy");
            m_errorSeen = true;
            m_socket->abort();
            wakeWaiter(m_connectWait);
            return;
        }
        m_ready = true;
        m_connectSignal = true;
        wakeWaiter(m_connectWait);
    }
    pump();
}

void TIPClientBase::pump()
{
    m_decoder.Compress = Compress;
    while (m_socket && m_ready && m_socket->bytesAvailable() > 0) {
        m_decoder.append(m_socket->read(ReadChunk));
        QByteArray payload;
        while (m_decoder.next(payload))
            DoClientRevData(payload);
    }
}

void TIPClientBase::onSocketError()
{
    m_errorSeen = true;
    const QAbstractSocket::SocketError error =
        m_socket ? m_socket->error() : QAbstractSocket::UnknownSocketError;
    // Using a socket that is not connected is expected while the link is down.
    if (error != QAbstractSocket::OperationError)
        DebugLogFmt("!!Error: %d %s", int(error), m_socket ? m_socket->errorString() : QString());
    wakeWaiter(m_connectWait);
}

void TIPClientBase::onSocketDisconnected()
{
    m_ready = false;
    Q_EMIT OnDisconnected(Host, Port);
}

void TIPClientBase::onKeepAlive()
{
    m_keepAlive->stop();
    if (!AutoReconnect || !m_wasConnected)
        return;
    if (!IsConnected())
        SetConnected(true);
    else
        m_socket->write(KeepAliveFrame);
    if (m_wasConnected)
        m_keepAlive->start(KeepAliveInterval);
}

bool TIPClientBase::sendPayload(const QByteArray &payload)
{
    if (!IsConnected())
        return false;
    const QByteArray frame = EncodeFrame(payload, Compress);
    return m_socket->write(frame) == frame.size();
}

bool TIPClientBase::SendFrame(const QByteArray &payload)
{
    if (sendPayload(payload))
        return true;
    DebugLog(u"Send Data failed"_s);
    return false;
}

void TIPClientBase::DoClientRevData(const QByteArray &payload)
{
    Q_EMIT OnReceive(Host, payload, Port);
}

void TIPClientX::DoClientRevData(const QByteArray &payload)
{
    if (payload.size() < 5)
        return;
    const int code = qFromLittleEndian<quint16>(payload.constData());
    try {
        Q_EMIT OnRecvDataX(Host, payload.mid(5), code, Port);
    } catch (...) {
        DebugLog(u"TIPClientX.DoClientRevData Failed"_s);
    }
}
