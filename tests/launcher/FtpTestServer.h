#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A real FTP server (pyftpdlib) on 127.0.0.1 with a port the kernel picks, serving
// root to one user. It ends with this object, or with the test process.
class FtpTestServer final
{
public:
    FtpTestServer(const QString &root, const QString &user, const QString &password);
    ~FtpTestServer();

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    // The files sent so far, relative to root, in order; with last named, waits
    // (bounded) until that one was reported.
    QStringList sentFiles(const QString &last = QString());

private:
    QProcess m_process;
    int m_port = 0;
    QStringList m_sent;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();
