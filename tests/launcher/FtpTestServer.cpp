#include "FtpTestServer.h"

#include <QDeadlineTimer>
#include <QTcpServer>

using namespace Qt::StringLiterals;

FtpTestServer::FtpTestServer(const QString &root, const QString &user, const QString &password)
{
    // The distribution's own interpreter, where python3-pyftpdlib installs.
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(u"/usr/bin/python3"_s,
                    {QStringLiteral(QVX_SOURCE_DIR) + u"/tests/launcher/ftp_server.py"_s, root,
                     user, password});
    if (!m_process.waitForStarted(10000))
        return;
    QDeadlineTimer deadline(10000);
    while (!m_process.canReadLine() && !deadline.hasExpired())
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    if (m_process.canReadLine())
        m_port = m_process.readLine().trimmed().toInt();
}

FtpTestServer::~FtpTestServer()
{
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
}

QStringList FtpTestServer::sentFiles(const QString &last)
{
    // The server reports a file once its last byte went out, which may be after the
    // client has it; wait (bounded) for the one that should come last.
    QDeadlineTimer deadline(last.isEmpty() ? 0 : 5000);
    do {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("RETR "))
                m_sent << QString::fromUtf8(line.mid(5));
        }
        if (last.isEmpty() || m_sent.contains(last))
            break;
    } while (m_process.waitForReadyRead(int(deadline.remainingTime())));
    return m_sent;
}

int ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
