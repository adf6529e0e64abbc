#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class ServerSession;

// The socket's half of a SessionLink, on the thread that owns the connection:
// a framed session made there from the descriptor, whose frames are split and
// inflated there and whose payloads are deflated and written there. Every
// public function runs on that thread; the signals go to the link.
class SessionEnd final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEnd)

public:
    SessionEnd() = default;
    ~SessionEnd() override;

    // Takes the connection; host (when given, of this thread) owns the end from
    // then on, so it goes with the thread's other ends at shutdown.
    void adopt(qintptr descriptor, QObject *host);
    void send(const QByteArray &payload);
    void close();
    void closeAfterSending();
    void setDeadline(int ms);
    void setTrusted(bool trusted);

Q_SIGNALS:
    void opened(const QString &peer);
    void received(const QByteArray &payload);
    // Once; the end itself stays until its link lets it go.
    void closed();

private:
    QPointer<ServerSession> m_session;
};
