#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "session/OrderRules.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace OrderRules;

namespace {

TProductItem gold()
{
    TProductItem p;
    p.Symbol = u"XAUUSD"_s;
    p.State = 1;
    p.Digit = 2;
    p.dUnit = 0.01;
    p.Bid = 2000.10;
    p.Ask = 2000.60;
    p.StopPips = 30;
    p.LimitPips = 40;
    p.HangPips = 50;
    p.DAmount = 100;
    p.Rate = 1;
    p.MRate = 2000;
    return p;
}

TCustomerItem trader(int unitSize = 10000, int leverage = 100)
{
    TCustomerItem c;
    c.CustId = u"t001"_s;
    c.UnitSize = unitSize;
    c.Leverage = leverage;
    return c;
}

QStringList texts(const QList<QtyChoice> &choices)
{
    QStringList out;
    for (const QtyChoice &c : choices)
        out << c.text;
    return out;
}

} // namespace

TEST(OrderRules, QuantityChoicesKeepTheirIntegerSteps)
{
    const auto fromCompany = QuantityChoices(u"1;2;5;10"_s, 1.0, 3);
    EXPECT_EQ(texts(fromCompany), (QStringList{u"3.0"_s, u"1.0"_s, u"2.0"_s}));
    EXPECT_EQ(DefaultChoice(fromCompany, 3), 0);
    const auto builtIn = QuantityChoices(QString(), 1.0, 12);
    EXPECT_EQ(builtIn.size(), 10);
    EXPECT_EQ(DefaultChoice(builtIn, 12), 0);
    EXPECT_EQ(texts(QuantityChoices(QString(), 0.01, 2)), (QStringList{u"0.01"_s, u"0.02"_s}));
    const auto whole = QuantityChoices(QString(), 1.0, 0);
    EXPECT_EQ(whole[8].text, u"9.0"_s);
    EXPECT_EQ(whole[9].text, u"10"_s);
    EXPECT_EQ(whole[10].text, u"15"_s);
    // 0.3 lots at a factor of 0.1 is 3 steps, never trunc(0.3 / 0.1) = 2.
    const auto tenths = QuantityChoices(QString(), 0.1, 0);
    EXPECT_EQ(tenths[2].text, u"0.3"_s);
    EXPECT_EQ(tenths[2].steps, 3);
    const auto thousands = QuantityChoices(u"1000;20000"_s, 1.0, 0);
    EXPECT_EQ(thousands[1].text, u"20,000"_s);
    EXPECT_EQ(thousands[1].steps, 20000);
}

TEST(OrderRules, BoundsAreInclusiveAtTheProductsDecimals)
{
    const PriceBound atLeast{2000.40, PriceBound::GreaterEqual};
    EXPECT_TRUE(Accepts(atLeast, 2000.40, 2));
    EXPECT_TRUE(Accepts(atLeast, 2000.10 + 30 * 0.01, 2)); // the same price computed
    EXPECT_FALSE(Accepts(atLeast, 2000.39, 2));
    EXPECT_TRUE(Accepts(atLeast, 0, 2)); // none
    const PriceBound atMost{1999.70, PriceBound::LessEqual};
    EXPECT_TRUE(Accepts(atMost, 1999.70, 2));
    EXPECT_FALSE(Accepts(atMost, 1999.71, 2));
    EXPECT_EQ(BoundHint(atLeast, 2), u">= 2,000.40"_s);
}

TEST(OrderRules, MarketOrderFieldsAndStopLimitChecks)
{
    TCustBillItem bill;
    NewOrder order;
    order.side = 0; // sell at the bid
    order.qtySteps = 3;
    order.stopOffset = 0.30; // exactly the minimum distance
    order.limitOffset = 0.40;
    const Result ok = BuildNewOrder(gold(), trader(), order, bill);
    ASSERT_TRUE(ok.ok) << ok.text.toStdString();
    EXPECT_EQ(bill.stype, u"MO"_s);
    EXPECT_EQ(bill.itype, 0);
    EXPECT_EQ(bill.UnitSize, 10);
    EXPECT_EQ(bill.Qty, 3);
    EXPECT_EQ(bill.Amount, 30);
    EXPECT_DOUBLE_EQ(bill.OpenPrice, 2000.10);
    EXPECT_DOUBLE_EQ(bill.ClosePrice, 2000.60);
    EXPECT_DOUBLE_EQ(bill.Stop, 2000.40);
    EXPECT_DOUBLE_EQ(bill.Limit, 1999.70);
    EXPECT_DOUBLE_EQ(bill.usedMrg, 30 / 100.0 * 2000);
    EXPECT_EQ(bill.State, 1);

    order.stopOffset = 0.29; // one unit too close
    const Result refused = BuildNewOrder(gold(), trader(), order, bill);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.field, u"Stop"_s);
    EXPECT_EQ(refused.text, u"止损价必须 >= 2,000.40"_s);
}

