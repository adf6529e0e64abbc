// qvxcli against a running qvxserver: the terminal's whole path without windows.
#include "CliServerFixture.h"
#include "WaitFor.h"
#include "net/ProxyProcess.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using ClientServerTest = CliServerFixture;
// Runs the windowed program too, so the sanitizer run (which builds no windows) leaves it out.
using QvxproWithServer = CliServerFixture;

} // namespace

TEST_F(ClientServerTest, MarketOrderLifeCycle)
{
    const CliRun login = cli(u"login"_s, {});
    ASSERT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_EQ(login.objects[0][u"CustId"_s].toString(), u"demo01"_s);
    EXPECT_FALSE(login.objects[0].contains(u"password"_s)); // no digest on the screen
    EXPECT_EQ(login.objects[1][u"Server"_s].toInt(), 1);

    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"2"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects[0][u"BillId"_s].toString();
    ASSERT_FALSE(billId.isEmpty());

    // The position is revalued on every quote: closing price is the bid.
    const CliRun watch = cli(u"watch"_s, {u"--count"_s, u"2"_s, u"--symbol"_s, u"XAUUSD"_s});
    ASSERT_EQ(watch.exitCode, 0) << watch.err.toStdString();
    const QJsonObject last = watch.objects.last();
    const QJsonObject position = [&] {
        for (const QJsonValue v : last[u"Positions"_s].toArray())
            if (v[u"BillId"_s].toString() == billId)
                return v.toObject();
        return QJsonObject();
    }();
    ASSERT_FALSE(position.isEmpty());
    EXPECT_DOUBLE_EQ(position[u"ClosePrice"_s].toDouble(), last[u"Bid"_s].toDouble());
    EXPECT_GT(last[u"usedMrg"_s].toDouble(), 0);

    // Stop and limit: inside the bounds accepted, too close refused.
    const double bid = quote(u"XAUUSD"_s)[u"Bid"_s].toDouble();
    const QString stop = QString::number(bid - 20, 'f', 2);
    const QString limit = QString::number(bid + 20, 'f', 2);
    const CliRun modify =
        cli(u"modify"_s, {u"--bill"_s, billId, u"--stop"_s, stop, u"--limit"_s, limit});
    ASSERT_EQ(modify.exitCode, 0) << modify.err.toStdString();
    const CliRun tooClose =
        cli(u"modify"_s, {u"--bill"_s, billId, u"--stop"_s, QString::number(bid + 1, 'f', 2)});
    EXPECT_EQ(tooClose.exitCode, 1);
    EXPECT_TRUE(tooClose.err.startsWith(u"止损价必须 <= "_s)) << tooClose.err.toStdString();
    const QJsonObject changed = findBill(cli(u"positions"_s, {}).objects, billId);
    EXPECT_EQ(QString::number(changed[u"Stop"_s].toDouble(), 'f', 2), stop);
    EXPECT_EQ(QString::number(changed[u"Limit"_s].toDouble(), 'f', 2), limit);

    const CliRun close = cli(u"close"_s, {u"--bill"_s, billId});
    ASSERT_EQ(close.exitCode, 0) << close.err.toStdString();
    EXPECT_TRUE(findBill(cli(u"positions"_s, {}).objects, billId).isEmpty());
    const CliRun history = cli(u"history"_s, {});
    ASSERT_EQ(history.exitCode, 0);
    EXPECT_FALSE(history.objects.isEmpty());
}

TEST_F(ClientServerTest, PendingOrderFillsWhenTheMarketGetsThere)
{
    const double ask = quote(u"XAUUSD"_s)[u"Ask"_s].toDouble();
    ASSERT_GT(ask, 0);
    const QString entry = QString::number(ask - 10, 'f', 2); // buy when the price falls to it
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s,
                         u"--kind"_s, u"EL"_s, u"--price"_s, entry});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects[0][u"BillId"_s].toString();
    EXPECT_FALSE(findBill(cli(u"pending"_s, {}).objects, billId).isEmpty());

    EXPECT_EQ(admin(u"pause"_s), u"ok"_s);
    EXPECT_EQ(admin(u"price XAUUSD "_s + QString::number(ask - 12, 'f', 2)), u"ok"_s);
    bool filled = false;
    for (int i = 0; i < 10 && !filled; ++i) {
        filled = findBill(cli(u"pending"_s, {}).objects, billId).isEmpty() &&
                 !cli(u"positions"_s, {}).objects.isEmpty();
    }
    EXPECT_TRUE(filled);
}

