// qvxserver as operators and scripts run it: ports file, admin commands on
// standard input, and a kill followed by a restart on the same database.
#include "WaitFor.h"
#include "PortClients.h"
#include "foundation/TextCodec.h"
#include "model/UCustBillItem.h"
#include "net/UIPTrading.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One qvxserver process on kernel-picked ports.
class ServerProcess
{
public:
    explicit ServerProcess(const QTemporaryDir &dir)
    {
        const QString ports = dir.filePath(u"ports.json"_s);
        QFile::remove(ports);
        m_process.start(QStringLiteral(QVX_BIN_DIR) + u"/qvxserver"_s,
                        {u"--trade-port"_s, u"0"_s, u"--tick-port"_s, u"0"_s, u"--data-port"_s,
                         u"0"_s, u"--ports-file"_s, ports, u"--db"_s, dir.filePath(u"s.db"_s),
                         u"--demo-account"_s, u"8001"_s});
        EXPECT_TRUE(m_process.waitForStarted(5000));
        EXPECT_TRUE(WaitFor([&] { return QFile::exists(ports); }, 10000));
        QFile file(ports);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
        tradePort = o.value(u"trade"_s).toInt();
        // The start line comes before any answer.
        EXPECT_TRUE(WaitFor([&] { return m_process.canReadLine(); }));
        EXPECT_TRUE(m_process.readLine().startsWith("qvxserver: trade"));
        EXPECT_GT(o.value(u"tick"_s).toInt(), 0);
        EXPECT_GT(o.value(u"data"_s).toInt(), 0);
    }
    ~ServerProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // Sends one admin command and gives its answer line.
    QString command(const QString &line)
    {
        m_process.write(line.toUtf8() + '\n');
        WaitFor([&] { return m_process.canReadLine(); });
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void connect(TIPClientTrading &client) const
    {
        client.Host = u"127.0.0.1"_s;
        client.Port = tradePort;
        client.Compress = true;
        client.SetConnected(true);
    }
    QProcess &process() { return m_process; }
    int tradePort = 0;

private:
    QProcess m_process;
};

} // namespace

TEST(ServerProcess, AdminCommandsAndRestartAfterKill)
{
    QTemporaryDir dir;
    QString billId;
    {
        ServerProcess server(dir);
        TIPClientTrading client;
        QList<int> pushes;
        QObject::connect(&client, &TIPClientTrading::OnPush, &client,
                         [&pushes](int code, const QByteArray &) { pushes.append(code); });
        server.connect(client);
        ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
        TCustBillItem order;
        order.CustId = u"8001"_s;
        order.Symbol = u"USDJPY"_s;
        order.itype = 1;
        order.stype = u"MO"_s;
        order.Qty = 10;
        const Answer a = request(client, 5201, order.encoded());
        ASSERT_EQ(a.code, 101);
        billId = fromCp936(a.body.left(a.body.indexOf('\0')));
        ASSERT_EQ(qFromLittleEndian<quint16>(a.body.constData() + 20), 5001);

        EXPECT_EQ(server.command(u"deposit 8001 500"_s), u"ok balance 100500.00"_s);
        EXPECT_TRUE(server.command(u"deposit nobody 5"_s).startsWith(u"error"_s));
        EXPECT_TRUE(server.command(u"fly away"_s).startsWith(u"error"_s));
        ASSERT_TRUE(client.Post(6501, {}));
        EXPECT_EQ(server.command(u"mail 8001 Market closes early"_s), u"ok 1"_s);
        EXPECT_TRUE(WaitFor([&] { return pushes.contains(6514); }));
        EXPECT_EQ(server.command(u"stall 301 50"_s), u"ok"_s);
        EXPECT_EQ(request(client, 301, toCp936(u"8001")).code, 301);
        EXPECT_EQ(server.command(u"kick 8001"_s), u"ok"_s);
        EXPECT_TRUE(WaitFor([&] { return pushes.contains(108); }));
        server.process().kill(); // no orderly shutdown
        ASSERT_TRUE(server.process().waitForFinished(5000));
    }
    ServerProcess again(dir);
    TIPClientTrading client;
    again.connect(client);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    TCustBill_Query q;
    q.CustId = u"8001"_s;
    q.BillState = 1;
    const Answer positions = request(client, 6021, q.encoded());
    TCustBills bills;
    ASSERT_TRUE(bills.ReadFromBuf(positions.body.constData(), positions.body.size(), false, true));
    ASSERT_EQ(bills.Count(), 1);
    EXPECT_EQ(bills.at(0)->BillId, billId);
    EXPECT_EQ(again.command(u"quit"_s), u"ok"_s);
    // It may have ended while its answer was read.
    EXPECT_TRUE(again.process().state() == QProcess::NotRunning ||
                again.process().waitForFinished(5000));
}
