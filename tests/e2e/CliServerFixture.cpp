#include "CliServerFixture.h"

#include "WaitFor.h"

#include <QFile>
#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

// The password goes in the environment: on a command line every local user sees it.
QStringList credentials(const QString &user)
{
    return user.isEmpty() ? QStringList() : QStringList{u"--user"_s, user};
}

} // namespace

void CliServerFixture::startServer(const QList<int> &ports)
{
    const QString portsFile = m_dir.filePath(u"ports.json"_s);
    QFile::remove(portsFile);
    const auto port = [&](int i) { return QString::number(ports.value(i, 0)); };
    m_server.start(BinDir + u"/qvxserver"_s,
                   QStringList{u"--trade-port"_s, port(0), u"--tick-port"_s, port(1),
                               u"--data-port"_s, port(2), u"--ports-file"_s, portsFile, u"--db"_s,
                               m_dir.filePath(u"server.db"_s), u"--demo-account"_s, u"demo01"_s,
                               u"--quotes-per-second"_s, u"40"_s} +
                       m_serverArgs);
    ASSERT_TRUE(m_server.waitForStarted(5000));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(portsFile); }, 10000));
    // The server announces its ports on its standard output once.
    ASSERT_TRUE(WaitFor([&] { return m_server.canReadLine(); }, 5000));
    m_server.readLine();
    QFile file(portsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(file.readAll()).object();
    m_ports = {json[u"trade"_s].toInt(), json[u"tick"_s].toInt(), json[u"data"_s].toInt()};
    m_common = {u"--dir"_s,        m_dir.path(),
                u"--host"_s,       u"127.0.0.1"_s,
                u"--trade-port"_s, QString::number(m_ports[0]),
                u"--tick-port"_s,  QString::number(m_ports[1]),
                u"--data-port"_s,  QString::number(m_ports[2]),
                u"--timeout"_s,    u"5000"_s,
                u"--json"_s};
}

void CliServerFixture::TearDown()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.write("quit\n");
    if (!m_server.waitForFinished(5000)) {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
}

CliRun CliServerFixture::cli(const QString &command, const QStringList &args, const QString &user,
                             const QString &password, const QStringList &env)
{
    QProcess p;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QVX_PASSWORD"_s, password);
    for (const QString &pair : env)
        environment.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
    p.setProcessEnvironment(environment);
    p.start(BinDir + u"/qvxcli"_s, QStringList{command} + m_common + args + credentials(user));
    return finish(p, 60000);
}

std::unique_ptr<QProcess> CliServerFixture::startCli(const QString &command,
                                                     const QStringList &args)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QVX_PASSWORD"_s, u"demo01"_s);
    p->setProcessEnvironment(environment);
    p->start(BinDir + u"/qvxcli"_s,
             QStringList{command} + m_common + args + credentials(u"demo01"_s));
    EXPECT_TRUE(p->waitForStarted(5000));
    return p;
}

CliRun CliServerFixture::finish(QProcess &p, int ms)
{
    CliRun run;
    // waitForFinished() is false for a process that has already ended.
    if (p.state() != QProcess::NotRunning && !p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        return run;
    }
    run.exitCode = p.exitCode();
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    for (const QString &line : run.out.split(u'\n', Qt::SkipEmptyParts))
        run.objects << QJsonDocument::fromJson(line.toUtf8()).object();
    return run;
}

QString CliServerFixture::admin(const QString &line)
{
    m_server.write((line + u'\n').toUtf8());
    WaitFor([&] { return m_server.canReadLine(); }, 5000);
    return QString::fromUtf8(m_server.readLine()).trimmed();
}

QJsonObject CliServerFixture::quote(const QString &symbol)
{
    const CliRun run = cli(u"quotes"_s, {u"--count"_s, u"1"_s, u"--symbol"_s, symbol});
    return run.objects.value(0);
}

QJsonObject CliServerFixture::findBill(const QList<QJsonObject> &bills, const QString &id)
{
    for (const QJsonObject &b : bills)
        if (b[u"BillId"_s].toString() == id)
            return b;
    return {};
}
