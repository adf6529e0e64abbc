// The order dialogs' decisions without a window: kinds, offset boxes, the spin
// arrows' jump to the bound and the receipt text.
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "session/OrderDialogRules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace OrderRules;

namespace {

TProductItem product(int digit, double unit, int stopPips, int limitPips)
{
    TProductItem p;
    p.Symbol = u"P"_s;
    p.State = 1;
    p.Digit = digit;
    p.dUnit = unit;
    p.StopPips = stopPips;
    p.LimitPips = limitPips;
    p.HangPips = 50;
    p.Bid = 100;
    p.Ask = 100.5;
    p.DAmount = 100;
    p.Rate = 1;
    p.MRate = 1;
    return p;
}

} // namespace

TEST(OrderDialogRules, KindsMapBothWaysToSideAndType)
{
    const struct
    {
        PendingKind kind;
        bool sell;
        const char16_t *stype;
    } cases[] = {{PendingKind::SellEL, true, u"EL"},
                 {PendingKind::SellES, true, u"ES"},
                 {PendingKind::BuyEL, false, u"EL"},
                 {PendingKind::BuyES, false, u"ES"}};
    for (const auto &c : cases) {
        const QString stype = QString::fromUtf16(c.stype);
        EXPECT_EQ(KindIsSell(c.kind), c.sell) << int(c.kind);
        EXPECT_EQ(KindStype(c.kind), stype) << int(c.kind);
        EXPECT_EQ(KindOf(c.sell ? 0 : 1, stype), c.kind) << int(c.kind);
    }
    // Anything but "EL" is an entry stop, as the dialog's kind choice reads it.
    EXPECT_EQ(KindOf(1, u"MO"_s), PendingKind::BuyES);
    EXPECT_EQ(KindOf(0, u"el"_s), PendingKind::SellEL);
}

// A price picked on the chart: a limit on the side it is better for, which the
// kind's own entry bound accepts when the price is clear of the market.
TEST(OrderDialogRules, AnEntryPriceChoosesALimitOnItsSideOfTheMarket)
{
    const TProductItem p = product(2, 0.01, 30, 40); // bid 100, ask 100.5, 50 pips
    const struct
    {
        double entry;
        PendingKind kind;
        bool accepted;
    } cases[] = {{90, PendingKind::BuyEL, true},     {100, PendingKind::BuyEL, true},
                 {100.2, PendingKind::BuyEL, false}, {100.49, PendingKind::BuyEL, false},
                 {100.5, PendingKind::SellEL, true}, {100.51, PendingKind::SellEL, true},
                 {250, PendingKind::SellEL, true}};
    for (const auto &c : cases) {
        EXPECT_EQ(KindForEntry(p, c.entry), c.kind) << c.entry;
        EXPECT_EQ(Accepts(KindEntryBound(p, c.kind), c.entry, p.Digit), c.accepted) << c.entry;
    }
}

TEST(OrderDialogRules, NewOrderRecordTakesTheKindsSideAndType)
{
    TProductItem p = product(2, 0.01, 30, 40);
    TCustomerItem c;
    c.CustId = u"8001"_s;
    c.UnitSize = 100000;
    c.Leverage = 100;
    for (int k = 0; k < 4; ++k) {
        NewOrder order;
        order.pending = true;
        order.kind = PendingKind(k);
        order.qtySteps = 3;
        const PriceBound bound =
            PendingPriceBound(p, KindIsSell(order.kind), KindStype(order.kind) == u"ES"_s);
        order.entryPrice = bound.Price;
        TCustBillItem bill;
        ASSERT_TRUE(BuildNewOrder(p, c, order, bill).ok) << k;
        EXPECT_EQ(bill.itype, KindIsSell(order.kind) ? 0 : 1) << k;
        EXPECT_EQ(bill.stype, KindStype(order.kind)) << k;
        EXPECT_EQ(bill.Qty, 3);
        EXPECT_EQ(bill.State, TCustBillItem::PendingOrder);
    }
}

TEST(OrderDialogRules, MarketOffsetBoxesPerProduct)
{
    // The lower limit is pips x dUnit (the unit of the bound), also where dUnit
    // is not one unit of the last decimal: the default offset then passes.
    const struct
    {
        int digit;
        double unit;
        int stopPips, limitPips;
        double stopLower, limitLower;
        const char16_t *stopHint;
    } cases[] = {
        {2, 0.01, 300, 300, 3.0, 3.0, u"偏移当前价格 3.00"},
        {3, 0.001, 50, 80, 0.05, 0.08, u"偏移当前价格 0.050"},
        {5, 0.0001, 20, 30, 0.002, 0.003, u"偏移当前价格 0.00200"},
        {2, 0.01, 0, 10, 0, 0.1, u""},
    };
    for (const auto &c : cases) {
        const TProductItem p = product(c.digit, c.unit, c.stopPips, c.limitPips);
        const SpinLimits stop = MarketOffsetLimits(p, true);
        const SpinLimits limit = MarketOffsetLimits(p, false);
        EXPECT_DOUBLE_EQ(stop.lower, c.stopLower) << c.digit;
        EXPECT_DOUBLE_EQ(stop.upper, 20 * c.stopLower);
        EXPECT_DOUBLE_EQ(stop.value, c.stopLower);
        EXPECT_DOUBLE_EQ(stop.step, 1.0);
        EXPECT_DOUBLE_EQ(limit.lower, c.limitLower);
        EXPECT_DOUBLE_EQ(limit.upper, 20 * c.limitLower);
        EXPECT_DOUBLE_EQ(limit.step, 0.1);
        EXPECT_EQ(OffsetHint(p, true, u"偏移当前价格 "_s), QString::fromUtf16(c.stopHint));
    }
}

