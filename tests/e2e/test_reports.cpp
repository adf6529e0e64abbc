// qvxcli report against qvxserver: the statement as PDF and HTML, the datasets as
// CSV, and a section whose query fails.
#include "CliServerFixture.h"
#include "WaitFor.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>

using namespace Qt::StringLiterals;

namespace {

class ReportRun : public CliServerFixture
{
protected:
    void SetUp() override
    {
        CliServerFixture::SetUp();
        // The installation's language files, and Simplified Chinese unless a test says.
        for (const QString &language : {u"Simplified"_s, u"English"_s, u"Traditional"_s})
            QFile::copy(BinDir + u'/' + language + u".lng"_s, m_dir.filePath(language + u".lng"_s));
        m_common << u"--lang"_s << u"Simplified"_s;
        for (const QString &side : {u"buy"_s, u"sell"_s, u"buy"_s}) {
            const CliRun order = cli(
                u"order"_s, {u"--symbol"_s, u"XAUUSD"_s, u"--side"_s, side, u"--qty"_s, u"1"_s});
            ASSERT_EQ(order.exitCode, 0) << order.err.toStdString();
            bills.append(order.objects[0][u"BillId"_s].toString());
        }
        for (qsizetype i = 0; i < 2; ++i)
            ASSERT_EQ(cli(u"close"_s, {u"--bill"_s, bills[i]}).exitCode, 0);
    }

    // The whole span a test's trades fall in, on any clock.
    QStringList span() const
    {
        const QDate today = QDate::currentDate();
        return {u"--from"_s, today.addDays(-2).toString(Qt::ISODate), u"--to"_s,
                today.addDays(2).toString(Qt::ISODate)};
    }

