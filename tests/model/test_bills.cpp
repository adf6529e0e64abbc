#include "ModelFixtures.h"
#include "model/TCustBillSumms.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Products EURUSD (kind 1, bid 1.2050 / ask 1.2052) and XAUUSD (kind 4).
class BillsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TProductItem *eur = addProduct(products, u"EURUSD"_s, 1);
        eur->Bid = 1.2050;
        eur->Ask = 1.2052;
        eur->Rate = 1;
        TProductItem *xau = addProduct(products, u"XAUUSD"_s, 4, 2, 0.01);
        xau->Bid = 2000;
        xau->Ask = 2000.5;
        xau->Rate = 1;
        positions.Products = &products;
        pending.Products = &products;
    }

    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
};

void fillList(TCustBills &list, std::initializer_list<BillSpec> specs)
{
    for (const BillSpec &s : specs)
        addBill(list, s);
}

QStringList ids(const TCustBills &bills)
{
    QStringList out;
    for (qsizetype i = 0; i < bills.Count(); ++i)
        out << bills.at(i)->BillId;
    return out;
}

} // namespace

TEST_F(BillsTest, RevalueFollowsTheSideOfThePosition)
{
    TCustBillItem *buy = addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2000});
    TCustBillItem *sell = addBill(positions, {u"S1"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2000});
    positions.Revalue(*buy);
    positions.Revalue(*sell);
    EXPECT_DOUBLE_EQ(buy->ClosePrice, 1.2050);
    EXPECT_EQ(buy->pips, 50);
    EXPECT_NEAR(buy->MTMpl, 500, 1e-9);
    EXPECT_NEAR(buy->PointValue, 10, 1e-12);
    EXPECT_DOUBLE_EQ(sell->ClosePrice, 1.2052);
    EXPECT_EQ(sell->pips, -52);
    EXPECT_NEAR(sell->MTMpl, -520, 1e-9);
    EXPECT_TRUE(positions.Changed);
}

TEST_F(BillsTest, RevalueUsesTheOpenAmountAndSurvivesAZeroPointSize)
{
    TCustBillItem *b = addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2000, 150000,
                                           50000, 1, u"C1"_s, 0});
    products.at(0)->Rate = 0.5;
    positions.Revalue(*b);
    EXPECT_EQ(b->pips, 0); // no points without a point size
    EXPECT_NEAR(b->MTMpl, 100000 * 0.5 * 0.005, 1e-9);
    EXPECT_EQ(b->PointValue, 0);
}

TEST_F(BillsTest, RevalueOfAPushedNaNPriceGivesNoPoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TCustBillItem *b = addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, nan});
    positions.Revalue(*b);
    EXPECT_EQ(b->pips, 0);
    TCustBillItem *far = addBill(positions, {u"B2"_s, u"EURUSD"_s, TCustBillItem::Buy, -1e300});
    positions.Revalue(*far);
    EXPECT_EQ(far->pips, std::numeric_limits<qint32>::max());
}