TEST_F(ClientServerTest, BarsComeInAscendingTime)
{
    const CliRun bars =
        cli(u"bars"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--period"_s, u"M1"_s, u"--csv"_s});
    ASSERT_EQ(bars.exitCode, 0) << bars.err.toStdString();
    const QStringList lines = bars.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 10);
    EXPECT_EQ(lines[0], u"time,open,high,low,close"_s);
    qint64 previous = 0;
    for (const QString &line : lines.mid(1)) {
        const QStringList f = line.split(u',');
        ASSERT_EQ(f.size(), 5);
        EXPECT_GT(f[0].toLongLong(), previous);
        previous = f[0].toLongLong();
        EXPECT_GE(f[2].toDouble(), f[3].toDouble()); // high >= low
    }
}

TEST_F(QvxproWithServer, BarsFromTheServerRenderAsAChartPicture)
{
    const CliRun bars =
        cli(u"bars"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--period"_s, u"H1"_s, u"--csv"_s});
    ASSERT_EQ(bars.exitCode, 0) << bars.err.toStdString();
    const QString csv = m_dir.filePath(u"bars.csv"_s), png = m_dir.filePath(u"chart.png"_s);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bars.out.toUtf8());
    file.close();

    QProcess pro;
    pro.start(BinDir + u"/qvxpro"_s,
              {u"--render-chart"_s, csv, u"--template"_s, u"MA,MACD,KDJ"_s, u"--size"_s,
               u"1024x700"_s, u"--out"_s, png, u"--period"_s, u"H1"_s});
    ASSERT_TRUE(pro.waitForFinished(30000));
    ASSERT_EQ(pro.exitCode(), 0) << pro.readAllStandardError().toStdString();
    const QImage picture(png);
    ASSERT_EQ(picture.size(), QSize(1024, 700));
    // Candles in the price pane: red and green pixels in its upper half.
    int red = 0, green = 0;
    for (int y = 20; y < 300; ++y) {
        for (int x = 0; x < 900; ++x) {
            red += picture.pixel(x, y) == qRgb(255, 0, 0);
            green += picture.pixel(x, y) == qRgb(0, 255, 0);
        }
    }
    EXPECT_GT(red, 50);
    EXPECT_GT(green, 50);

    // The painted texts in the chosen language: the daily chart's year mark with
    // 年 in Simplified only, and no Han character at all in English.
    static const QRegularExpression han(u"\\p{Han}"_s);
    for (const auto &[language, english] :
         {std::pair{u"English"_s, true}, std::pair{u"Simplified"_s, false}}) {
        const QString texts = m_dir.filePath(language + u".txt"_s);
        pro.start(BinDir + u"/qvxpro"_s,
                  {u"--render-chart"_s, csv, u"--template"_s, u"MA,MACD"_s, u"--size"_s,
                   u"1024x700"_s, u"--out"_s, png, u"--period"_s, u"D1"_s, u"--lang"_s, language,
                   u"--texts"_s, texts});
        ASSERT_TRUE(pro.waitForFinished(30000));
        ASSERT_EQ(pro.exitCode(), 0) << pro.readAllStandardError().toStdString();
        QFile dump(texts);
        ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
        const QString painted = QString::fromUtf8(dump.readAll());
        static const QRegularExpression yearMark(u"^time\\t\\d+\\t\\d{4}(年?)$"_s,
                                                 QRegularExpression::MultilineOption);
        const QRegularExpressionMatch year = yearMark.match(painted);
        ASSERT_TRUE(year.hasMatch()) << painted.toStdString();
        EXPECT_EQ(year.captured(1).isEmpty(), english) << painted.toStdString();
        EXPECT_EQ(painted.contains(han), !english) << painted.toStdString();
    }
    pro.start(BinDir + u"/qvxpro"_s, {u"--render-chart"_s, csv, u"--template"_s, u"MA"_s,
                                      u"--out"_s, png, u"--lang"_s, u"Klingon"_s});
    ASSERT_TRUE(pro.waitForFinished(30000));
    EXPECT_EQ(pro.exitCode(), 2);

    // A misspelled option is refused with the usage and exit code 2.
    pro.start(BinDir + u"/qvxpro"_s,
              {u"--render-chart"_s, csv, u"--templat"_s, u"MA"_s, u"--out"_s, png});
    ASSERT_TRUE(pro.waitForFinished(30000));
    EXPECT_EQ(pro.exitCode(), 2);
    EXPECT_TRUE(pro.readAllStandardError().contains("usage: qvxpro --render-chart"));
}

