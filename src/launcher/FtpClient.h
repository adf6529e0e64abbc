#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// An FTP client on libcurl: passive mode, IPv4, login with user and password, no
// proxy. Each call blocks its caller but runs the event loop in steps of at most
// 10 ms while it waits, so windows stay responsive; code around it must tolerate
// being re-entered. One login is reused across the calls of one client.
class FtpClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FtpClient)

public:
    // Receives a download's bytes in order; false stops the transfer as failed.
    using Sink = std::function<bool(QByteArrayView)>;

    explicit FtpClient(QObject *parent = nullptr);
    ~FtpClient() override;

    void setHost(const QString &host, int port);
    void setLogin(const QString &user, const QString &password);

    // Connects and logs in. False with errorString() when the server cannot be
    // reached or refuses the login.
    bool Connect();
    // The size of a remote file by the SIZE command; -1 when it is absent or the
    // server does not say.
    qint64 Size(const QString &remotePath);
    // Downloads a whole file into memory; more than maxBytes fails the transfer.
    bool Get(const QString &remotePath, QByteArray &data, qint64 maxBytes);
    // Downloads a file into sink; more than maxBytes fails the transfer.
    bool Get(const QString &remotePath, const Sink &sink, qint64 maxBytes);
    // Ends the running call (from an event handled while it waits) and every later
    // one as failed.
    void Abort();
    bool isAborted() const;

    QString errorString() const;

Q_SIGNALS:
    void workBegin();
    void work(qint64 bytesSoFar);
    void workEnd();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