TEST_F(BillsTest, AQuoteThatWouldRevalueBeyondTheRecordsIsNotHeld)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2, 2000000000});
    addBill(positions, {u"B2"_s, u"EURUSD"_s, TCustBillItem::Sell, nan});
    const struct
    {
        double bid, ask;
        bool held;
    } cases[] = {
        {1.25, 1.2502, true},
        {1e300, 1e300, false},       // points beyond 32 bits
        {400001.2, 400001.2, false}, // 2e9 x 400000 = 8e14 fits, points do not
        {-1e300, 1.2, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(positions.CanHoldTick(makeTick(u"EURUSD"_s, c.bid, c.ask)), c.held) << c.bid;
    positions.at(0)->dUnit = 1; // points fit; the profit of 2e9 x 600000 does not
    EXPECT_TRUE(positions.CanHoldTick(makeTick(u"EURUSD"_s, 400001.2, 400001.2)));
    EXPECT_FALSE(positions.CanHoldTick(makeTick(u"EURUSD"_s, 600001.2, 600001.2)));
    EXPECT_TRUE(positions.CanHoldTick(makeTick(u"GBPUSD"_s, 1e300, 1e300))); // no product
}

TEST_F(BillsTest, UnknownProductKeepsTheServerValues)
{
    TCustBillItem *b = addBill(positions, {u"B1"_s, u"GBPUSD"_s, TCustBillItem::Buy, 1.3});
    b->ClosePrice = 1.31;
    b->MTMpl = 1000;
    b->pips = 100;
    positions.Revalue(*b);
    positions.UpdateTick(makeTick(u"GBPUSD"_s, 1.32, 1.3202));
    EXPECT_EQ(b->ClosePrice, 1.31);
    EXPECT_EQ(b->MTMpl, 1000);
    EXPECT_EQ(b->pips, 100);
    EXPECT_FALSE(positions.Changed);
}

TEST_F(BillsTest, QuoteRevaluesOnlyItsSymbolAndSetsTheFlag)
{
    TCustBillItem *eur = addBill(positions, {u"B1"_s, u"eurusd"_s, TCustBillItem::Buy, 1.2});
    TCustBillItem *xau =
        addBill(positions, {u"B2"_s, u"XAUUSD"_s, TCustBillItem::Sell, 2010, 100, 0, 1});
    EXPECT_TRUE(positions.ApplyTick(makeTick(u"EURUSD"_s, 1.2050, 1.2052)));
    EXPECT_TRUE(positions.Changed);
    EXPECT_EQ(eur->pips, 50);
    EXPECT_EQ(xau->ClosePrice, 0);

    // A quote of a product no bill uses clears the flag and touches nothing.
    products.Add()->Symbol = u"USDJPY"_s;
    EXPECT_FALSE(positions.ApplyTick(makeTick(u"USDJPY"_s, 150, 150.02)));
    EXPECT_FALSE(positions.Changed);
    EXPECT_EQ(xau->ClosePrice, 0);
}

TEST_F(BillsTest, PendingOrdersTakeTheOpeningPriceWithoutChange)
{
    TCustBillItem *buy = addBill(pending, {u"P1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.19, 100000,
                                           0, TCustBillItem::PendingOrder});
    TCustBillItem *sell = addBill(pending, {u"P2"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.22, 100000,
                                            0, TCustBillItem::PendingOrder});
    pending.Changed = true;
    EXPECT_FALSE(pending.ApplyTick(makeTick(u"EURUSD"_s, 1.2050, 1.2052)));
    EXPECT_FALSE(pending.Changed);
    EXPECT_DOUBLE_EQ(buy->ClosePrice, 1.2052);
    EXPECT_DOUBLE_EQ(sell->ClosePrice, 1.2050);
    EXPECT_EQ(buy->MTMpl, 0);
}

TEST_F(BillsTest, MergeReplacesAddsAndDropsFinalBills)
{
    addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2});
    addBill(positions, {u"B2"_s, u"XAUUSD"_s, TCustBillItem::Buy, 1990, 100});
    TCustBills incoming;
    fillList(
        incoming,
        {
            {u"b1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2010, 200000},        // replaces B1
            {u"B2"_s, u"XAUUSD"_s, TCustBillItem::Buy, 1990, 100, 0, 3},       // closed: removed
            {u"B3"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2100},               // new
            {u"B9"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2100, 100000, 0, 3}, // absent: nothing
        });
    positions.Merge(incoming);
    EXPECT_EQ(ids(positions), (QStringList{u"b1"_s, u"B3"_s}));
    const TCustBillItem *b1 = positions.at(0);
    EXPECT_EQ(b1->Amount, 200000);
    EXPECT_EQ(b1->pips, 40);
    EXPECT_NEAR(b1->MTMpl, 800, 1e-9);
    EXPECT_EQ(positions.at(1)->pips, 48);
}