TEST_F(ClientServerTest, RegistrationAndPasswordChange)
{
    const CliRun reg =
        cli(u"register"_s,
            {u"--name"_s, u"李四"_s, u"--idcard"_s, u"11010519491231002X"_s, u"--area"_s, u"上海"_s,
             u"--address"_s, u"南京路 8 号"_s, u"--tel"_s, u"021-5555555"_s, u"--mobile"_s,
             u"13900139000"_s, u"--email"_s, u"li@example.com"_s},
            QString());
    ASSERT_EQ(reg.exitCode, 0) << reg.err.toStdString();
    const QString id = reg.objects[0][u"CustId"_s].toString();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(cli(u"login"_s, {}, id, id).exitCode, 0); // a new account's password is its id

    ASSERT_EQ(cli(u"passwd"_s, {u"--new"_s, u"n3w-Pass"_s}, id, id).exitCode, 0);
    const CliRun old = cli(u"login"_s, {}, id, id);
    EXPECT_EQ(old.exitCode, 1);
    EXPECT_EQ(old.err.count(u'\n'), 1);
    EXPECT_EQ(cli(u"login"_s, {}, id, u"n3w-Pass"_s).exitCode, 0);
}

TEST_F(ClientServerTest, RefusalsAndUnreachableServers)
{
    const CliRun wrong = cli(u"login"_s, {}, u"demo01"_s, u"wrong"_s);
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_FALSE(wrong.err.contains(u"wrong"_s));
    const CliRun badQty =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"0"_s});
    EXPECT_EQ(badQty.exitCode, 2);
    m_common[5] = u"1"_s; // a trade port nothing listens on
    const CliRun dead = cli(u"login"_s, {});
    EXPECT_EQ(dead.exitCode, 2);
    EXPECT_TRUE(dead.err.contains(u"127.0.0.1:1"_s)) << dead.err.toStdString();
}

TEST_F(ClientServerTest, OpenPositionSurvivesAServerRestart)
{
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"EURUSD"_s, u"--side"_s, u"sell"_s, u"--qty"_s, u"3"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects[0][u"BillId"_s].toString();
    const double balance = cli(u"login"_s, {}).objects[0][u"Balance"_s].toDouble();

    m_server.kill(); // no chance to tidy up
    ASSERT_TRUE(m_server.waitForFinished(5000));
    startServer();

    const QJsonObject position = findBill(cli(u"positions"_s, {}).objects, billId);
    ASSERT_FALSE(position.isEmpty());
    EXPECT_EQ(position[u"Qty"_s].toInt(), 3);
    EXPECT_EQ(position[u"itype"_s].toInt(), 0);
    EXPECT_DOUBLE_EQ(cli(u"login"_s, {}).objects[0][u"Balance"_s].toDouble(), balance);
}

// A waiting new launcher is the terminal's to install at its start; a qvxcli
// command in the same installation must neither end a running launcher nor
// replace its file.
TEST_F(ClientServerTest, QvxcliLeavesTheLauncherAlone)
{
    const QString launcher = m_dir.filePath(u"qvxtum"_s);
    const QString fresh = m_dir.filePath(u"qvxtum.new"_s);
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, launcher));
    QFile::setPermissions(launcher, QFile::permissions(u"/bin/sleep"_s));
    QFile newCopy(fresh);
    ASSERT_TRUE(newCopy.open(QIODevice::WriteOnly));
    newCopy.write("a newer launcher");
    newCopy.close();
    QProcess standIn;
    standIn.start(launcher, {u"60"_s});
    ASSERT_TRUE(standIn.waitForStarted(5000));

    const CliRun login = cli(u"login"_s, {});
    EXPECT_EQ(login.exitCode, 0) << login.err.toStdString();
    EXPECT_EQ(standIn.state(), QProcess::Running);
    EXPECT_TRUE(QFile::exists(fresh));
    QFile installed(launcher);
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_NE(installed.readAll(), QByteArray("a newer launcher"));
    standIn.kill();
    standIn.waitForFinished(5000);
}

