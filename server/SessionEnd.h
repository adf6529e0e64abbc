#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

class ServerSession;

// The socket's half of a SessionLink, on the thread that owns the connection:
// a framed session made there from the descriptor, whose frames are split,
// inflated and parsed into requests there and whose payloads are deflated and
// written there. The login deadline is kept there too, so a login that came in
// time is never refused for the trip to the engine. Every public function runs
// on that thread; the signals go to the link.
class SessionEnd final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionEnd)

public:
    SessionEnd() = default;
    ~SessionEnd() override;

    // Takes the connection, to be closed loginDeadlineMs from now unless a login
    // or a registration comes; host (when given, of this thread) owns the end
    // from then on, so it goes with the thread's other ends at shutdown.
    void adopt(qintptr descriptor, QObject *host, int loginDeadlineMs);
    void send(const QByteArray &payload);
    void close();
    void closeAfterSending();
    void setTrusted(bool trusted);

Q_SIGNALS:
    void opened(const QString &peer);
    void received(quint32 correlation, quint16 code, const QByteArray &body);
    // Once; the end itself stays until its link lets it go.
    void closed();

private:
    void onPayload(const QByteArray &payload);

    QPointer<ServerSession> m_session;
};