TEST_F(BillsTest, FilledOrderLeavesThePendingListAndJoinsThePositions)
{
    addBill(pending, {u"P1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.19, 100000, 0,
                      TCustBillItem::PendingOrder});
    addBill(pending, {u"P2"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.18, 100000, 0,
                      TCustBillItem::PendingOrder});
    TCustBills filled;
    fillList(filled, {{u"P1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.19}});
    pending.Merge(filled);
    positions.Merge(filled);
    EXPECT_EQ(ids(pending), (QStringList{u"P2"_s}));
    EXPECT_EQ(ids(positions), (QStringList{u"P1"_s}));

    // A pending order that is already there takes every property of the update.
    TCustBills changed;
    fillList(changed, {{u"P2"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.17, 300000, 0,
                        TCustBillItem::PendingOrder}});
    changed.at(0)->Stop = 1.15;
    pending.Merge(changed);
    ASSERT_EQ(pending.Count(), 1);
    EXPECT_EQ(pending.at(0)->OpenPrice, 1.17);
    EXPECT_EQ(pending.at(0)->Amount, 300000);
    EXPECT_EQ(pending.at(0)->Stop, 1.15);
    EXPECT_DOUBLE_EQ(pending.at(0)->ClosePrice, 1.2050); // revalued as a position would be
}

TEST_F(BillsTest, DeleteBillRemovesTheLastOfDuplicates)
{
    addBill(positions, {u"D"_s, u"EURUSD"_s})->FId = 1;
    addBill(positions, {u"X"_s, u"EURUSD"_s});
    addBill(positions, {u"d"_s, u"EURUSD"_s})->FId = 3;
    positions.DeleteBill(u"D"_s);
    ASSERT_EQ(positions.Count(), 2);
    EXPECT_EQ(positions.at(0)->FId, 1);
    EXPECT_EQ(positions.IndexOfBill(u"x"_s), 1);
    EXPECT_EQ(positions.FindBill(u"d"_s), positions.at(0));
    positions.DeleteBill(u"missing"_s);
    EXPECT_EQ(positions.Count(), 2);
}

TEST_F(BillsTest, SummariesPerSymbolAndSide)
{
    addBill(positions, {u"B1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2000, 100000});
    addBill(positions, {u"S1"_s, u"XAUUSD"_s, TCustBillItem::Sell, 2010, 100, 0, 1});
    addBill(positions, {u"B2"_s, u"eurusd"_s, TCustBillItem::Buy, 1.2020, 200000});
    addBill(positions, {u"S2"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2100, 100000});
    TCustBillSumms summs;
    summs.Positions = &positions;
    summs.Products = &products;
    summs.Rebuild();
    ASSERT_EQ(summs.Count(), 3);
    EXPECT_EQ(summs.at(0)->Symbol, u"EURUSD"_s);
    EXPECT_EQ(summs.at(1)->Symbol, u"XAUUSD"_s);
    EXPECT_EQ(summs.at(2)->itype, TCustBillItem::Sell);

    positions.ApplyTick(makeTick(u"EURUSD"_s, 1.2050, 1.2052));
    EXPECT_TRUE(summs.ApplyTick(makeTick(u"EURUSD"_s, 1.2050, 1.2052)));
    const TCustBillSumm *buys = summs.FindSumm(u"eurusd"_s, TCustBillItem::Buy);
    ASSERT_NE(buys, nullptr);
    EXPECT_EQ(buys->TotalAmount, 300000);
    EXPECT_EQ(buys->TotalQty, 3);
    EXPECT_NEAR(buys->SumOpenPrice, 2.4020, 1e-12);
    EXPECT_NEAR(buys->SumMTMpl, 500 + 600, 1e-6);
    EXPECT_DOUBLE_EQ(buys->CurPrice, 1.2050);
    EXPECT_EQ(summs.FindSumm(u"XAUUSD"_s, TCustBillItem::Sell)->CurPrice, 0); // not quoted
    EXPECT_FALSE(summs.ApplyTick(makeTick(u"GBPUSD"_s, 1.3, 1.3002)));
}
