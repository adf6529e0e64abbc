// The report datasets (lots, display names, orders) and the layout format.
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "reports/AccountReports.h"
#include "reports/ReportStatement.h"
#include "reports/ReportTemplate.h"
#include "reports/ReportTexts.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReportDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TProductItem *p = products.Add();
        p->Symbol = u"XAUUSD"_s;
        p->sName = u"伦敦金"_s;
        p->DAmount = 100000;
    }

    static void addBill(TCustBills &bills, const QString &id, double dtOpen, int amount, int closed,
                        const QString &symbol = u"xauusd"_s)
    {
        TCustBillItem *b = bills.Add();
        b->BillId = id;
        b->Symbol = symbol;
        b->dtOpen = dtOpen;
        b->Amount = amount;
        b->CloseAmount = closed;
        b->Limit = 1990.5;
    }

    static QStringList column(const MemTable &t, const char *name)
    {
        QStringList values;
        for (qsizetype r = 0; r < t.rowCount(); ++r)
            values.append(t.value(r, QLatin1StringView(name)).toString());
        return values;
    }

    TProducts products;
};

} // namespace

TEST_F(ReportDataTest, BillsCarryLotsOfTheOpenPartAndDisplayNamesByOpenTime)
{
    TCustBills positions(TCustBills::OpenPositions);
    addBill(positions, u"P2"_s, 46000.5, 150000, 50000);
    addBill(positions, u"P1"_s, 46000.1, 100000, 0);
    addBill(positions, u"P3"_s, 46000.5, 200000, 0, u"GONE"_s); // same time: stays after P2
    const MemTable t = BillsDataset(positions, products);
    EXPECT_EQ(column(t, "BillId"), (QStringList{u"P1"_s, u"P2"_s, u"P3"_s}));
    EXPECT_EQ(column(t, "TradeNum"), (QStringList{u"1"_s, u"1"_s, u"0"_s}));
    EXPECT_EQ(column(t, "Symbol"), (QStringList{u"伦敦金"_s, u"伦敦金"_s, u"GONE"_s}));
    EXPECT_DOUBLE_EQ(t.value(0, "LIMIT_").toDouble(), 1990.5);

    TCustBills pending(TCustBills::PendingOrders);
    addBill(pending, u"E1"_s, 46000.5, 150000, 50000);
    const MemTable p = BillsDataset(pending, products);
    EXPECT_DOUBLE_EQ(p.value(0, "TradeNum").toDouble(), 1.5);
}

TEST_F(ReportDataTest, HistoryByCloseTimeAndFundsByBookingTime)
{
    TCustHistorys history;
    for (const auto &[id, closed] : {std::pair{u"H2"_s, 46001.0}, std::pair{u"H1"_s, 46000.0}}) {
        TCustHistoryItem *h = history.Add();
        h->OPENBILLID = id;
        h->SYMBOL = u"XAUUSD"_s;
        h->AMOUNT = 150000;
        h->CLOSEDT = closed;
    }
    const MemTable h = HistoryDataset(history, products);
    EXPECT_EQ(column(h, "OPENBILLID"), (QStringList{u"H1"_s, u"H2"_s}));
    EXPECT_EQ(column(h, "TradeNum"), (QStringList{u"1.5"_s, u"1.5"_s}));
    EXPECT_EQ(column(h, "Symbol"), (QStringList{u"伦敦金"_s, u"伦敦金"_s}));

    TCustFunds funds;
    for (const auto &[symbol, logged] : {std::pair{u"OTHER"_s, 3.0}, std::pair{u"XAUUSD"_s, 2.0}}) {
        TCustFundItem *f = funds.Add();
        f->SYMBOL = symbol;
        f->DTLOG = logged;
    }
    const MemTable f = FundListDataset(funds, products);
    EXPECT_EQ(column(f, "Symbol"), (QStringList{u"伦敦金"_s, u"OTHER"_s}));
}

