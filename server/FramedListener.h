#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QTcpServer;
class ServerSession;

// One listening port whose connections become framed sessions (compression on,
// as every terminal connection has it).
class FramedListener final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FramedListener)

public:
    explicit FramedListener(QObject *parent = nullptr);
    ~FramedListener() override;

    // Port 0 lets the kernel pick; false with the reason when the port is taken.
    bool listen(const QString &address, int port, QString &error);
    int port() const;
    // Closes every open session of this port (not those handed off).
    void closeAll();
    // Connections open on every listener of the process together; beyond max
    // a new one is closed at once, so the ones already served keep their share.
    static void setConnectionLimit(int max);
    static int openConnections();
    // Hands each accepted connection over as its descriptor, counted as open,
    // for a session made on another thread; that session ends the count with
    // countClosed (once its socket is gone).
    void handOff(std::function<void(qintptr)> take);
    static void countClosed();

Q_SIGNALS:
    // The session belongs to this listener; it deletes itself when it closes.
    void sessionOpened(ServerSession *session);

private:
    void onNewConnection();

    QTcpServer *m_server = nullptr;
};