TEST(OrderDialogRules, TheDefaultOffsetsPassTheBoundWhereDUnitIsNotTheLastDecimal)
{
    // Five decimals, pips of 0.0001: 10^-Digit would give offsets ten times too small.
    TProductItem p = product(5, 0.0001, 20, 30);
    p.Bid = 1.10000;
    p.Ask = 1.10020;
    TCustomerItem c;
    c.UnitSize = 100000;
    c.Leverage = 100;
    for (const int side : {0, 1}) {
        NewOrder order;
        order.side = side;
        order.qtySteps = 1;
        order.stopOffset = MarketOffsetLimits(p, true).value;
        order.limitOffset = MarketOffsetLimits(p, false).value;
        TCustBillItem bill;
        EXPECT_TRUE(BuildNewOrder(p, c, order, bill).ok) << side;
    }
}

TEST(OrderDialogRules, SpinArrowsJumpToTheBoundFromZeroAndOneStep)
{
    const struct
    {
        double value;
        int steps;
        double lower, upper;
        double expected;
    } cases[] = {
        {0, 1, 1990.50, 0, 1990.50},        // from none: the bound
        {0, -1, 0, 1990.50, 1990.50},       // down from none: the bound too
        {0.02, -1, 0, 0, 1990.50},          // lands on one step
        {0.01, -1, 0, 0, 1990.50},          // lands on 0
        {1995.00, 1, 1990.50, 0, 1995.01},  // an ordinary step
        {1990.50, -1, 1990.50, 0, 1990.50}, // the arrows stop at the lower limit
        {1990.50, 1, 0, 1990.50, 1990.50},  // and at the upper one
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(SpinTarget(c.value, c.steps, 0.01, 1990.50, c.lower, c.upper, 2),
                         c.expected)
            << c.value << " " << c.steps;
}

TEST(OrderDialogRules, ReceiptShowsThePriceWithTheProductsDecimals)
{
    const QString text =
        ReceiptText(ReceiptFormat(), u"市价订单"_s, u"P000000007"_s, u"0.3"_s, 1.23456, 5);
    EXPECT_EQ(text,
              u"操作类型: 市价订单 \n单号: P000000007\n数量: 0.3\n提交价格:1.23456 (以系统确认为准)"
              "\n\n已成功提交,请等待系统反馈刷新,\n如系统未能自动刷新,请手工刷新."_s);
    EXPECT_TRUE(
        ReceiptText(ReceiptFormat(), u"t"_s, u"b"_s, u"1"_s, 1950.5, 2).contains(u":1950.50 "_s));
    // A "%s" inside a value stays as it is; an unknown "%x" is kept literally.
    EXPECT_EQ(ReceiptText(u"%s|%s|%d|%x|%f"_s, u"%s"_s, u"B"_s, u"7"_s, 2.5, 1),
              u"%s|B|7|%x|2.5"_s);
    // The stop, limit and profit lines go after the figures, before the notice.
    EXPECT_EQ(WithReceiptLines(u"a\nb\n\nnote"_s, {u"s"_s, u"l"_s}), u"a\nb\ns\nl\n\nnote"_s);
    EXPECT_EQ(WithReceiptLines(u"a"_s, {u"s"_s}), u"a\ns"_s);
    EXPECT_EQ(WithReceiptLines(u"a\n\nb"_s, {}), u"a\n\nb"_s);
}

TEST(OrderDialogRules, OffsetsAndLevelsTurnIntoEachOtherBySide)
{
    const struct
    {
        bool sell, stop;
        double offset, level;
    } cases[] = {
        {true, true, 2.5, 2002.5},   // a sell's stop above
        {true, false, 2.5, 1997.5},  // its limit below
        {false, true, 2.5, 1997.5},  // a buy's stop below
        {false, false, 2.5, 2002.5}, // its limit above
        {true, true, 0, 0},          // none stays none
        {false, false, 0.004, 2000}, // rounded to the product's decimals
    };
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(LevelFromOffset(2000, c.sell, c.stop, c.offset, 2), c.level)
            << c.sell << c.stop << " " << c.offset;
        if (c.level != 2000)
            EXPECT_DOUBLE_EQ(OffsetFromLevel(2000, c.sell, c.stop, c.level, 2), c.offset);
    }
    EXPECT_DOUBLE_EQ(OffsetFromLevel(2000, false, true, 0, 2), 0);
    // A level on the wrong side is no distance at all, never a negative one.
    EXPECT_DOUBLE_EQ(OffsetFromLevel(2000, false, true, 2003, 2), 0);
}
