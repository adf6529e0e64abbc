#include "ModelFixtures.h"
#include "model/ReportLayouts.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QStringList fieldNames(const MemTable &table)
{
    QStringList names;
    for (qsizetype i = 0; i < table.fieldCount(); ++i)
        names << table.field(i).name;
    return names;
}

} // namespace

TEST(ReportLayouts, EveryRecordFieldOfALayoutExists)
{
    // A layout column that no property fills must be one the reports fill themselves.
    const struct
    {
        const ReportLayout &layout;
        const PropertyTable &properties;
        QStringList filledByReports;
    } cases[] = {
        {BillLayout(), TCustBillItem().properties(), {u"LIMIT_"_s, u"TradeNum"_s}},
        {HistoryLayout(), TCustHistoryItem().properties(), {u"TradeNum"_s}},
        {CustomerLayout(), TCustomerItem().properties(), {}},
        {CompanyLayout(), TCompanyItem().properties(), {}},
        {FundListLayout(), TCustFundItem().properties(), {}},
        {FundSummaryLayout(), TCustFundSummItem().properties(), {}},
    };
    for (const auto &c : cases) {
        for (const ReportField &f : c.layout) {
            if (c.filledByReports.contains(f.name))
                continue;
            EXPECT_NE(c.properties.find(f.name), nullptr) << f.name.toStdString();
        }
    }
    EXPECT_EQ(BillLayout().constLast().name, u"TradeNum"_s);
    EXPECT_EQ(FundSummaryLayout().at(1).size, 20);
}

TEST(ReportLayouts, BillsFillTheirDatasetWithLimitAndLeaveTradeNum)
{
    TCustBills bills;
    TCustBillItem *b = addBill(bills, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2});
    b->Stop = 1.19;
    b->Limit = 1.25;
    b->dtOpen = 45000.5;
    MemTable table;
    TCustBills::CreateFields(table);
    table.open();
    ASSERT_TRUE(bills.SaveToDataSet(table));
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.value(0, u"BillId"_s).toString(), u"B1"_s);
    EXPECT_EQ(table.value(0, u"Stop"_s).toDouble(), 1.19);
    EXPECT_EQ(table.value(0, u"LIMIT_"_s).toDouble(), 1.25);
    EXPECT_EQ(table.value(0, u"dtOpen"_s).toDouble(), 45000.5);
    EXPECT_FALSE(table.value(0, u"TradeNum"_s).isValid());

    MemTable closed;
    TCustBills::CreateFields(closed);
    EXPECT_FALSE(bills.SaveToDataSet(closed));
}

TEST(ReportLayouts, PasswordsNeverReachAReport)
{
    TCustomers customers;
    TCustomerItem *c = customers.Add();
    c->CustId = u"C1"_s;
    c->password = u"0123456789abcdef"_s;
    c->Balance = 100.5;
    MemTable table;
    TCustomers::CreateFields(table);
    table.open();
    ASSERT_TRUE(customers.SaveToDataSet(table));
    EXPECT_EQ(table.value(0, u"CustId"_s).toString(), u"C1"_s);
    EXPECT_EQ(table.value(0, u"password"_s).toString(), QString());
    EXPECT_EQ(table.value(0, u"Balance"_s).toDouble(), 100.5);

    TCompanys companies;
    companies.Add()->Password = u"secret"_s;
    MemTable companyTable;
    TCompanys::CreateFields(companyTable);
    companyTable.open();
    ASSERT_TRUE(companies.SaveToDataSet(companyTable));
    EXPECT_EQ(companyTable.value(0, u"Password"_s).toString(), QString());
}

TEST(ReportLayouts, FundFieldsMatchPropertiesIgnoringCase)
{
    TCustFunds funds;
    TCustFundItem *f = funds.Add();
    f->CUSTID = u"C1"_s;
    f->FUNDTYPE = u"DP"_s;
    f->AMOUNT = 1000;
    f->AUTODO = 1;
    MemTable table;
    TCustFunds::CreateFields(table);
    table.open();
    ASSERT_TRUE(funds.SaveToDataSet(table));
    EXPECT_EQ(fieldNames(table).mid(0, 3), (QStringList{u"FId"_s, u"CustId"_s, u"BillId"_s}));
    EXPECT_EQ(table.value(0, u"CustId"_s).toString(), u"C1"_s);
    EXPECT_EQ(table.value(0, u"Fundtype"_s).toString(), u"DP"_s);
    EXPECT_EQ(table.value(0, u"Amount"_s).toDouble(), 1000);
    EXPECT_EQ(table.value(0, u"autodo"_s).toLongLong(), 1);

    TCustFundSumms summs;
    summs.Add()->Amount_DP = 250;
    MemTable summary;
    TCustFundSumms::CreateFields(summary);
    summary.open();
    ASSERT_TRUE(summs.SaveToDataSet(summary));
    EXPECT_EQ(summary.value(0, u"Amount_DP"_s).toDouble(), 250);
}

TEST(Records, WireFormatRoundTripsAHistoryRecord)
{
    TCustHistoryItem h;
    h.CLOSEBILLID = u"C-1"_s;
    h.PIPS = 12.5;
    h.CLOSEDT = 45001.25;
    h.CustName = u"张三"_s;
    TCustHistorys list;
    const QByteArray bytes = h.encoded();
    ASSERT_TRUE(list.ReadFromBuf(bytes.constData(), bytes.size(), false, false));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.at(0)->CLOSEBILLID, u"C-1"_s);
    EXPECT_EQ(list.at(0)->PIPS, 12.5);
    EXPECT_EQ(list.at(0)->CLOSEDT, 45001.25);
    EXPECT_EQ(list.at(0)->CustName, u"张三"_s);
}
