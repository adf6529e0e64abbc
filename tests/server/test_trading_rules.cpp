// Trading rules with figures worked out by hand. XAUUSD: 2 decimals, spread
// 0.50, 100 oz a lot, commission -5 a lot; EURUSD: 4 decimals, spread 0.0003,
// 100000 a lot, commission -3 a lot. The account's lot factor is 0.1, so Qty 10
// is one lot; leverage 100; balance 100000.
#include "ServerFixture.h"
#include "model/UCustomers.h"
#include "net/ErrorIds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Sell = 0;
constexpr int Buy = 1;

bool pushed(const ServerFixture &f, int code)
{
    return std::any_of(f.pushes.begin(), f.pushes.end(),
                       [code](const auto &p) { return p.second == code; });
}

} // namespace

TEST(TradingRules, MarketBuyHoldsMarginAndFloatsWithTheQuote)
{
    ServerFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 10));
    ASSERT_TRUE(r.ok()) << r.errorId;
    const TCustBillItem &bill = *f.position(r.billId);
    EXPECT_EQ(bill.Amount, 100);
    EXPECT_DOUBLE_EQ(bill.OpenPrice, 1950.50); // the ask
    EXPECT_DOUBLE_EQ(bill.usedMrg, 1950.25);   // 100 / 100 x mid 1950.25
    EXPECT_DOUBLE_EQ(bill.Comm, -5.00);
    f.quote(u"XAUUSD"_s, 1960.00);
    EXPECT_DOUBLE_EQ(bill.ClosePrice, 1960.00);
    EXPECT_EQ(bill.pips, 950);
    EXPECT_DOUBLE_EQ(bill.MTMpl, 950.00); // 100 x (1960.00 - 1950.50)
    f.customer().Recalc();
    EXPECT_DOUBLE_EQ(f.customer().Equity, 100945.00);
    EXPECT_DOUBLE_EQ(f.customer().usblMrg, 98994.75);
    EXPECT_TRUE(pushed(f, 5105));
    EXPECT_TRUE(pushed(f, 301));
}

TEST(TradingRules, BuyLimitFillsWhenTheAskReachesIt)
{
    ServerFixture f;
    f.quote(u"EURUSD"_s, 1.0850);
    TCustBillItem o = f.order(u"EURUSD"_s, Buy, u"EL"_s, 10);
    o.OpenPrice = 1.0800;
    const TradeResult r = f.engine->openBill(u"8100"_s, o);
    ASSERT_TRUE(r.ok()) << r.errorId;
    EXPECT_EQ(f.engine->pending().Count(), 1);
    f.quote(u"EURUSD"_s, 1.0810); // ask 1.0813: not yet
    EXPECT_EQ(f.engine->pending().Count(), 1);
    f.quote(u"EURUSD"_s, 1.0796); // ask 1.0799
    EXPECT_EQ(f.engine->pending().Count(), 0);
    const TCustBillItem *filled = f.position(r.billId);
    ASSERT_NE(filled, nullptr);
    EXPECT_DOUBLE_EQ(filled->OpenPrice, 1.0799);
    EXPECT_EQ(filled->State, 1);
    EXPECT_EQ(filled->Amount, 100000);
}

TEST(TradingRules, StopLossAndTakeProfitCloseAtTheMarket)
{
    ServerFixture f;
    f.quote(u"EURUSD"_s, 1.0850);
    TCustBillItem o = f.order(u"EURUSD"_s, Buy, u"MO"_s, 10);
    o.Stop = 1.0800;
    const TradeResult stop = f.engine->openBill(u"8100"_s, o);
    ASSERT_TRUE(stop.ok()) << stop.errorId;
    f.quote(u"EURUSD"_s, 1.0790);
    EXPECT_EQ(f.position(stop.billId), nullptr);
    // 100000 x (1.0790 - 1.0853) - 3
    EXPECT_DOUBLE_EQ(f.customer().Balance, 100000 - 630 - 3);
    EXPECT_TRUE(pushed(f, 5108));

    f.quote(u"XAUUSD"_s, 1950.00);
    TCustBillItem s = f.order(u"XAUUSD"_s, Sell, u"MO"_s, 10);
    s.Limit = 1940.00;
    const TradeResult limit = f.engine->openBill(u"8100"_s, s);
    ASSERT_TRUE(limit.ok()) << limit.errorId;
    f.quote(u"XAUUSD"_s, 1941.00); // ask 1941.50: not yet
    ASSERT_NE(f.position(limit.billId), nullptr);
    f.quote(u"XAUUSD"_s, 1939.00); // ask 1939.50
    EXPECT_EQ(f.position(limit.billId), nullptr);
    // 100 x (1950.00 - 1939.50) - 5
    EXPECT_DOUBLE_EQ(f.customer().Balance, 99367.00 + 1050.00 - 5.00);
}