// Every refusal: the exit code and the one line that names what was wrong.
TEST_F(ClientServerTest, RefusalsNameTheirOptionOnOneLine)
{
    const QJsonObject q = quote(u"XAUUSD"_s);
    const double bid = q[u"Bid"_s].toDouble(), ask = q[u"Ask"_s].toDouble();
    ASSERT_GT(bid, 0);
    const auto at = [](double price) { return QString::number(price, 'f', 2); };
    const QStringList buy = {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s};
    const QStringList sell = {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s,
                              u"sell"_s,     u"--qty"_s,  u"1"_s};
    struct Case
    {
        QString command;
        QStringList args;
        int exitCode;
        QString line; // the start of the one line on standard error
    };
    const QList<Case> cases = {
        {u"order"_s, buy + QStringList{u"--stoploss"_s, u"1900"_s}, 2,
         u"unknown option --stoploss"_s},
        {u"history"_s, {u"--form"_s, u"2026-01-01"_s}, 2, u"unknown option --form"_s},
        {u"positions"_s, {u"--symbol=XAUUSD"_s}, 2, u"unknown option --symbol"_s},
        {u"order"_s, buy + QStringList{u"--stop"_s, u"nan"_s}, 2,
         u"--stop takes a price above 0, not \"nan\""_s},
        {u"order"_s, buy + QStringList{u"--limit=inf"_s}, 2, u"--limit takes a price"_s},
        {u"order"_s, buy + QStringList{u"--stop"_s, u"1e308"_s}, 2, u"--stop takes a price"_s},
        {u"order"_s, buy + QStringList{u"--kind"_s, u"EL"_s, u"--price"_s, u"-5"_s}, 2,
         u"--price takes a price"_s},
        {u"order"_s,
         {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"7"_s},
         2,
         u"--qty takes one of 1 2 3 5"_s},
        {u"order"_s,
         {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"up"_s, u"--qty"_s, u"1"_s},
         2,
         u"--side takes buy or sell"_s},
        {u"order"_s, buy + QStringList{u"--trade-port"_s, u"70000"_s}, 2,
         u"--trade-port takes a whole number from 1 to 65535"_s},
        {u"quotes"_s, {u"--symbol"_s, u"FOO"_s}, 2, u"unknown symbol FOO"_s},
        {u"watch"_s, {u"--symbol"_s, u"FOO"_s}, 2, u"unknown symbol FOO"_s},
        {u"history"_s,
         {u"--from"_s, u"yesterday"_s, u"--to"_s, u"2026-01-01"_s},
         2,
         u"--from and --to take YYYY-MM-DD"_s},
        // Levels on the wrong side of the market: the order rules' text, never mirrored.
        {u"order"_s, buy + QStringList{u"--stop"_s, at(ask + 5)}, 1, u"止损价必须 <= "_s},
        {u"order"_s, buy + QStringList{u"--limit"_s, at(bid - 5)}, 1, u"止盈价必须 >= "_s},
        {u"order"_s, sell + QStringList{u"--stop"_s, at(bid - 5)}, 1, u"止损价必须 >= "_s},
        {u"order"_s, sell + QStringList{u"--limit"_s, at(ask + 5)}, 1, u"止盈价必须 <= "_s},
    };
    for (const Case &c : cases) {
        const CliRun run = cli(c.command, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(c.line)) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // None of them left a position or an order behind.
    EXPECT_TRUE(cli(u"positions"_s, {}).out.isEmpty());
    EXPECT_TRUE(cli(u"pending"_s, {}).out.isEmpty()); // JSON Lines: an empty list, no line
}

TEST_F(ClientServerTest, HelpAndPlainFigures)
{
    for (const QString &command : {u"order"_s, u"watch"_s, u"history"_s, u"mail"_s}) {
        const CliRun help = cli(command, {u"-h"_s}, QString());
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith(u"usage: qvxcli "_s + command)) << help.out.toStdString();
    }
    m_common.removeAll(u"--json"_s);
    EXPECT_EQ(cli(u"positions"_s, {}).out, u"no open positions\n"_s);
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"EURUSD"_s, u"--side"_s, u"sell"_s, u"--qty"_s, u"1"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    // Prices with the product's 4 decimals, the side in words, money with 2 decimals.
    EXPECT_TRUE(QRegularExpression(u"OpenPrice=\\d+\\.\\d{4}\\b"_s).match(order.out).hasMatch())
        << order.out.toStdString();
    EXPECT_TRUE(order.out.contains(u"side=sell"_s));
    // A customer's itype is its account type, not a side.
    const CliRun login = cli(u"login"_s, {});
    EXPECT_TRUE(login.out.contains(u"  itype=0  "_s)) << login.out.toStdString();
    EXPECT_FALSE(login.out.contains(u"itype=sell"_s));
    const CliRun positions = cli(u"positions"_s, {});
    EXPECT_TRUE(QRegularExpression(u"  MTMpl=-?\\d+\\.\\d\\d  "_s).match(positions.out).hasMatch())
        << positions.out.toStdString();
    EXPECT_TRUE(
        QRegularExpression(u"dtOpen=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[-+]\\d\\d:00"_s)
            .match(positions.out)
            .hasMatch())
        << positions.out.toStdString();
}

