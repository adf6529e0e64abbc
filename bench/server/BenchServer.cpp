#include "BenchServer.h"

#include "PortsFile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

using namespace Qt::StringLiterals;

BenchServer::~BenchServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

bool BenchServer::start(const QStringList &extraArguments)
{
    const QString ports = m_dir.filePath(u"ports.json"_s);
    m_process.start(QStringLiteral(QVX_BIN_DIR) + u"/qvxserver"_s,
                    QStringList{u"--trade-port"_s, u"0"_s, u"--tick-port"_s, u"0"_s,
                                u"--data-port"_s, u"0"_s, u"--ports-file"_s, ports, u"--db"_s,
                                m_dir.filePath(u"s.db"_s), u"--demo-account"_s, u"8001"_s} +
                        extraArguments);
    const QJsonObject o = ReadPortsFile(ports);
    if (o.isEmpty())
        return false;
    trade = o.value(u"trade"_s).toInt();
    tick = o.value(u"tick"_s).toInt();
    data = o.value(u"data"_s).toInt();
    // The start line comes first on the output.
    m_process.waitForReadyRead(5000);
    m_process.readAllStandardOutput();
    return trade > 0;
}

QString BenchServer::command(const QString &line)
{
    m_process.write(line.toUtf8() + '\n');
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    while (!answer.contains('\n') && t.elapsed() < 5000 && m_process.waitForReadyRead(1000))
        answer += m_process.readAllStandardOutput();
    return QString::fromUtf8(answer).trimmed();
}

double BenchServer::statusMb(const char *field) const
{
    QFile status(u"/proc/%1/status"_s.arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