    static QString pdfText(const QString &file)
    {
        QProcess p;
        p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QStringList bills;
};

QList<QStringList> csvRows(const QString &file)
{
    QFile f(file);
    QList<QStringList> rows;
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            rows.append(QString::fromUtf8(line.trimmed()).split(u','));
    return rows;
}

} // namespace

TEST_F(ReportRun, CustomerPdfShowsTitleAccountAndClosingBalance)
{
    const QString pdf = m_dir.filePath(u"customer.pdf"_s);
    const CliRun report = cli(u"report"_s, QStringList{u"customer"_s, u"--pdf"_s, pdf} + span());
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    EXPECT_EQ(report.objects[0][u"Rows"_s][u"DBHistoryList"_s].toInt(), 2);
    const CliRun summ = cli(u"fundsumm"_s, span());
    ASSERT_EQ(summ.exitCode, 0) << summ.err.toStdString();
    const double closing = summ.objects[0][u"Balance_End"_s].toDouble();
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(u"客户报表"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"帐号: demo01"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(QLocale(QLocale::English).toString(closing, 'f', 2)))
        << closing << text.toStdString();
    EXPECT_TRUE(text.contains(bills[2])); // the open position
}

TEST_F(ReportRun, CsvRowsMatchTheHistory)
{
    const QString dir = m_dir.filePath(u"csv"_s);
    const CliRun report = cli(u"report"_s, QStringList{u"customer"_s, u"--csv"_s, dir} + span());
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const CliRun history = cli(u"history"_s, span());
    ASSERT_EQ(history.exitCode, 0) << history.err.toStdString();
    const QList<QStringList> rows = csvRows(QDir(dir).filePath(u"DBHistoryList.csv"_s));
    ASSERT_EQ(rows.size(), history.objects.size() + 1);
    const qsizetype open = rows[0].indexOf(u"OPENBILLID"_s);
    const qsizetype close = rows[0].indexOf(u"CLOSEBILLID"_s);
    const qsizetype lots = rows[0].indexOf(u"TradeNum"_s);
    const qsizetype symbol = rows[0].indexOf(u"Symbol"_s);
    ASSERT_GE(open, 0);
    QSet<QString> fromCsv, fromHistory;
    for (qsizetype r = 1; r < rows.size(); ++r) {
        fromCsv.insert(rows[r][open] + u'/' + rows[r][close]);
        EXPECT_EQ(rows[r][lots], u"0.1"_s);      // 10 units of a 100-unit lot
        EXPECT_EQ(rows[r][symbol], u"伦敦金"_s); // the display name
    }
    for (const QJsonObject &h : history.objects)
        fromHistory.insert(h[u"OPENBILLID"_s].toString() + u'/' + h[u"CLOSEBILLID"_s].toString());
    EXPECT_EQ(fromCsv, fromHistory);
    EXPECT_TRUE(QFile::exists(QDir(dir).filePath(u"DBCustBills.csv"_s)));
    const QList<QStringList> customer = csvRows(QDir(dir).filePath(u"DBCustomer.csv"_s));
    ASSERT_EQ(customer.size(), 2);
    EXPECT_EQ(customer[1][customer[0].indexOf(u"password"_s)], QString()); // no digest
}

TEST_F(ReportRun, AFailedQueryMarksItsSectionAndTheExitCode)
{
    m_common[m_common.indexOf(u"--timeout"_s) + 1] = u"700"_s;
    ASSERT_EQ(admin(u"stall 6003 30000"_s), u"ok"_s); // the fund list
    const QString html = m_dir.filePath(u"activity.html"_s);
    const CliRun report = cli(u"report"_s, QStringList{u"activity"_s, u"--html"_s, html} + span());
    ASSERT_EQ(admin(u"stall 6003 0"_s), u"ok"_s);
    EXPECT_EQ(report.exitCode, 1) << report.err.toStdString();
    EXPECT_TRUE(report.err.contains(u"DBFundList"_s)) << report.err.toStdString();
    QFile file(html);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The language the run chose says it: Chinese or English.
    EXPECT_TRUE(text.contains(u"（数据暂不可用）"_s) || text.contains(u"(data unavailable)"_s))
        << text.toStdString();
}

namespace {

double amountIn(const QString &text)
{
    QString digits = text;
    return digits.remove(u',').toDouble();
}

// The statement's reconciliation line: its closing balance and whether the
// terms, as printed, add up to it.
struct Reconciliation
{
    bool found = false;
    double closing = 0;
    double termsTotal = 0;
};

Reconciliation reconciliationOf(const QString &text, const QString &label)
{
    static const QRegularExpression term(u"([+=-]) [^\\d+=-]*?(-?[\\d,]+\\.\\d\\d)"_s);
    Reconciliation r;
    const qsizetype at = text.indexOf(label);
    if (at < 0)
        return r;
    // The line may wrap on the page.
    const QString line = text.mid(at, 800).replace(u'\n', u' ');
    static const QRegularExpression first(u"(-?[\\d,]+\\.\\d\\d)"_s);
    const QRegularExpressionMatch opening = first.match(line);
    if (!opening.hasMatch())
        return r;
    r.termsTotal = amountIn(opening.captured(1));
    for (auto it = term.globalMatch(line, opening.capturedEnd()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const double v = amountIn(m.captured(2));
        if (m.captured(1) == u"="_s) {
            r.found = true;
            r.closing = v;
            break;
        }
        r.termsTotal += m.captured(1) == u"+"_s ? v : -v;
    }
    return r;
}

} // namespace

// A day of trading (the fixture's trades, a deposit, a partial close, a stop-loss,
// a withdrawal that stops the account out): both statements list the closed
// trades with side, prices and commission, the deposits only among the bookings,
// and reconcile to the account's balance.
TEST_F(ReportRun, ScriptedDayReconcilesToTheBalance)
{
    ASSERT_TRUE(admin(u"deposit demo01 2500"_s).startsWith(u"ok"_s));
    const auto order = [&](const QStringList &extra) {
        const CliRun run = cli(u"order"_s, QStringList{u"--symbol"_s, u"XAUUSD"_s} + extra);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.objects.value(0)[u"BillId"_s].toString();
    };
    const QString partial = order({u"--side"_s, u"buy"_s, u"--qty"_s, u"2"_s});
    ASSERT_EQ(cli(u"close"_s, {u"--bill"_s, partial, u"--qty"_s, u"1"_s}).exitCode, 0);
    ASSERT_EQ(admin(u"pause"_s), u"ok"_s);
    const double bid = quote(u"XAUUSD"_s)[u"Bid"_s].toDouble();
    const QString stopped = order({u"--side"_s, u"buy"_s, u"--qty"_s, u"1"_s, u"--stop"_s,
                                   QString::number(bid - 10, 'f', 2)});
    ASSERT_EQ(admin(u"price XAUUSD "_s + QString::number(bid - 15, 'f', 2)), u"ok"_s);
    ASSERT_TRUE(WaitFor(
        [&] { return findBill(cli(u"positions"_s, {}).objects, stopped).isEmpty(); }, 20000));
    // Take out all but a third of the margin: the next quote stops the account out.
    double margin = 0, equity = cli(u"login"_s, {}).objects.value(0)[u"Balance"_s].toDouble();
    for (const QJsonObject &p : cli(u"positions"_s, {}).objects) {
        margin += p[u"usedMrg"_s].toDouble();
        equity += p[u"MTMpl"_s].toDouble();
    }
    ASSERT_GT(margin, 0);
    const QString withdrawn =
        admin(u"deposit demo01 %1 --force"_s.arg(-(equity - margin / 3), 0, 'f', 2));
    ASSERT_TRUE(withdrawn.startsWith(u"ok"_s)) << withdrawn.toStdString();
    ASSERT_EQ(admin(u"price XAUUSD "_s + QString::number(bid - 14, 'f', 2)), u"ok"_s);
    // The worst position goes, until the risk ratio is above the level again.
    const auto stopOut = [&] {
        for (const QJsonObject &h : cli(u"history"_s, span()).objects)
            if (h[u"reserved_3"_s].toString() == u"强制平仓"_s)
                return true;
        return false;
    };
    ASSERT_TRUE(WaitFor(stopOut, 20000));

    const CliRun history = cli(u"history"_s, span());
    ASSERT_GE(history.objects.size(), 5); // 2 closes, the partial, the stop, the stop-out
    const double balance = cli(u"login"_s, {}).objects.value(0)[u"Balance"_s].toDouble();
    // Prices are printed with their product's decimals.
    QHash<QString, int> digits;
    for (const QJsonObject &p : cli(u"products"_s, {}).objects)
        digits.insert(p[u"Symbol"_s].toString().toUpper(), p[u"Digit"_s].toInt());
    for (const QString &kind : {u"customer"_s, u"activity"_s}) {
        const QString pdf = m_dir.filePath(kind + u".pdf"_s);
        const CliRun report = cli(u"report"_s, QStringList{kind, u"--pdf"_s, pdf} + span());
        ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
        const QString text = pdfText(pdf);
        std::cout << "---- pdftotext " << kind.toStdString() << " ----\n"
                  << text.toStdString() << std::endl;
        EXPECT_TRUE(text.contains(kind == u"customer"_s ? u"客户报表"_s : u"活动报表"_s));
        const qsizetype trades = text.indexOf(u"已平仓单"_s);
        const qsizetype funds = text.indexOf(u"资金明细"_s);
        ASSERT_GT(trades, 0);
        ASSERT_GT(funds, trades);
        const QString tradeSection = text.mid(trades, funds - trades);
        for (const QJsonObject &h : history.objects) {
            const QString close = h[u"CLOSEBILLID"_s].toString();
            const qsizetype row = tradeSection.indexOf(close);
            ASSERT_GE(row, 0) << close.toStdString();
            const QString line = tradeSection.mid(row).section(u'\n', 0, 0);
            EXPECT_TRUE(line.contains(u" B "_s) || line.contains(u" S "_s)) << line.toStdString();
            const QString symbol = h[u"SYMBOL"_s].toString().toUpper();
            ASSERT_TRUE(digits.contains(symbol)) << symbol.toStdString();
            for (const QString &price : {u"OPENPRICE"_s, u"CLOSEPRICE"_s})
                EXPECT_TRUE(line.contains(
                    u' ' + QString::number(h[price].toDouble(), 'f', digits[symbol]) + u' '))
                    << line.toStdString();
            EXPECT_TRUE(
                line.contains(QLocale(QLocale::English).toString(h[u"Comm"_s].toDouble(), 'f', 2)))
                << line.toStdString();
        }
        // Deposits are bookings, never trades.
        EXPECT_FALSE(tradeSection.contains(u"存款"_s)) << tradeSection.toStdString();
        EXPECT_TRUE(text.mid(funds).contains(u"存款"_s));
        EXPECT_TRUE(text.mid(funds).contains(u"取款"_s));
        const Reconciliation r = reconciliationOf(text, u"对账:"_s);
        ASSERT_TRUE(r.found) << text.toStdString();
        EXPECT_NEAR(r.closing, balance, 0.005);
        EXPECT_NEAR(r.termsTotal, r.closing, 0.005);
        EXPECT_FALSE(text.contains(u"不符"_s));
    }
}

// In English the statement speaks English (the server's and the user's own texts
// aside), shows symbol codes, and its text export reconciles as the PDF does.
TEST_F(ReportRun, EnglishTextStatement)
{
    m_common[m_common.indexOf(u"--lang"_s) + 1] = u"English"_s;
    const QString file = m_dir.filePath(u"activity.txt"_s);
    const CliRun report = cli(u"report"_s, QStringList{u"activity"_s, u"--text"_s, file} + span());
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    std::cout << "---- activity.txt (English) ----\n" << text.toStdString() << std::endl;
    for (const QString &heading : {u"Account Activity Statement"_s, u"Closed Trades"_s,
                                   u"Bookings"_s, u"Open Positions"_s, u"Opening Balance"_s})
        EXPECT_TRUE(text.contains(heading)) << heading.toStdString();
    for (const QString &chinese : {u"客户"_s, u"已平仓单"_s, u"资金明细"_s, u"起始余额"_s,
                                   u"对账"_s, u"伦敦金"_s, u"合计"_s, u"本报表"_s})
        EXPECT_FALSE(text.contains(chinese)) << chinese.toStdString();
    EXPECT_TRUE(text.contains(u"\tXAUUSD\t"_s));
    const QDate today = QDate::currentDate();
    EXPECT_TRUE(
        text.contains(QLocale(QLocale::English).toString(today, u"dd MMM yyyy"_s)) ||
        text.contains(QLocale(QLocale::English).toString(today.addDays(-1), u"dd MMM yyyy"_s)))
        << text.toStdString();
    const Reconciliation r = reconciliationOf(text, u"Reconciliation:"_s);
    ASSERT_TRUE(r.found);
    EXPECT_NEAR(r.termsTotal, r.closing, 0.005);
    EXPECT_NEAR(r.closing, cli(u"login"_s, {}).objects.value(0)[u"Balance"_s].toDouble(), 0.005);
}

// Plain text and one PNG picture a page.
TEST_F(ReportRun, PngPagesAreWritten)
{
    const QString base = m_dir.filePath(u"customer.png"_s);
    const CliRun report = cli(u"report"_s, QStringList{u"customer"_s, u"--png"_s, base} + span());
    ASSERT_EQ(report.exitCode, 0) << report.err.toStdString();
    const QJsonArray pages = report.objects.value(0)[u"Pages"_s].toArray();
    ASSERT_GE(pages.size(), 1);
    const QImage first(pages[0].toString());
    EXPECT_NEAR(first.width(), 190 / 25.4 * 150, 1); // 190 mm at 150 dots per inch
    EXPECT_GT(first.height(), first.width());
    EXPECT_TRUE(pages[0].toString().endsWith(u"customer-1.png"_s));
}

TEST_F(ReportRun, RefusesBadUsageBeforeAnythingIsWritten)
{
    const QString out = m_dir.filePath(u"x.pdf"_s);
    const QList<QStringList> cases = {
        QStringList{u"monthly"_s, u"--pdf"_s, out} + span(),
        QStringList{u"customer"_s} + span(),
        QStringList{u"customer"_s, u"--pdf"_s, out, u"--csv"_s, m_dir.path()} + span(),
        QStringList{u"customer"_s, u"--pdf"_s, out, u"--from"_s, u"2026-13-01"_s, u"--to"_s,
                    u"2026-12-01"_s},
        QStringList{u"customer"_s, u"--pdff"_s, out} + span(),
    };
    for (const QStringList &args : cases) {
        const CliRun run = cli(u"report"_s, args);
        EXPECT_EQ(run.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}