TEST_F(ClientServerTest, PendingOrderKeepsItsLevelsAndCancelNamesIt)
{
    const double ask = quote(u"XAUUSD"_s)[u"Ask"_s].toDouble();
    const QString entry = QString::number(ask - 20, 'f', 2);
    const QString stop = QString::number(ask - 30, 'f', 2);
    const QString limit = QString::number(ask - 5, 'f', 2);
    const CliRun order = cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s,
                                          u"--qty"_s, u"2"_s, u"--kind"_s, u"EL"_s, u"--price"_s,
                                          entry, u"--stop"_s, stop, u"--limit"_s, limit});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QJsonObject fill = order.objects.value(0);
    const QString billId = fill[u"BillId"_s].toString();
    EXPECT_EQ(fill[u"side"_s].toString(), u"buy"_s);
    EXPECT_EQ(fill[u"Qty"_s].toInt(), 2);
    EXPECT_EQ(QString::number(fill[u"Stop"_s].toDouble(), 'f', 2), stop);
    const QJsonObject stored = findBill(cli(u"pending"_s, {}).objects, billId);
    EXPECT_EQ(QString::number(stored[u"OpenPrice"_s].toDouble(), 'f', 2), entry);
    EXPECT_EQ(QString::number(stored[u"Stop"_s].toDouble(), 'f', 2), stop);
    EXPECT_EQ(QString::number(stored[u"Limit"_s].toDouble(), 'f', 2), limit);
    // A stop above a pending buy's entry is refused against the entry price.
    const CliRun wrong = cli(u"modify"_s, {u"--bill"_s, billId, u"--stop"_s, limit});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.startsWith(u"止损价必须 <= "_s)) << wrong.err.toStdString();

    const CliRun cancel = cli(u"cancel"_s, {u"--bill"_s, billId});
    ASSERT_EQ(cancel.exitCode, 0) << cancel.err.toStdString();
    EXPECT_EQ(cancel.objects.value(0)[u"BillId"_s].toString(), billId);
    EXPECT_TRUE(findBill(cli(u"pending"_s, {}).objects, billId).isEmpty());
}

TEST_F(ClientServerTest, CloseShowsThePriceAndTheRealisedProfit)
{
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    const QString billId = order.objects.value(0)[u"BillId"_s].toString();
    const CliRun close = cli(u"close"_s, {u"--bill"_s, billId});
    ASSERT_EQ(close.exitCode, 0) << close.err.toStdString();
    const QJsonObject closed = close.objects.value(0);
    EXPECT_EQ(closed[u"BillId"_s].toString(), billId);
    EXPECT_GT(closed[u"ClosePrice"_s].toDouble(), 0);
    const QJsonObject history = cli(u"history"_s, {}).objects.value(0);
    EXPECT_DOUBLE_EQ(closed[u"Profit"_s].toDouble(), history[u"Netpl"_s].toDouble());
    EXPECT_DOUBLE_EQ(closed[u"ClosePrice"_s].toDouble(), history[u"CLOSEPRICE"_s].toDouble());
}

