#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class SessionEnd;

// The trading thread's end of a framed connection whose socket belongs to an
// I/O thread (or to this thread when there are none): payloads arrive here
// already split and inflated, and those sent from here are deflated and written
// there, in the order they were sent. The connection's own limits (idle, queue,
// guest frames, login deadline) are kept there. Every function runs on the
// link's thread.
class SessionLink final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SessionLink)

public:
    // host: an object of the thread that takes the connection; none: this one.
    // The connection closes loginDeadlineMs from now unless a login or a
    // registration comes.
    SessionLink(qintptr descriptor, QObject *host, int loginDeadlineMs, QObject *parent = nullptr);
    ~SessionLink() override;

    // Sends payload as one frame; false when the session is closing.
    bool sendPayload(const QByteArray &payload);
    void close();
    // Closes once what was sent has gone out.
    void closeAfterSending();
    bool isOpen() const { return !m_closing; }
    // Empty until the socket's thread has taken the connection (before any payload).
    QString peerText() const { return m_peer; }
    void setTrusted(bool trusted);

Q_SIGNALS:
    // A request, in the order they came; a payload too short for one closes
    // the connection there.
    void requestReceived(quint32 correlation, quint16 code, const QByteArray &body);
    // Emitted once; the link deletes itself later.
    void closed();

private:
    // Runs call on the end's thread, after every call posted before it.
    template <typename Call> void post(Call call);
    void finish();

    SessionEnd *m_end = nullptr;
    QString m_peer;
    bool m_closing = false;
};