TEST(OrderRules, PendingKindsAndEntryBounds)
{
    struct Case
    {
        PendingKind kind;
        double entry;
        bool ok;
        int itype;
        const char16_t *stype;
    };
    const Case cases[] = {
        {PendingKind::SellEL, 2000.60, true, 0, u"EL"}, // bid + 50 pips
        {PendingKind::SellEL, 2000.59, false, 0, u"EL"},
        {PendingKind::SellES, 1999.60, true, 0, u"ES"},
        {PendingKind::BuyEL, 2000.10, true, 1, u"EL"},
        {PendingKind::BuyES, 2001.10, true, 1, u"ES"},
        {PendingKind::BuyES, 2001.09, false, 1, u"ES"},
        {PendingKind::BuyES, 0, false, 1, u"ES"},
    };
    for (const Case &c : cases) {
        TCustBillItem bill;
        NewOrder order;
        order.pending = true;
        order.kind = c.kind;
        order.qtySteps = 1;
        order.entryPrice = c.entry;
        const Result r = BuildNewOrder(gold(), trader(), order, bill);
        EXPECT_EQ(r.ok, c.ok) << c.entry;
        EXPECT_EQ(bill.itype, c.itype);
        EXPECT_EQ(bill.stype, QString::fromUtf16(c.stype));
        if (!c.ok) {
            EXPECT_EQ(r.field, u"OpenPrice"_s);
        }
    }
}

// Levels given as prices (qvxcli) are kept as they are: on the wrong side of the
// market, or not a price at all, they are refused, never mirrored.
TEST(OrderRules, LevelsAsPricesAreKeptOrRefused)
{
    struct Case
    {
        bool pending;
        int side;
        double stop, limit;
        const char16_t *field; // empty when accepted
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {false, 1, 1999.00, 2002.00, u""}, // buy: stop below, limit above the ask
        {false, 1, 2001.00, 0, u"Stop"},   // buy stop above the market
        {false, 1, 0, 1999.00, u"Limit"},  // buy limit below the market
        {false, 0, 2001.00, 1999.00, u""}, // sell: the other way round
        {false, 0, 1999.00, 0, u"Stop"},   {false, 1, nan, 0, u"Stop"},
        {false, 1, -5, 0, u"Stop"},        {false, 1, 0, HUGE_VAL, u"Limit"},
        {true, 1, 1999.80, 2003.00, u""}, // BuyEL at 2000.10: stop 30 pips below, limit above
        {true, 1, 2000.80, 0, u"Stop"},   // a pending buy's stop above its entry
        {true, 1, 0, 1999.00, u"Limit"},
    };
    for (const Case &c : cases) {
        TCustBillItem bill;
        NewOrder order;
        order.pending = c.pending;
        order.side = c.side;
        order.kind = PendingKind::BuyEL;
        order.entryPrice = 2000.10;
        order.qtySteps = 1;
        order.stopPrice = c.stop;
        order.limitPrice = c.limit;
        const Result r = BuildNewOrder(gold(), trader(), order, bill);
        const QString field = QString::fromUtf16(c.field);
        EXPECT_EQ(r.ok, field.isEmpty()) << c.pending << c.side << c.stop << c.limit;
        EXPECT_EQ(r.field, field) << c.stop << c.limit;
        if (r.ok) {
            EXPECT_EQ(bill.Stop, c.stop);
            EXPECT_EQ(bill.Limit, c.limit);
        }
    }
    TCustBillItem bill;
    NewOrder order;
    order.stopPrice = 2001.00;
    order.qtySteps = 1;
    EXPECT_EQ(BuildNewOrder(gold(), trader(), order, bill).text, u"止损价必须 <= 2,000.30"_s);
}

TEST(OrderRules, RefusalsWithoutDividingByZero)
{
    TCustBillItem bill;
    NewOrder order;
    order.qtySteps = 1;
    EXPECT_FALSE(BuildNewOrder(gold(), trader(0, 100), order, bill).ok);
    EXPECT_FALSE(BuildNewOrder(gold(), trader(10000, 0), order, bill).ok);
    order.qtySteps = 0;
    EXPECT_EQ(BuildNewOrder(gold(), trader(), order, bill).field, u"Qty"_s);
    TProductItem closed = gold();
    closed.State = 0;
    order.qtySteps = 1;
    EXPECT_FALSE(BuildNewOrder(closed, trader(), order, bill).ok);
}

TEST(OrderRules, CloseIsTheOppositeSideForAtMostWhatIsOpen)
{
    TCustBillItem position;
    position.BillId = u"B1"_s;
    position.FId = 7;
    position.itype = 1;
    position.Qty = 5;
    position.CloseQty = 2;
    position.UnitSize = 10;
    TCustBillItem bill;
    ASSERT_TRUE(BuildClose(position, 3, bill).ok);
    EXPECT_EQ(bill.stype, u"CT"_s);
    EXPECT_EQ(bill.itype, 0);
    EXPECT_EQ(bill.Amount, 30);
    EXPECT_EQ(bill.RefBillId, u"B1"_s);
    EXPECT_TRUE(bill.BillId.isEmpty());
    EXPECT_EQ(bill.FId, 0);
    EXPECT_FALSE(BuildClose(position, 4, bill).ok);
    EXPECT_FALSE(BuildClose(position, 0, bill).ok);
}