// The server carries a stalled order out and only holds its answer back: qvxcli
// does not wait for that answer but finds the fill in the lists it reads again.
TEST_F(ClientServerTest, AnOrderWhoseAnswerIsLateIsFoundInTheFreshLists)
{
    EXPECT_EQ(admin(u"stall 5201 30000"_s), u"ok"_s);
    m_common[m_common.indexOf(u"--timeout"_s) + 1] = u"1000"_s;
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s});
    EXPECT_EQ(order.exitCode, 0) << order.err.toStdString();
    ASSERT_FALSE(order.objects.isEmpty());
    const QString billId = order.objects[0][u"BillId"_s].toString();
    EXPECT_FALSE(billId.isEmpty());
    EXPECT_FALSE(findBill(cli(u"positions"_s, {}).objects, billId).isEmpty());
}

TEST_F(ClientServerTest, WatchEndsWhenTheServerDies)
{
    std::unique_ptr<QProcess> started = startCli(u"watch"_s, {});
    QProcess &watch = *started;
    ASSERT_TRUE(WaitFor([&] { return watch.canReadLine(); }, 20000));
    m_server.kill();
    ASSERT_TRUE(m_server.waitForFinished(5000));
    ASSERT_TRUE(WaitFor([&] { return watch.state() == QProcess::NotRunning; }, 10000));
    EXPECT_NE(watch.exitCode(), 0);
    EXPECT_TRUE(watch.readAllStandardError().startsWith("connection lost (127.0.0.1:"));
    startServer(); // for TearDown
}

