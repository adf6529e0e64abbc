// The server's own check of an order's price fields, whatever the client sent.
// XAUUSD here: bid 2000.00, ask 2000.50, StopPips 30, LimitPips 40, HangPips 50.
#include "net/ErrorIds.h"
#include "OrderLevels.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

TProductItem gold()
{
    TProductItem p;
    p.Symbol = u"XAUUSD"_s;
    p.Digit = 2;
    p.dUnit = 0.01;
    p.Bid = 2000.00;
    p.Ask = 2000.50;
    p.StopPips = 30;
    p.LimitPips = 40;
    p.HangPips = 50;
    return p;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr bool Sell = true;
constexpr bool Buy = false;

} // namespace

TEST(OrderLevels, MarketOrderLevelsAgainstTheQuote)
{
    struct Case
    {
        bool sell;
        double stop, limit;
        bool ok;
    };
    const Case cases[] = {
        {Buy, 0, 0, true},
        {Buy, 2000.20, 2000.90, true}, // exactly on both bounds (ask -/+ points)
        {Buy, 2000.21, 0, false},      // stop too close
        {Buy, 2001.00, 0, false},      // stop above the market
        {Buy, 0, 1999.00, false},      // limit below the market
        {Sell, 2001.00, 1999.00, true},
        {Sell, 1999.00, 0, false}, // a sell's stop below the market
        {Sell, 0, 2001.00, false},
        {Buy, NaN, 0, false},
        {Buy, 0, Inf, false},
        {Sell, Inf, 0, false},
        {Buy, -5, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OrderLevels::MarketLevels(gold(), c.sell, c.stop, c.limit) == ErrorIds::None,
                  c.ok)
            << c.sell << ' ' << c.stop << ' ' << c.limit;
}

TEST(OrderLevels, PendingOrderLevelsAgainstTheEntryPrice)
{
    struct Case
    {
        bool sell, entryStop;
        double open, stop, limit;
        bool ok;
    };
    const Case cases[] = {
        {Buy, false, 1999.00, 1998.70, 1999.40, true}, // BuyEL: stop 30 below, limit 40 above
        {Buy, false, 1999.00, 1998.71, 0, false},
        {Buy, false, 1999.00, 1999.50, 0, false},      // stop above a buy's entry
        {Buy, false, 1999.00, 0, 1998.00, false},      // limit below it
        {Buy, false, 2000.10, 0, 0, false},            // entry too near the ask
        {Sell, true, 1999.00, 1999.30, 1998.60, true}, // SellES
        {Sell, true, 1999.00, 1998.00, 0, false},
        {Sell, true, 0, 0, 0, false},
        {Sell, true, NaN, 0, 0, false},
        {Buy, true, 2001.00, NaN, 0, false},
        {Buy, true, 2001.00, 0, -1, false},
        {Buy, true, Inf, 0, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OrderLevels::PendingLevels(gold(), c.sell, c.entryStop, c.open, c.stop,
                                             c.limit) == ErrorIds::None,
                  c.ok)
            << c.sell << ' ' << c.open << ' ' << c.stop << ' ' << c.limit;
}

TEST(OrderLevels, PositionChangesAndRawPriceFields)
{
    // A buy position: bounds from the bid. An unchanged level is not tested again.
    EXPECT_EQ(OrderLevels::PositionLevels(gold(), Buy, 1999.70, 2000.40, 0, 0), ErrorIds::None);
    EXPECT_NE(OrderLevels::PositionLevels(gold(), Buy, 2001.00, 0, 0, 0), ErrorIds::None);
    EXPECT_EQ(OrderLevels::PositionLevels(gold(), Buy, 1999.99, 0, 1999.99, 0), ErrorIds::None);
    EXPECT_NE(OrderLevels::PositionLevels(gold(), Buy, NaN, 0, NaN, 0), ErrorIds::None);
    EXPECT_NE(OrderLevels::PositionLevels(gold(), Sell, 0, -3, 0, 0), ErrorIds::None);

    TCustBillItem order;
    EXPECT_EQ(OrderLevels::PriceFields(order), ErrorIds::None);
    for (double TCustBillItem::*field : {&TCustBillItem::Stop, &TCustBillItem::Limit,
                                         &TCustBillItem::Price, &TCustBillItem::OpenPrice}) {
        for (const double bad : {NaN, Inf, -Inf, -0.01}) {
            TCustBillItem raw;
            raw.*field = bad;
            EXPECT_EQ(OrderLevels::PriceFields(raw), ErrorIds::InvalidOrder) << bad;
        }
    }
}
