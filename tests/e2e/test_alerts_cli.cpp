// Alerts and trailing stops with no terminal running: qvxcli sets them, the
// operator moves the price, the server does the rest.
#include "CliServerFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using AlertsCliTest = CliServerFixture;

QString priceText(double price)
{
    return QString::number(price, 'f', 2);
}

} // namespace

TEST_F(AlertsCliTest, AnAlertFiresOnceAndMailsItsTimeAndPrice)
{
    ASSERT_EQ(admin(u"pause"_s), u"ok"_s);
    const double bid = quote(u"XAUUSD"_s)[u"Bid"_s].toDouble();
    ASSERT_GT(bid, 0);
    const QString level = priceText(bid + 5);
    const CliRun added = cli(u"alert"_s, {u"add"_s, u"--symbol"_s, u"xauusd"_s, u"--bid-above"_s,
                                          level, u"--note"_s, u"gold up"_s});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    const int id = added.objects.value(0)[u"Id"_s].toInt();
    EXPECT_GT(id, 0);
    EXPECT_EQ(added.objects[0][u"State"_s].toString(), u"active"_s);
    EXPECT_EQ(admin(u"alerts demo01"_s).left(4), u"ok 1"_s);

    const QString through = priceText(bid + 6);
    ASSERT_EQ(admin(u"price XAUUSD "_s + through), u"ok"_s);
    ASSERT_EQ(admin(u"price XAUUSD "_s + priceText(bid)), u"ok"_s);
    ASSERT_EQ(admin(u"price XAUUSD "_s + priceText(bid + 7)), u"ok"_s);

    const CliRun mail = cli(u"mail"_s, {});
    ASSERT_EQ(mail.exitCode, 0) << mail.err.toStdString();
    int mails = 0;
    for (const QJsonObject &m : mail.objects)
        if (m[u"content"_s].toString().contains(u"gold up"_s)) {
            ++mails;
            EXPECT_TRUE(m[u"content"_s].toString().contains(through))
                << m[u"content"_s].toString().toStdString();
            EXPECT_TRUE(m[u"subject"_s].toString().contains(u"XAUUSD"_s));
        }
    EXPECT_EQ(mails, 1) << mail.out.toStdString();
    const CliRun list = cli(u"alert"_s, {u"list"_s});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    ASSERT_EQ(list.objects.size(), 1);
    EXPECT_EQ(list.objects[0][u"State"_s].toString(), u"fired"_s);
    EXPECT_EQ(priceText(list.objects[0][u"FiredPrice"_s].toDouble()), through);
    EXPECT_FALSE(list.objects[0][u"dtFired"_s].toString().isEmpty());

    const CliRun deleted = cli(u"alert"_s, {u"delete"_s, u"--id"_s, QString::number(id)});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    const CliRun again = cli(u"alert"_s, {u"delete"_s, u"--id"_s, QString::number(id)});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_FALSE(again.err.isEmpty());
}

