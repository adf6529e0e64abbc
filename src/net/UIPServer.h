#pragma once

#include "foundation/ConnectionSettings.h"
#include "net/FrameDecoder.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class QEventLoop;
class QTcpSocket;
class QTimer;

// The client end of a framed TCP connection: frames end in "SendOK"; with
// Compress on, a body is a 4-byte little-endian length and a zlib stream. It
// connects through an optional proxy, waits for the connection while the event
// loop keeps running, keeps the connection alive every 5000 ms and, with
// AutoReconnect, re-establishes it once it has been up. Where it connects is its
// ConnectionSettings part (Host, Port, Timeout, the proxy).
class TIPClientBase : public QObject, public ConnectionSettings
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIPClientBase)

public:
    static constexpr int KeepAliveMs = 5000;
    static constexpr int DefaultConnectTimeoutMs = 5000;
    static constexpr qsizetype MaxFrameSize = FrameDecoder::MaxFrameSize;

    explicit TIPClientBase(QObject *parent = nullptr);
    ~TIPClientBase() override;

    bool Compress = false;
    bool AutoReconnect = false;
    int ConnectTimeoutMs = DefaultConnectTimeoutMs;
    int KeepAliveInterval = KeepAliveMs;

    // Takes host, port, time-out and proxy; applies at the next connect.
    void SetEndpoint(const ConnectionSettings &settings) { ConnectionSettings::operator=(settings); }
    bool IsConnected() const;
    // True after a successful connect until an explicit disconnect.
    bool WasConnected() const { return m_wasConnected; }
    // Set by a socket error; cleared when a connect starts.
    bool ErrorSeen() const { return m_errorSeen; }

    // Connects (waiting at most ConnectTimeoutMs) or disconnects. Nothing happens
    // when the connection is already in that state or a connect is under way.
    void SetConnected(bool active);
    // Sends one frame with payload as its body; failures are logged, false.
    bool SendFrame(const QByteArray &payload);

Q_SIGNALS:
    // Raised once per successful connect.
    void OnConnected(const QString &host, int port);
    void OnDisconnected(const QString &host, int port);
    void OnReceive(const QString &host, const QByteArray &data, int port);

protected:
    // Called once per received frame with its (inflated) payload.
    virtual void DoClientRevData(const QByteArray &payload);
    // Sends payload as one frame; false on a send error or without a connection.
    bool sendPayload(const QByteArray &payload);
    // Reads what the socket holds and hands out complete frames. Waits call it too,
    // since the socket does not announce new data while its own handler runs.
    void pump();
    // Published by a wait so a connect notice can end its slice early.
    QPointer<QEventLoop> m_connectWait;

private:
    void startSocket();
    void dropSocket();
    void onSocketConnected();
    void onSocketReady();
    void onSocketError();
    void onSocketDisconnected();
    void onKeepAlive();

    QPointer<QTcpSocket> m_socket;
    QTimer *m_keepAlive = nullptr;
    FrameDecoder m_decoder;
    bool m_ready = false;       // connected, proxy handshake done
    bool m_handshaking = false; // waiting for the SOCKS4 reply
    bool m_connectSignal = false;
    bool m_connecting = false;
    bool m_wasConnected = false;
    bool m_errorSeen = false;
};

// The quote stream: payload = 16-bit code, 16-bit and 8-bit values unused, data.
class TIPClientX : public TIPClientBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TIPClientX)

public:
    using TIPClientBase::TIPClientBase;

Q_SIGNALS:
    void OnRecvDataX(const QString &host, const QByteArray &data, int code, int port);

protected:
    void DoClientRevData(const QByteArray &payload) override;
};