TEST_F(ReportDataTest, PricesCarryTheirProductsDecimals)
{
    products.at(0)->Digit = 2;
    TProductItem *euro = products.Add();
    euro->Symbol = u"EURUSD"_s;
    euro->Digit = 5;
    struct Case
    {
        QString symbol;
        double price;
        QString shown;
    } cases[] = {
        {u"EURUSD"_s, 1.123456, u"1.12346"_s},
        {u"eurusd"_s, 1.1, u"1.10000"_s},
        {u"XAUUSD"_s, 1950.5, u"1950.50"_s},
        {u"GONE"_s, 7.5, u"7.5000"_s}, // no longer listed: four decimals
    };
    TCustHistorys history;
    TCustBills positions(TCustBills::OpenPositions);
    for (const Case &c : cases) {
        TCustHistoryItem *h = history.Add();
        h->SYMBOL = c.symbol;
        h->OPENPRICE = c.price;
        h->CLOSEPRICE = c.price;
        addBill(positions, c.symbol, 0, 100000, 0, c.symbol);
        positions.at(positions.Count() - 1)->OpenPrice = c.price;
    }
    ReportData data;
    data.sets = {{u"H"_s, HistoryDataset(history, products)},
                 {u"B"_s, BillsDataset(positions, products)}};
    EXPECT_EQ(column(data.sets[0].table, "Digit"), (QStringList{u"5"_s, u"5"_s, u"2"_s, u"4"_s}));
    QStringList expected;
    for (const Case &c : cases)
        expected.append(c.shown + u'/' + c.shown);
    const QString each = u"{{#each H}}{{OpenPrice|price}}/{{CLOSEPRICE|price}};{{/each}}"_s;
    EXPECT_EQ(RenderReportTemplate(each, data, QString()), expected.join(u';') + u';');
    QStringList opens;
    for (const Case &c : cases)
        opens.append(c.shown);
    EXPECT_EQ(RenderReportTemplate(u"{{#each B}}{{OpenPrice|price}};{{/each}}"_s, data, QString()),
              opens.join(u';') + u';');
}

TEST_F(ReportDataTest, LayoutFillsValuesSumsRowsAndMarksUnavailableSets)
{
    ReportData data;
    TCustBills positions(TCustBills::OpenPositions);
    addBill(positions, u"P1"_s, 46000.1, 100000, 0);
    addBill(positions, u"P<2>"_s, 46000.2, 150000, 50000);
    data.sets.append({u"DBCustBills"_s, BillsDataset(positions, products)});
    data.sets.append({u"DBFundList"_s, FundListDataset(TCustFunds(), products), false});
    data.startDt = 46000.5; // 9 Dec 2025, noon
    data.texts.insert(u"Title"_s, u"<客户报表>"_s);
    const QString layout =
        u"{{StartDt}}|{{startdt|datetime}}|{{Text.Title}}{{Text.Missing}}|{{#each "
        u"DBCustBills}}[{{BillId}} {{Amount-CloseAmount|int}} "
        "{{TradeNum|text}}]{{/each}}|{{sum DBCustBills.Amount-CloseAmount|int}}|"
        "{{DBCustBills.LIMIT_}}|{{unavailable DBFundList}}|{{unavailable DBCustBills}}|"
        "{{nosuch.Field}}{{DBCustBills.nosuch}}|{{sum DBFundList.Amount}}"_s;
    EXPECT_EQ(RenderReportTemplate(layout, data, u"无法取得"_s),
              u"2025-12-09|2025-12-09 12:00|&lt;客户报表&gt;|[P1 100,000 1][P&lt;2&gt; 100,000 "
              u"1]|200,000|1,990.50|"
              "无法取得|||0"_s);
}

TEST_F(ReportDataTest, EachNestsSixteenDeepAndTheOutputIsBounded)
{
    ReportData data;
    TCustBills positions(TCustBills::OpenPositions);
    for (int i = 0; i < 40; ++i)
        addBill(positions, u"P%1"_s.arg(i), 46000, 100000, 0);
    data.sets.append({u"DBCustBills"_s, BillsDataset(positions, products)});
    const auto nested = [](int depth, const QString &inner) {
        return u"{{#each DBCustBills}}"_s.repeated(depth) + inner + u"{{/each}}"_s.repeated(depth) +
               u"end"_s;
    };
    const struct
    {
        QString layout;
        bool complete;
        qsizetype size;
    } cases[] = {
        {nested(2, u"x"_s), true, 1600 + 3},
        {nested(16, QString()), false, -1},      // 40^16 empty rounds: cut by its work
        {nested(5, u"0123456789"_s), false, -1}, // 40^5 * 10 characters: cut by its size
        {u"{{#each DBCustBills}}"_s.repeated(16) + nested(1, u"x"_s) + u"y"_s +
             u"{{/each}}"_s.repeated(16),
         false, -1},                         // the 17th level renders nothing
        {nested(200000, u"x"_s), false, -1}, // deep enough to overflow a recursive parser
        {u"{{#each Nosuch}}"_s.repeated(17) + u"x"_s + u"{{/each}}"_s.repeated(17) + u"end"_s,
         false, 3},
        {u"a{{#each DBCustBills}}{{#each DBCustBills}}"_s, true, 1},
    };
    for (const auto &c : cases) {
        bool complete = !c.complete;
        const QString out = RenderReportTemplate(c.layout, data, QString(), &complete);
        EXPECT_EQ(complete, c.complete) << c.layout.left(60).toStdString();
        if (c.size >= 0) {
            EXPECT_EQ(out.size(), c.size) << c.layout.left(60).toStdString();
        }
        EXPECT_LE(out.size(), 17 * 1024 * 1024);
    }
}

