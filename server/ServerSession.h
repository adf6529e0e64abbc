#pragma once

#include "net/FrameSplitter.h"

#include <QByteArray>
#include <QObject>

class QTcpSocket;
class QTimer;

// The server end of one framed connection: frames end in "SendOK"; with
// compression on a body is a 4-byte little-endian length and a zlib stream.
// Keep-alive frames from the peer are dropped. A peer that stops reading (more
// than the queue limit waiting to be sent) or stays silent longer than the idle
// limit is disconnected, so one bad client never holds up the others. Until it
// is trusted (logged in), a peer whose frame is longer than GuestFrameBytes or
// states more than GuestInflatedBytes is disconnected before it costs more.
class ServerSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerSession)

public:
    static constexpr qint64 MaxQueuedBytes = 8 * 1024 * 1024;
    static constexpr int IdleLimitMs = 60000;
    static constexpr qsizetype GuestFrameBytes = 64 * 1024;
    static constexpr qsizetype GuestInflatedBytes = 1024 * 1024;

    // Takes ownership of socket.
    ServerSession(QTcpSocket *socket, bool compress, QObject *parent = nullptr);
    ~ServerSession() override;

    // Sends payload as one frame; false when the session is closing.
    bool sendPayload(const QByteArray &payload);
    // Sends the bytes of an already built frame (one frame, many sessions).
    bool sendFrame(const QByteArray &frame);
    void close();
    // Closes once what was sent has gone out.
    void closeAfterSending();
    bool isOpen() const { return !m_closing; }
    QString peerText() const { return m_peer; }
    // Ends the session when nothing arrives for ms milliseconds (0: never).
    void setIdleLimit(int ms);
    // Ends the session ms milliseconds from now (0: no longer).
    void setDeadline(int ms);
    void setTrusted(bool trusted) { m_trusted = trusted; }
    void setMaxQueuedBytes(qint64 bytes) { m_maxQueued = bytes; }
    void setDirect(bool direct) { m_direct = direct; }
    // The kernel's send buffer of this connection, in bytes.
    void setSendBuffer(int bytes);
    qint64 queuedBytes() const;

Q_SIGNALS:
    void payloadReceived(const QByteArray &payload);
    // Some of what was queued went out.
    void bytesWritten();
    // Emitted once; the session deletes itself later.
    void closed();

private:
    void onReadyRead();
    // False when the session had to close over body.
    bool take(QByteArray &body);
    void refuseGuest(const char *what, qint64 bytes);
    void finish();

    QTcpSocket *m_socket = nullptr;
    QTimer *m_idle = nullptr;
    QTimer *m_deadline = nullptr;
    FrameSplitter m_splitter;
    QString m_peer;
    qint64 m_maxQueued = MaxQueuedBytes;
    bool m_compress = false;
    bool m_trusted = false;
    bool m_direct = false;
    bool m_closing = false;
};
