// qvxcli backtest against qvxserver: bars from its chart data server, figures from
// its products, the same trades from the bars written out, a report, a sweep.
#include "CliServerFixture.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class BacktestRun : public CliServerFixture
{
protected:
    // Hour bars up to two days ago: served bars that no live quote changes any more
    // on the server's clock, hours behind this one.
    QStringList span() const
    {
        return {u"--symbol"_s, u"XAUUSD"_s, u"--period"_s,
                u"H1"_s,       u"--to"_s,   QDate::currentDate().addDays(-2).toString(Qt::ISODate)};
    }
    // A run in the plain form: the fixture's common options without --json.
    CliRun plainCli(const QStringList &args)
    {
        QStringList common = m_common;
        common.removeAll(u"--json"_s);
        QProcess p;
        p.start(BinDir + u"/qvxcli"_s,
                QStringList{u"backtest"_s} + common + args +
                    QStringList{u"--user"_s, u"demo01"_s, u"--password"_s, u"demo01"_s});
        return finish(p, 60000);
    }
    const QStringList cross = {u"--indicator"_s, u"MACROSS"_s, u"--library"_s,
                               QStringLiteral(QVX_SOURCE_DIR) + u"/resources/Chart.ind"_s};
};

TEST_F(BacktestRun, PlainAndJsonGiveTheTradesAndTheirSummary)
{
    const CliRun plain = plainCli(span() + cross);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    const QStringList lines = plain.out.trimmed().split(u'\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines.last().contains(u"NetProfit="_s)) << lines.last().toStdString();
    EXPECT_TRUE(lines.first().contains(u"Reason="_s)) << lines.first().toStdString();

    const CliRun json = cli(u"backtest"_s, span() + cross);
    ASSERT_EQ(json.exitCode, 0) << json.err.toStdString();
    ASSERT_EQ(json.objects.size(), lines.size());
    const QJsonObject summary = json.objects.last();
    EXPECT_EQ(summary[u"Trades"_s].toInt(), json.objects.size() - 1);
    double sum = 0;
    for (qsizetype i = 0; i + 1 < json.objects.size(); ++i) {
        const QJsonObject &t = json.objects[i];
        EXPECT_TRUE(t[u"Side"_s] == u"buy"_s || t[u"Side"_s] == u"sell"_s);
        EXPECT_TRUE(t[u"EntryTime"_s].toString().endsWith(u":00"_s));
        EXPECT_GT(t[u"EntryPrice"_s].toDouble(), 0);
        sum += t[u"Profit"_s].toDouble();
    }
    EXPECT_NEAR(sum, summary[u"NetProfit"_s].toDouble(), 0.01 * json.objects.size());
    EXPECT_NEAR(summary[u"FinalEquity"_s].toDouble(), 10000 + summary[u"NetProfit"_s].toDouble(),
                0.011);
    EXPECT_FALSE(summary.contains(u"Reason"_s));
}

// The server's bars written out and replayed without a server: the same trades,
// with the product's figures given by hand (XAUUSD: 100 ounces per standard lot,
// the practice account's lots a tenth of that; point 0.01, 50 points of spread,
// 5 of commission a standard lot and trade, so 0.5 a lot of the account; priced in
// dollars).
TEST_F(BacktestRun, TheSameTradesFromTheBarsFile)
{
    const QString file = m_dir.filePath(u"xau.csv"_s);
    const CliRun bars =
        cli(u"bars"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--period"_s, u"H1"_s, u"--csv"_s});
    ASSERT_EQ(bars.exitCode, 0) << bars.err.toStdString();
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bars.out.toUtf8());
    out.close();
    const CliRun server = cli(u"backtest"_s, span() + cross);
    const QStringList fileSpan = {
        u"--bars"_s,   file,    u"--contract-size"_s, u"10"_s,  u"--point"_s, u"0.01"_s,
        u"--spread"_s, u"50"_s, u"--commission"_s,    u"0.5"_s, u"--to"_s,    span().last(),
        u"--json"_s};
    const CliRun offline = cli(u"backtest"_s, fileSpan + cross);
    ASSERT_EQ(server.exitCode, 0) << server.err.toStdString();
    ASSERT_EQ(offline.exitCode, 0) << offline.err.toStdString();
    ASSERT_EQ(server.objects.size(), offline.objects.size());
    ASSERT_GT(server.objects.size(), 3);
    for (qsizetype i = 0; i + 1 < server.objects.size(); ++i) {
        for (const QString &key :
             {u"Side"_s, u"EntryPrice"_s, u"ExitPrice"_s, u"Reason"_s, u"Profit"_s})
            EXPECT_EQ(server.objects[i][key], offline.objects[i][key]) << i << key.toStdString();
        // The file has no server offset to label its times with.
        EXPECT_TRUE(server.objects[i][u"EntryTime"_s].toString().startsWith(
            offline.objects[i][u"EntryTime"_s].toString()));
    }
    EXPECT_EQ(server.objects.last(), offline.objects.last());
}

TEST_F(BacktestRun, ReportAsPdfShowsTheSummaryAndTradesAsCsv)
{
    const QString pdf = m_dir.filePath(u"run.pdf"_s), csv = m_dir.filePath(u"trades.csv"_s);
    // The labels come from the language table.
    ASSERT_TRUE(QFile::copy(BinDir + u"/English.lng"_s, m_dir.filePath(u"English.lng"_s)));
    const CliRun run = cli(u"backtest"_s, span() + cross +
                                              QStringList{u"--report"_s, pdf, u"--trades"_s, csv,
                                                          u"--lang"_s, u"English"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    const QJsonObject summary = run.objects.last();
    // pdftotext joins "fi" into one glyph: labels without it.
    EXPECT_TRUE(text.contains(u"Final equity"_s)) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QString::number(summary[u"FinalEquity"_s].toDouble(), 'f', 2)));
    EXPECT_TRUE(text.contains(QString::number(summary[u"NetProfit"_s].toDouble(), 'f', 2)));
    EXPECT_TRUE(text.contains(u"Equity curve"_s));
    QFile trades(csv);
    ASSERT_TRUE(trades.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = trades.readAll().trimmed().split('\n');
    EXPECT_EQ(rows.first(), "EntryTime,Side,EntryPrice,ExitTime,ExitPrice,Reason,Profit");
    EXPECT_EQ(rows.size() - 1, summary[u"Trades"_s].toInt());
}

TEST_F(BacktestRun, ASweepPrintsEverySetBestFirst)
{
    const CliRun run =
        cli(u"backtest"_s, span() + cross +
                               QStringList{u"--param"_s, u"SHORT=5:15:5"_s, u"--param"_s,
                                           u"LONG=20:40:10"_s, u"--top"_s, u"8"_s});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    ASSERT_EQ(run.objects.size(), 8);
    for (qsizetype i = 1; i < run.objects.size(); ++i)
        EXPECT_GE(run.objects[i - 1][u"NetProfit"_s].toDouble(),
                  run.objects[i][u"NetProfit"_s].toDouble());
    const QJsonObject parameters = run.objects[0][u"Parameters"_s].toObject();
    EXPECT_TRUE(parameters.contains(u"SHORT"_s) && parameters.contains(u"LONG"_s));
}

TEST_F(BacktestRun, WrongInputEndsWithOneLineAndCode2)
{
    const QList<QStringList> cases = {
        span() + QStringList{u"--indicator"_s, u"NOSUCH"_s},
        span() + QStringList{u"--text"_s, u"X:C;"_s},
        span() + cross + QStringList{u"--qty"_s, u"nan"_s},
        span() + cross + QStringList{u"--stoploss"_s, u"5"_s},
        span() + cross + QStringList{u"--param"_s, u"SHORT=9:1:1"_s},
        QStringList{u"--symbol"_s, u"NOPE"_s, u"--period"_s, u"H1"_s} + cross,
    };
    for (const QStringList &args : cases) {
        const CliRun run = cli(u"backtest"_s, args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(run.err.trimmed().count(u'\n'), 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.trimmed().isEmpty());
    }
}

} // namespace
