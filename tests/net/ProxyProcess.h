#pragma once

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

// A real proxy (tinyproxy or danted) started by a test with a configuration file of
// its own on a free loopback port, and stopped with the test.
class ProxyProcess final
{
public:
    // config may use %PORT% and %DIR%.
    bool start(const QString &program, const QStringList &args, const QString &configName,
               QString config)
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        config.replace(QStringLiteral("%PORT%"), QString::number(m_port));
        config.replace(QStringLiteral("%DIR%"), m_dir.path());
        QFile file(m_dir.filePath(configName));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(config.toUtf8());
        file.close();
        QStringList fullArgs = args;
        fullArgs.replaceInStrings(QStringLiteral("%CONFIG%"), file.fileName());
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program, fullArgs);
        if (!m_process.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100; ++i) { // up to 5 s for the proxy to listen
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
            if (socket.waitForConnected(50))
                return true;
            if (m_process.state() != QProcess::Running)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    ~ProxyProcess()
    {
        if (m_process.state() == QProcess::Running) {
            m_process.terminate();
            if (!m_process.waitForFinished(3000))
                m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    int port() const { return m_port; }
    QString output() { return QString::fromUtf8(m_process.readAll()); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
};
