#pragma once

#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Where the programs under test are: QVX_E2E_BIN_DIR runs the same tests against
// another build of them (for instance with AddressSanitizer).
inline const QString BinDir = qEnvironmentVariable("QVX_E2E_BIN_DIR", QStringLiteral(QVX_BIN_DIR));

// What a finished qvxcli run gave: exit code, its JSON lines, both outputs.
struct CliRun
{
    int exitCode = -1;
    QList<QJsonObject> objects;
    QString out;
    QString err;
};

// A qvxserver of its own (ports the kernel picks, a database in a temporary
// directory, account demo01) driven through its operator commands, and qvxcli
// runs against it.
class CliServerFixture : public ::testing::Test
{
protected:
    void SetUp() override { startServer(); }
    void TearDown() override;

    // Starts the server; with ports (trade, tick, data) it listens on those.
    void startServer(const QList<int> &ports = {});
    QList<int> ports() const { return m_ports; }
    CliRun cli(const QString &command, const QStringList &args,
               const QString &user = QStringLiteral("demo01"),
               const QString &password = QStringLiteral("demo01"),
               const QStringList &env = {}); // extra NAME=value pairs
    // A qvxcli run left going, for the faults made while it runs.
    std::unique_ptr<QProcess> startCli(const QString &command, const QStringList &args);
    static CliRun finish(QProcess &process, int ms);
    QString admin(const QString &line);
    QJsonObject quote(const QString &symbol);
    static QJsonObject findBill(const QList<QJsonObject> &bills, const QString &id);

    QTemporaryDir m_dir;
    QProcess m_server;
    QStringList m_common;
    QList<int> m_ports;
    QStringList m_serverArgs; // further options of the next startServer()
};