TEST(OrderRules, StopLimitChangesOfPositionsAndPendingOrders)
{
    TCustBillItem position;
    position.itype = 1; // buy: stop below the bid, limit above it
    position.Stop = 1990;
    TCustBillItem bill;
    bool unchanged = false;
    ASSERT_TRUE(BuildStopLimitChange(position, gold(), 1990, 0, bill, unchanged).ok);
    EXPECT_TRUE(unchanged);
    EXPECT_TRUE(BuildStopLimitChange(position, gold(), 1999.80, 2000.50, bill, unchanged).ok);
    EXPECT_FALSE(unchanged);
    EXPECT_DOUBLE_EQ(bill.Limit, 2000.50);
    EXPECT_FALSE(BuildStopLimitChange(position, gold(), 1999.81, 0, bill, unchanged).ok);

    TCustBillItem pending;
    pending.itype = 0; // sell at 2010.00: stop >= 2010.30, limit <= 2009.60
    pending.OpenPrice = 2010.00;
    EXPECT_TRUE(BuildPendingChange(pending, gold(), 2010.30, 2009.60, bill).ok);
    EXPECT_FALSE(BuildPendingChange(pending, gold(), 2010.29, 0, bill).ok);
    EXPECT_FALSE(BuildPendingChange(pending, gold(), 0, 2009.61, bill).ok);
}

// A pending order's new entry price is held to a new pending order's bound against
// the live quote; its stop and limit then follow the entry price sent.
TEST(OrderRules, PendingEntryChangesAreBoundByTheQuoteAndMoveTheLevels)
{
    struct Case
    {
        int itype;
        const char16_t *stype;
        double bid; // the live quote, spread 0.50
        double entry, stop, limit;
        const char16_t *field; // empty when accepted
        const char16_t *text;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        // A sell limit at 2010.00: entry >= bid + 0.50, stop >= entry + 0.30, limit <= entry -
        // 0.40.
        {0, u"EL", 2000.10, 2010.00, 2010.30, 2009.60, u"", u""},
        {0, u"EL", 2000.10, 2005.00, 2005.30, 2004.60, u"", u""},
        {0, u"EL", 2000.10, 2000.60, 0, 0, u"", u""}, // at the bound
        {0, u"EL", 2000.10, 2000.59, 0, 0, u"OpenPrice", u"挂单价必须 >= 2,000.60"},
        {0, u"EL", 2000.10, 2020.00, 2010.30, 0, u"Stop", u"止损价必须 >= 2,020.30"},
        {0, u"EL", 2000.10, 2005.00, 0, 2009.60, u"Limit", u"止盈价必须 <= 2,004.60"},
        {0, u"EL", 2000.10, 0, 0, 0, u"OpenPrice", u"请输入挂单价格."},
        {0, u"EL", 2000.10, nan, 0, 0, u"OpenPrice", u"挂单价必须 >= 2,000.60"},
        {0, u"EL", 0, 2005.00, 0, 0, u"", u"该商品尚无报价，请稍后再试."},
        // The market came near the unchanged entry: a stop change is not refused for it.
        {0, u"EL", 2009.80, 2010.00, 2010.30, 0, u"", u""},
        // A buy stop entry: entry >= ask + 0.50, stop <= entry - 0.30.
        {1, u"ES", 2000.10, 2001.10, 2000.80, 0, u"", u""},
        {1, u"ES", 2000.10, 2001.09, 0, 0, u"OpenPrice", u"挂单价必须 >= 2,001.10"},
        {1, u"ES", 2000.10, 2001.10, 2000.81, 0, u"Stop", u"止损价必须 <= 2,000.80"},
    };
    for (const Case &c : cases) {
        TProductItem p = gold();
        p.Bid = c.bid;
        p.Ask = c.bid == 0 ? 0 : c.bid + 0.50;
        TCustBillItem order;
        order.BillId = u"P1"_s;
        order.itype = c.itype;
        order.stype = QString::fromUtf16(c.stype);
        order.OpenPrice = 2010.00;
        TCustBillItem bill;
        const Result r = BuildPendingChange(order, p, c.entry, c.stop, c.limit, bill);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(r.ok, text.isEmpty()) << c.entry << " " << c.stop << " " << c.limit;
        EXPECT_EQ(r.field, QString::fromUtf16(c.field)) << c.entry;
        EXPECT_EQ(r.text, text) << c.entry;
        if (r.ok) {
            EXPECT_EQ(bill.BillId, u"P1"_s);
            EXPECT_DOUBLE_EQ(bill.OpenPrice, c.entry);
            EXPECT_EQ(bill.Stop, c.stop);
            EXPECT_EQ(bill.Limit, c.limit);
        }
    }
}
