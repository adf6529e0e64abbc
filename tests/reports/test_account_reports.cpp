// The report datasets (lots, display names, orders) and the layout format.
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UProducts.h"
#include "reports/AccountReports.h"
#include "reports/ReportTemplate.h"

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

TEST_F(ReportDataTest, LayoutFillsValuesSumsRowsAndMarksUnavailableSets)
{
    ReportData data;
    TCustBills positions(TCustBills::OpenPositions);
    addBill(positions, u"P1"_s, 46000.1, 100000, 0);
    addBill(positions, u"P<2>"_s, 46000.2, 150000, 50000);
    data.sets.append({u"DBCustBills"_s, BillsDataset(positions, products)});
    data.sets.append({u"DBFundList"_s, FundListDataset(TCustFunds(), products), false});
    data.startDt = 46000; // 12/09/2025
    const QString layout =
        u"{{StartDt}}|{{startdt|date}}|{{#each DBCustBills}}[{{BillId}} {{Amount-CloseAmount|int}} "
        "{{TradeNum|text}}]{{/each}}|{{sum DBCustBills.Amount-CloseAmount|int}}|"
        "{{DBCustBills.LIMIT_}}|{{unavailable DBFundList}}|{{unavailable DBCustBills}}|"
        "{{nosuch.Field}}{{DBCustBills.nosuch}}|{{sum DBFundList.Amount}}"_s;
    EXPECT_EQ(RenderReportTemplate(layout, data, u"无法取得"_s),
              u"12/09/2025|12/09/2025|[P1 100,000 1][P&lt;2&gt; 100,000 1]|200,000|1,990.50|"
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
    EXPECT_TRUE(engine.Layout().contains(u"客户报表"_s));
    const QString single = TReportEngine::FileName(dir.path(), u"qvx_RptCustSingle"_s);
    EXPECT_TRUE(single.endsWith(u"/qvx_RptCustSingle_cs.dat"_s));
    EXPECT_FALSE(engine.LoadFromFile(single));
    EXPECT_TRUE(engine.Layout().contains(u"客户报表"_s));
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
