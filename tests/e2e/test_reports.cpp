// qvxcli report against qvxserver: the statement as PDF and HTML, the datasets as
// CSV, and a section whose query fails.
#include "CliServerFixture.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReportRun : public CliServerFixture
{
protected:
    void SetUp() override
    {
        CliServerFixture::SetUp();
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