TEST(TradingRules, PartialCloseBooksItsShare)
{
    ServerFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 10));
    ASSERT_TRUE(r.ok());
    f.quote(u"XAUUSD"_s, 1955.00);
    TCustBillItem close;
    close.RefBillId = r.billId;
    close.Qty = 4;
    ASSERT_TRUE(f.engine->closeBill(u"8100"_s, close).ok());
    // 40 x 4.50 = 180.00 and 0.4 of the commission, -2.00
    EXPECT_DOUBLE_EQ(f.customer().Balance, 100178.00);
    const TCustBillItem &rest = *f.position(r.billId);
    EXPECT_EQ(rest.CloseQty, 4);
    EXPECT_EQ(rest.CloseAmount, 40);
    EXPECT_DOUBLE_EQ(rest.Comm, -3.00);
    EXPECT_DOUBLE_EQ(rest.usedMrg, 1170.15); // 0.6 x 1950.25
    EXPECT_DOUBLE_EQ(rest.MTMpl, 270.00);    // 60 x 4.50
}

TEST(TradingRules, StopOutClosesBelowTheForceSellLevel)
{
    ServerFixture f;
    ASSERT_TRUE(f.book->book(f.customer(), u"WH"_s, -99000, {}, u"test"_s));
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult r = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 4));
    ASSERT_TRUE(r.ok());
    EXPECT_DOUBLE_EQ(f.position(r.billId)->usedMrg, 780.10);
    f.quote(u"XAUUSD"_s, 1940.00); // equity 1000 - 2 - 420 = 578: risk 74.09 %
    ASSERT_NE(f.position(r.billId), nullptr);
    EXPECT_DOUBLE_EQ(f.customer().RiskRatio(), 74.09);
    f.quote(u"XAUUSD"_s, 1938.00); // equity 498: risk 63.84 % < 70
    EXPECT_EQ(f.position(r.billId), nullptr);
    EXPECT_DOUBLE_EQ(f.customer().Balance, 498.00);
    EXPECT_TRUE(pushed(f, 6514)); // the stop-out mail
}

// Only the account below the level loses a position, and its worst one first even
// when it is not its first; another holder of the symbol keeps everything.
TEST(TradingRules, StopOutClosesTheWorstPositionOfTheAccountBelowTheLevel)
{
    ServerFixture f;
    QString error;
    ASSERT_TRUE(f.book->createPractice(u"8200"_s, u"Rich"_s, error));
    ASSERT_TRUE(f.book->book(f.customer(), u"WH"_s, -99000, {}, u"test"_s));
    f.quote(u"XAUUSD"_s, 1950.00);
    const TradeResult small = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 1));
    const TradeResult big = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 4));
    TCustBillItem other = f.order(u"XAUUSD"_s, Buy, u"MO"_s, 10);
    other.CustId = u"8200"_s;
    const TradeResult rich = f.engine->openBill(u"8200"_s, other);
    ASSERT_TRUE(small.ok() && big.ok() && rich.ok());
    f.pushes.clear();
    // Equity 1000 - 2.50 - 525 = 472.50 on 975 of margin: below 70 %. Without the
    // 40 oz position (-420, commission -2) the balance is 578 and the risk far above.
    f.quote(u"XAUUSD"_s, 1940.00);
    EXPECT_EQ(f.position(big.billId), nullptr);
    ASSERT_NE(f.position(small.billId), nullptr);
    ASSERT_NE(f.position(rich.billId), nullptr);
    EXPECT_DOUBLE_EQ(f.customer().Balance, 578.00);
    EXPECT_GT(f.customer().RiskRatio(), 70);
    EXPECT_EQ(f.customer().OpenTrades, 1);
    const auto mailTo = [&f](const QString &custId) {
        return std::count(f.pushes.begin(), f.pushes.end(), QPair<QString, int>{custId, 6514});
    };
    EXPECT_EQ(mailTo(u"8100"_s), 1);
    EXPECT_EQ(mailTo(u"8200"_s), 0);
    EXPECT_EQ(f.book->customer(u"8200"_s)->OpenTrades, 1);
}