TEST(ReportEngineTest, KeepsTheLastLoadedLayoutWhenAFileIsMissing)
{
    QTemporaryDir dir;
    TReportEngine engine;
    EXPECT_EQ(engine.Layout(), BuiltInStatementLayout());
    const QString single = TReportEngine::FileName(dir.path(), u"qvx_RptCustSingle"_s);
    EXPECT_TRUE(single.endsWith(u"/qvx_RptCustSingle_cs.dat"_s));
    EXPECT_FALSE(engine.LoadFromFile(single));
    EXPECT_EQ(engine.Layout(), BuiltInStatementLayout());
    QFile file(single);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>mine {{EndDt}}</p>");
    file.close();
    EXPECT_TRUE(engine.LoadFromFile(single));
    EXPECT_FALSE(engine.LoadFromFile(TReportEngine::FileName(dir.path(), u"qvx_RptCustTrade"_s)));
    EXPECT_EQ(engine.Layout(), u"<p>mine {{EndDt}}</p>"_s);
}

TEST(ReportCsvTest, WritesOneFilePerSetWithQuotedCells)
{
    QTemporaryDir dir;
    ReportData data;
    MemTable t;
    t.addField(u"Name"_s, MemTable::FieldType::String);
    t.addField(u"When"_s, MemTable::FieldType::DateTime);
    t.open();
    t.setValue(t.appendRow(), 0, u"a,\"b\""_s);
    t.setValue(0, 1, 46000.5);
    data.sets.append({u"DBX"_s, t});
    QString error;
    ASSERT_TRUE(WriteReportCsv(data, dir.path(), error)) << error.toStdString();
    QFile file(dir.filePath(u"DBX.csv"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "Name,When\r\n\"a,\"\"b\"\"\",2025-12-09 12:00:00\r\n");
}

namespace {

// A fund list and a history as the sets of a report.
struct Day
{
    ReportDataset summary{u"DBFundSummary"_s, {}};
    ReportDataset funds{u"DBFundList"_s, {}};
    ReportDataset history{u"DBHistoryList"_s, {}};

    Day(double opening, double closing)
    {
        TCustFundSumms::CreateFields(summary.table);
        summary.table.open();
        const qsizetype row = summary.table.appendRow();
        summary.table.setValue(row, summary.table.fieldIndex(u"Balance_Start"), opening);
        summary.table.setValue(row, summary.table.fieldIndex(u"Balance_End"), closing);
        TCustFunds::CreateFields(funds.table);
        funds.table.open();
        TCustHistorys::CreateFields(history.table);
        history.table.open();
    }
    void book(const QString &type, double amount)
    {
        const qsizetype row = funds.table.appendRow();
        funds.table.setValue(row, funds.table.fieldIndex(u"Fundtype"), type);
        funds.table.setValue(row, funds.table.fieldIndex(u"Amount"), amount);
    }
    // A closed trade and its booking: net = profit + commission + premium.
    void close(double profit, double commission, double premium)
    {
        const qsizetype row = history.table.appendRow();
        history.table.setValue(row, history.table.fieldIndex(u"MTMpl"), profit);
        history.table.setValue(row, history.table.fieldIndex(u"Comm"), commission);
        history.table.setValue(row, history.table.fieldIndex(u"Prms"), premium);
        book(u"PL"_s, profit + commission + premium);
    }
    double value(const ReportDataset &s, const char *field) const
    {
        return s.table.value(0, QLatin1StringView(field)).toDouble();
    }
};

} // namespace

// Opening + deposits - withdrawals + realised - commission + swap + adjustments:
// from the records, checked against the server's closing balance.
TEST(ReportStatementTest, ReconcilesTheSpanFromTheRecords)
{
    // 10000 + 2500 - 800 + (120.5 - 40.25 - 300) - 15 + (-3.2) + 12 = 11474.05
    Day day(10000, 11474.05);
    day.book(u"DP"_s, 2500);
    day.book(u"wh"_s, -800);
    day.close(120.5, -5, 0);
    day.close(-40.25, -5, -3.2);
    day.close(-300, -5, 0); // a stop-out
    day.book(u"AD"_s, 12);
    ReportDataset s = StatementDataset(day.summary, day.funds, day.history, u"不符"_s);
    ASSERT_TRUE(s.available);
    ASSERT_EQ(s.table.rowCount(), 1);
    EXPECT_DOUBLE_EQ(day.value(s, "Deposits"), 2500);
    EXPECT_DOUBLE_EQ(day.value(s, "Withdrawals"), 800);
    EXPECT_DOUBLE_EQ(day.value(s, "RealisedPL"), -219.75);
    EXPECT_DOUBLE_EQ(day.value(s, "Commission"), 15);
    EXPECT_DOUBLE_EQ(day.value(s, "Swap"), -3.2);
    EXPECT_DOUBLE_EQ(day.value(s, "Adjustments"), 12);
    EXPECT_DOUBLE_EQ(day.value(s, "Balance_End"), 11474.05);
    EXPECT_EQ(s.table.value(0, u"Mismatch").toString(), QString());

    // A closing balance the records do not reach says so, with the server's figure.
    Day off(10000, 10100);
    off.book(u"DP"_s, 50);
    s = StatementDataset(off.summary, off.funds, off.history, u"不符:"_s);
    EXPECT_DOUBLE_EQ(off.value(s, "Difference"), -50);
    EXPECT_EQ(s.table.value(0, u"Mismatch").toString(), u"不符: 10,100.00"_s);

    // Without the history no line can be drawn.
    off.history.available = false;
    s = StatementDataset(off.summary, off.funds, off.history, u"不符:"_s);
    EXPECT_FALSE(s.available);
    EXPECT_EQ(s.table.rowCount(), 0);
}

// The built-in statement: each section from its own set, every caption a text.
TEST(ReportStatementTest, BuiltInLayoutFillsEverySectionFromItsSet)
{
    ReportData data;
    TSYSResources resources;
    FillReportTexts(resources, ReportKind::Activity, data);
    Day day(1000, 1000);
    day.book(u"DP"_s, 100);
    const qsizetype fund = day.funds.table.rowCount() - 1;
    day.funds.table.setValue(fund, day.funds.table.fieldIndex(u"des"), u"deposit-row"_s);
    day.close(-90, -10, 0);
    day.history.table.setValue(0, day.history.table.fieldIndex(u"CLOSEBILLID"), u"C1"_s);
    day.history.table.setValue(0, day.history.table.fieldIndex(u"itype"), 1);
    day.history.table.setValue(0, day.history.table.fieldIndex(u"OpenPrice"), 1950.5);
    data.sets = {day.summary, day.funds, day.history};
    data.sets.append(StatementDataset(day.summary, day.funds, day.history, u"x"_s));
    const QString html = RenderReportTemplate(BuiltInStatementLayout(), data, QString());
    EXPECT_TRUE(html.contains(u"活动报表"_s));
    const qsizetype trades = html.indexOf(u"已平仓单"_s);
    const qsizetype funds = html.indexOf(u"资金明细"_s);
    ASSERT_GT(trades, 0);
    ASSERT_GT(funds, trades);
    const QString tradeSection = html.mid(trades, funds - trades);
    EXPECT_TRUE(tradeSection.contains(u"<td>C1</td>"_s));
    EXPECT_TRUE(tradeSection.contains(u"<td>B</td>"_s));
    EXPECT_TRUE(tradeSection.contains(u"1950.5000"_s));
    EXPECT_TRUE(tradeSection.contains(u"-10.00"_s));
    EXPECT_FALSE(tradeSection.contains(u"deposit-row"_s));
    EXPECT_TRUE(html.mid(funds).contains(u"deposit-row"_s));
    EXPECT_FALSE(html.contains(u"<th></th>"_s)); // every column titled
}
