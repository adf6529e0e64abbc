// Fault runs: qvxcli against a qvxserver whose operator drops connections, holds
// answers back, kicks the account and restarts the server under it.
#include "WaitFor.h"
#include "CliServerFixture.h"
#include "net/NetWait.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

class FaultRun : public CliServerFixture
{
protected:
    // The account line of the operator's "account demo01".
    QString account() { return admin(u"account demo01"_s); }
    bool waitForAccount(const QString &state, int ms = 10000)
    {
        return WaitFor([&] { return account().startsWith(state); }, ms);
    }
    // Lines a running qvxcli has printed so far.
    static int linesOf(QProcess &p, QByteArray &seen)
    {
        seen += p.readAllStandardOutput();
        return int(seen.count('\n'));
    }
};

} // namespace

TEST_F(FaultRun, DropWhileAnOrdersAnswerIsOutstanding)
{
    ASSERT_EQ(admin(u"stall 5201 4000"_s), u"ok"_s);
    auto order = startCli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s,
                                       u"--qty"_s, u"1"_s});
    // The order is carried out at once; its answer waits.
    ASSERT_TRUE(waitForAccount(u"ok online positions 1"_s)) << account().toStdString();
    ASSERT_EQ(admin(u"drop"_s), u"ok"_s);
    const CliRun run = finish(*order, 30000);
    ASSERT_EQ(admin(u"stall 5201 0"_s), u"ok"_s);
    // The re-login after the drop reads the lists again: the server's own list
    // shows the order, so it is reported done, once, and never sent a second time.
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.objects.size(), 1) << run.out.toStdString();
    EXPECT_TRUE(account().endsWith(u"positions 1 pending 0"_s)) << account().toStdString();
    const CliRun positions = cli(u"positions"_s, {});
    ASSERT_EQ(positions.exitCode, 0) << positions.err.toStdString();
    ASSERT_EQ(positions.objects.size(), 1);
    EXPECT_EQ(positions.objects[0][u"BillId"_s], run.objects[0][u"BillId"_s]);
}

TEST_F(FaultRun, StalledLoginAndLoadStepsAreTriedThreeTimesThenExplained)
{
    // Login, then the load: system parameters, companies, customer, products,
    // company parameters, bills, history.
    const int codes[] = {306, 2041, 2001, 301, 2012, 2501, 6021, 6022};
    constexpr int TimeoutMs = 700;
    m_common[m_common.indexOf(u"--timeout"_s) + 1] = QString::number(TimeoutMs);
    for (const int code : codes) {
        ASSERT_EQ(admin(u"stall %1 30000"_s.arg(code)), u"ok"_s);
        QElapsedTimer clock;
        clock.start();
        const CliRun login = cli(u"login"_s, {});
        const qint64 elapsed = clock.elapsed();
        ASSERT_EQ(admin(u"stall %1 0"_s.arg(code)), u"ok"_s);
        EXPECT_NE(login.exitCode, 0) << code;
        EXPECT_TRUE(login.objects.isEmpty()) << code;
        // One line that says why; each of the three tries waited its full time.
        EXPECT_EQ(login.err.count(u'\n'), 1) << code << login.err.toStdString();
        EXPECT_GE(elapsed, 3 * TimeoutMs) << code;
    }
    EXPECT_EQ(cli(u"login"_s, {}).exitCode, 0); // the server serves again
}

TEST_F(FaultRun, KickDuringWatchEndsTheSessionForGood)
{
    auto watch = startCli(u"watch"_s, {u"--seconds"_s, u"8"_s});
    QByteArray seen;
    ASSERT_TRUE(WaitFor([&] { return linesOf(*watch, seen) >= 2; }, 10000));
    ASSERT_TRUE(waitForAccount(u"ok online"_s));
    ASSERT_EQ(admin(u"kick demo01"_s), u"ok"_s);
    // A kicked client does not log in again behind the operator's back.
    EXPECT_FALSE(waitForAccount(u"ok online"_s, 3000)) << account().toStdString();
    const CliRun run = finish(*watch, 30000);
    EXPECT_NE(run.exitCode, -1) << "watch did not end";
}

// A restart is a lost connection to a trader watching: watch says so and ends
// non-zero rather than going quiet, and the next watch prints from the new server.
TEST_F(FaultRun, ServerRestartEndsWatchHonestlyAndTheNextOnePrints)
{
    auto watch = startCli(u"watch"_s, {u"--seconds"_s, u"25"_s});
    QByteArray seen;
    ASSERT_TRUE(WaitFor([&] { return linesOf(*watch, seen) >= 2; }, 10000));
    const QList<int> ports = m_ports;
    m_server.kill();
    ASSERT_TRUE(m_server.waitForFinished(5000));
    const CliRun ended = finish(*watch, 15000);
    EXPECT_NE(ended.exitCode, 0);
    EXPECT_TRUE(ended.err.contains(u"connection lost"_s)) << ended.err.toStdString();
    startServer(ports);
    ASSERT_EQ(m_ports, ports);
    auto again = startCli(u"watch"_s, {u"--seconds"_s, u"25"_s});
    QByteArray seenAgain;
    EXPECT_TRUE(WaitFor([&] { return linesOf(*again, seenAgain) >= 2; }, 15000))
        << "no quotes after the restart";
    again->kill();
    again->waitForFinished(5000);
}
