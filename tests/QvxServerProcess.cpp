#include "QvxServerProcess.h"

#include "WaitFor.h"
#include "net/NetWait.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

QvxServerProcess::QvxServerProcess(int quotesPerSecond, const QStringList &extraArguments)
    : m_quotesPerSecond(quotesPerSecond), m_extraArguments(extraArguments)
{
    start(0, 0, 0);
}

void QvxServerProcess::kill()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool QvxServerProcess::restart()
{
    const int trade = tradePort, tick = tickPort, data = dataPort;
    return start(trade, tick, data) && tradePort == trade;
}

bool QvxServerProcess::start(int trade, int tick, int data)
{
    const QString ports = m_dir.filePath(u"ports.json"_s);
    QFile::remove(ports);
    tradePort = tickPort = dataPort = 0;
    const QStringList arguments = {u"--trade-port"_s,
                                   QString::number(trade),
                                   u"--tick-port"_s,
                                   QString::number(tick),
                                   u"--data-port"_s,
                                   QString::number(data),
                                   u"--ports-file"_s,
                                   ports,
                                   u"--db"_s,
                                   m_dir.filePath(u"s.db"_s),
                                   u"--demo-account"_s,
                                   u"8001"_s,
                                   u"--quotes-per-second"_s,
                                   QString::number(m_quotesPerSecond)};
    m_process.start(QStringLiteral(QVX_BIN_DIR) + u"/qvxserver"_s, arguments + m_extraArguments);
    if (!m_process.waitForStarted(5000) || !WaitFor([&] { return QFile::exists(ports); }, 10000))
        return false;
    // The start line comes once the ports are open.
    WaitFor([&] { return m_process.canReadLine(); }, 5000);
    m_process.readLine();
    QFile file(ports);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    tradePort = o.value(u"trade"_s).toInt();
    tickPort = o.value(u"tick"_s).toInt();
    dataPort = o.value(u"data"_s).toInt();
    return tradePort > 0;
}

QvxServerProcess::~QvxServerProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.write("quit\n");
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QString QvxServerProcess::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    WaitFor([&] { return m_process.canReadLine(); }, 5000);
    return QString::fromUtf8(m_process.readLine()).trimmed();
}

void QvxServerProcess::writeDebugConfig(const QString &dir) const
{
    QFile file(dir + u"/CntConfig.ini"_s);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(u"[SvrConfig]\nQVX_Host=127.0.0.1\nTrade_Port=%1\nTick_Port=%2\n"
               "TickCenter_Host=127.0.0.1\nTickCenter_Port=%3\n"_s.arg(tradePort)
                   .arg(tickPort)
                   .arg(dataPort)
                   .toUtf8());
}