TEST_F(ClientServerTest, BarsTwiceGiveTheSameHistory)
{
    const QStringList args = {u"--symbol"_s, u"XAUUSD"_s, u"--period"_s, u"M5"_s, u"--csv"_s};
    const CliRun first = cli(u"bars"_s, args);
    const CliRun second = cli(u"bars"_s, args);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    ASSERT_EQ(second.exitCode, 0);
    QStringList a = first.out.split(u'\n', Qt::SkipEmptyParts);
    QStringList b = second.out.split(u'\n', Qt::SkipEmptyParts);
    // The current bar may have moved meanwhile; every other bar is the same.
    a.removeLast();
    b.removeLast();
    QHash<QString, QString> secondByTime;
    for (const QString &line : std::as_const(b))
        secondByTime.insert(line.section(u',', 0, 0), line);
    int same = 0;
    for (const QString &line : std::as_const(a)) {
        const auto it = secondByTime.constFind(line.section(u',', 0, 0));
        if (it == secondByTime.cend())
            continue;
        EXPECT_EQ(*it, line);
        ++same;
    }
    EXPECT_GT(same, 100);
    // formula reads the file bars --csv wrote as it is.
    QFile file(m_dir.filePath(u"bars.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(first.out.toUtf8());
    file.close();
    QProcess formula;
    formula.start(BinDir + u"/qvxcli"_s,
                  {u"formula"_s, u"--text"_s, u"X:C-O;"_s, u"--bars"_s, file.fileName()});
    ASSERT_TRUE(formula.waitForFinished(30000));
    EXPECT_EQ(formula.exitCode(), 0) << formula.readAllStandardError().toStdString();
}

TEST_F(ClientServerTest, LanguageFromTheEnvironmentUnlessChosen)
{
    QFile::copy(BinDir + u"/English.lng"_s, m_dir.filePath(u"English.lng"_s));
    QFile::copy(BinDir + u"/Simplified.lng"_s, m_dir.filePath(u"Simplified.lng"_s));
    const double ask = quote(u"XAUUSD"_s)[u"Ask"_s].toDouble();
    const QStringList wrongStop = {
        u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s,
        u"--qty"_s,    u"1"_s,      u"--stop"_s, QString::number(ask + 5, 'f', 2)};
    const QStringList english = {u"LC_ALL="_s, u"LANG=en_GB.UTF-8"_s};
    const CliRun en = cli(u"order"_s, wrongStop, u"demo01"_s, u"demo01"_s, english);
    EXPECT_TRUE(en.err.startsWith(u"The stop-loss price must be <= "_s)) << en.err.toStdString();
    const CliRun chosen = cli(u"order"_s, wrongStop + QStringList{u"--lang"_s, u"Simplified"_s},
                              u"demo01"_s, u"demo01"_s, english);
    EXPECT_TRUE(chosen.err.startsWith(u"止损价必须 <= "_s)) << chosen.err.toStdString();
}

TEST_F(ClientServerTest, SecretsOnTheCommandLineAreWarnedOfAndTheProxyTakesOneFromTheEnvironment)
{
    const CliRun outright =
        cli(u"login"_s, {u"--password"_s, u"demo01"_s}, u"demo01"_s, u"not-this"_s);
    EXPECT_EQ(outright.exitCode, 0) << outright.err.toStdString();
    EXPECT_TRUE(outright.err.contains(u"warning: --password on the command line is visible"_s));
    EXPECT_FALSE(cli(u"login"_s, {}).err.contains(u"warning"_s));

    ProxyProcess proxy;
    ASSERT_TRUE(proxy.start(u"tinyproxy"_s, {u"-d"_s, u"-c"_s, u"%CONFIG%"_s}, u"tinyproxy.conf"_s,
                            u"Port %PORT%\nListen 127.0.0.1\nTimeout 60\nAllow 127.0.0.1\n"
                            "BasicAuth qvxproxy Px-7f3k9q\nLogFile \"%DIR%/tinyproxy.log\"\n"_s))
        << proxy.output().toStdString();
    const QString bare = u"http://qvxproxy@127.0.0.1:%1"_s.arg(proxy.port());
    const QString inUrl = u"http://qvxproxy:Px-7f3k9q@127.0.0.1:%1"_s.arg(proxy.port());
    const struct
    {
        QString url, envPassword;
        bool loggedIn, warned;
    } cases[] = {
        {bare, u"Px-7f3k9q"_s, true, false},
        {bare, u"wrong"_s, false, false},
        {inUrl, u"wrong"_s, true, true}, // the URL's own password wins
    };
    for (const auto &c : cases) {
        const CliRun run = cli(u"login"_s, {u"--proxy"_s, c.url}, u"demo01"_s, u"demo01"_s,
                               {u"QVX_PROXY_PASSWORD="_s + c.envPassword});
        EXPECT_EQ(run.exitCode == 0, c.loggedIn) << c.url.toStdString() << run.err.toStdString();
        EXPECT_EQ(run.err.contains(u"warning: the --proxy password"_s), c.warned);
        EXPECT_FALSE(run.out.contains(u"Px-7f3k9q"_s));
    }
}

TEST_F(ClientServerTest, LoginAndRefreshPrintTheAccountRevaluedAsTheTerminalDoes)
{
    const CliRun order =
        cli(u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, u"buy"_s, u"--qty"_s, u"2"_s});
    ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
    for (const QString &command : {u"login"_s, u"refresh"_s}) {
        const CliRun run = cli(command, {});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject account = run.objects.first();
        // The open position counts: its margin, its floating profit in the equity.
        EXPECT_EQ(account[u"OpenTrades"_s].toInt(), 1) << command.toStdString();
        EXPECT_GT(account[u"usedMrg"_s].toDouble(), 0) << command.toStdString();
        EXPECT_NEAR(account[u"Equity"_s].toDouble(),
                    account[u"Balance"_s].toDouble() + account[u"Netpl"_s].toDouble() -
                        account[u"MC"_s].toDouble(),
                    0.005)
            << command.toStdString();
        EXPECT_NE(account[u"MTMpl"_s].toDouble(), 0) << command.toStdString();
        EXPECT_NEAR(account[u"RiskRatio"_s].toDouble(),
                    account[u"Equity"_s].toDouble() / account[u"usedMrg"_s].toDouble() * 100, 0.01)
            << command.toStdString();
    }
}