TEST(TradingRules, RolloverChargesOneDayOfPremiumPerLot)
{
    ServerFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    f.quote(u"EURUSD"_s, 1.0850);
    const TradeResult gold = f.engine->openBill(u"8100"_s, f.order(u"XAUUSD"_s, Buy, u"MO"_s, 10));
    const TradeResult euro = f.engine->openBill(u"8100"_s, f.order(u"EURUSD"_s, Sell, u"MO"_s, 5));
    ASSERT_TRUE(gold.ok() && euro.ok());
    f.engine->rollover();
    EXPECT_DOUBLE_EQ(f.position(gold.billId)->Prms, -4.50); // 1 lot x -4.50
    EXPECT_DOUBLE_EQ(f.position(euro.billId)->Prms, -0.30); // 0.5 lot x -0.60
    f.customer().Recalc();
    EXPECT_DOUBLE_EQ(f.customer().Prms, -4.80);
}

TEST(TradingRules, RefusalsCarryTheirErrorIds)
{
    ServerFixture f;
    f.quote(u"XAUUSD"_s, 1950.00);
    struct Case
    {
        const char *what;
        TCustBillItem order;
        quint16 error;
    };
    const auto gold = [&f](int side, const char *kind, int qty) {
        return f.order(u"XAUUSD"_s, side, QString::fromLatin1(kind), qty);
    };
    QList<Case> cases = {
        {"margin", gold(Buy, "MO", 1000), ErrorIds::NoMargin},
        {"no quantity", gold(Buy, "MO", 0), ErrorIds::InvalidQuantity},
        {"over the limit", gold(Buy, "MO", 1001), ErrorIds::LimitExceeded},
        {"unknown product", f.order(u"SILVER"_s, Buy, u"MO"_s, 1), ErrorIds::InvalidProduct},
        {"unknown kind", gold(Buy, "XX", 1), ErrorIds::UnknownTradeType},
        {"unknown side", gold(2, "MO", 1), ErrorIds::UnknownTradeType},
    };
    Case stale{"stale price", gold(Buy, "MO", 1), ErrorIds::PriceChanged};
    stale.order.Price = 1947.00; // 3.50 from the ask; 2.00 allowed
    Case nearStop{"stop too near", gold(Buy, "MO", 1), ErrorIds::InvalidOrder};
    nearStop.order.Stop = 1948.00; // must be <= 1950.50 - 3.00
    Case nearEntry{"limit entry too near", gold(Buy, "EL", 1), ErrorIds::InvalidOrder};
    nearEntry.order.OpenPrice = 1949.00; // must be <= 1950.50 - 2.00
    Case other{"another account", gold(Buy, "MO", 1), ErrorIds::InvalidAccount};
    other.order.CustId = u"8200"_s;
    cases << stale << nearStop << nearEntry << other;
    for (const Case &c : cases) {
        const TradeResult r = f.engine->openBill(u"8100"_s, c.order);
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_EQ(r.errorId, c.error) << c.what;
    }
    EXPECT_EQ(f.engine->positions().Count(), 0);
    TCustBillItem unknown;
    unknown.BillId = u"P999"_s;
    EXPECT_EQ(f.engine->closeBill(u"8100"_s, unknown).errorId, ErrorIds::OrderClosed);
    EXPECT_EQ(f.engine->cancelBill(u"8100"_s, unknown).errorId, ErrorIds::OrderGone);
    EXPECT_EQ(f.engine->closeBill(u"8100"_s, TCustBillItem()).errorId, ErrorIds::OrderIdEmpty);
    // An order at the exact edge of the allowed price passes.
    TCustBillItem edge = gold(Buy, "MO", 1);
    edge.Price = 1948.50;
    EXPECT_TRUE(f.engine->openBill(u"8100"_s, edge).ok());
}

TEST(TradingRules, StopCrossedWithinOneBatchStillCloses)
{
    ServerFixture f;
    f.quote(u"EURUSD"_s, 1.0850);
    TCustBillItem o = f.order(u"EURUSD"_s, Buy, u"MO"_s, 10);
    o.Stop = 1.0800;
    const TradeResult r = f.engine->openBill(u"8100"_s, o);
    ASSERT_TRUE(r.ok());
    // The market dips through the stop and comes back inside one batch.
    QList<TTickData> batch(2);
    for (int i = 0; i < 2; ++i) {
        batch[i].setSymbol(u"EURUSD"_s);
        batch[i].Bid = i == 0 ? 1.0790 : 1.0850;
        batch[i].Ask = batch[i].Bid + 0.0003;
        f.market.products().UpdateTick(batch[i]);
    }
    f.engine->applyQuotes(batch);
    EXPECT_EQ(f.position(r.billId), nullptr);
    // Closed at the market when the batch is handled: 100000 x (1.0850 - 1.0853) - 3
    EXPECT_DOUBLE_EQ(f.customer().Balance, 100000 - 30 - 3);
}