TEST_F(AlertsCliTest, WrongInputIsRefusedBeforeAnythingIsSent)
{
    const struct
    {
        QStringList args;
        const char *error;
    } cases[] = {
        {{u"add"_s, u"--symbol"_s, u"XAUUSD"_s}, "one of --bid-above"},
        {{u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-above"_s, u"nan"_s}, "takes a price"},
        {{u"add"_s, u"--symbol"_s, u"NOPE"_s, u"--bid-above"_s, u"1"_s}, "unknown symbol"},
        {{u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-above"_s, u"1"_s, u"--ask-below"_s, u"2"_s},
         "one of --bid-above"},
        {{u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-abov"_s, u"1"_s}, "unknown option"},
        {{u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-above"_s, u"1"_s, u"--expires"_s,
          u"tomorrow"_s},
         "YYYY-MM-DD"},
        {{u"remove"_s}, "add, list or delete"},
        {{u"delete"_s}, "--id N"},
    };
    for (const auto &c : cases) {
        const CliRun run = cli(u"alert"_s, c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.error))) << run.err.toStdString();
    }
    // A date already gone is the server's to refuse.
    const CliRun past = cli(u"alert"_s, {u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-above"_s,
                                         u"1"_s, u"--expires"_s, u"2001-01-01"_s});
    EXPECT_EQ(past.exitCode, 1);
    EXPECT_TRUE(cli(u"alert"_s, {u"list"_s}).objects.isEmpty());
}

// A buy trailing 300 points: the price up 500 points puts the stop 300 below the
// high; a restart keeps it; the price back down closes the position there.
TEST_F(AlertsCliTest, ATrailingBuyClosesAtItsStopAcrossARestart)
{
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects[0][u"BillId"_s].toString();
    ASSERT_EQ(admin(u"pause"_s), u"ok"_s);
    const double bid = quote(u"XAUUSD"_s)[u"Bid"_s].toDouble();
    const CliRun trail = cli(u"trail"_s, {u"--bill"_s, billId, u"--points"_s, u"300"_s});
    ASSERT_EQ(trail.exitCode, 0) << trail.err.toStdString();
    EXPECT_EQ(priceText(trail.objects[0][u"Stop"_s].toDouble()), priceText(bid - 3));

    const double high = bid + 5; // 500 points of 0.01
    ASSERT_EQ(admin(u"price XAUUSD "_s + priceText(high)), u"ok"_s);
    const QJsonObject moved = findBill(cli(u"positions"_s, {}).objects, billId);
    EXPECT_EQ(priceText(moved[u"Stop"_s].toDouble()), priceText(high - 3));
    EXPECT_EQ(moved[u"StopMPips"_s].toInt(), 300);

    ASSERT_EQ(admin(u"quit"_s), u"ok"_s);
    // waitForFinished() is false for a process that has already ended.
    ASSERT_TRUE(m_server.state() == QProcess::NotRunning || m_server.waitForFinished(5000));
    startServer();
    ASSERT_EQ(admin(u"pause"_s), u"ok"_s);
    // The market may have gone on for a moment before the pause: only upwards moves count.
    const QJsonObject kept = findBill(cli(u"positions"_s, {}).objects, billId);
    ASSERT_FALSE(kept.isEmpty());
    EXPECT_EQ(kept[u"StopMPips"_s].toInt(), 300);
    const double stop = kept[u"Stop"_s].toDouble();
    EXPECT_GE(stop, high - 3 - 1e-9);

    ASSERT_EQ(admin(u"price XAUUSD "_s + priceText(stop + 1)), u"ok"_s);
    EXPECT_FALSE(findBill(cli(u"positions"_s, {}).objects, billId).isEmpty());
    ASSERT_EQ(admin(u"price XAUUSD "_s + priceText(stop)), u"ok"_s);
    EXPECT_TRUE(findBill(cli(u"positions"_s, {}).objects, billId).isEmpty());
    bool closedAtStop = false;
    for (const QJsonObject &h : cli(u"history"_s, {}).objects)
        closedAtStop =
            closedAtStop || (h[u"OPENBILLID"_s].toString() == billId &&
                             priceText(h[u"CLOSEPRICE"_s].toDouble()) == priceText(stop));
    EXPECT_TRUE(closedAtStop);
}

TEST_F(AlertsCliTest, AServerWithoutTheFeatureIsRefusedPlainly)
{
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects[0][u"BillId"_s].toString();
    ASSERT_EQ(admin(u"quit"_s), u"ok"_s);
    // waitForFinished() is false for a process that has already ended.
    ASSERT_TRUE(m_server.state() == QProcess::NotRunning || m_server.waitForFinished(5000));
    m_serverArgs = {u"--no-alerts"_s};
    startServer();
    // The language table's text, in the default language.
    const QString plain = u"此服务器不提供价格提醒和追踪止损。"_s;
    const CliRun add =
        cli(u"alert"_s, {u"add"_s, u"--symbol"_s, u"XAUUSD"_s, u"--bid-above"_s, u"1"_s});
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_EQ(add.err.trimmed(), plain);
    const CliRun list = cli(u"alert"_s, {u"list"_s});
    EXPECT_EQ(list.exitCode, 1);
    EXPECT_EQ(list.err.trimmed(), plain);
    const CliRun trail = cli(u"trail"_s, {u"--bill"_s, billId, u"--points"_s, u"100"_s});
    EXPECT_EQ(trail.exitCode, 1);
    EXPECT_EQ(trail.err.trimmed(), plain);
    EXPECT_TRUE(admin(u"alerts demo01"_s).startsWith(u"error:"_s));
    // Everything else works as before.
    EXPECT_EQ(cli(u"close"_s, {u"--bill"_s, billId}).exitCode, 0);
}
