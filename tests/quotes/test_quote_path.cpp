// One frame of quotes through the store to the products, the open positions, the
// pending orders, the summaries and the account figures, checked against values
// worked out by hand.
#include "../model/ModelFixtures.h"
#include "model/TCustBillSumms.h"
#include "model/UCustomers.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Position
{
    BillSpec bill;
    double usedMrg, comm, prms;
};

} // namespace

TEST(QuotePath, FrameUpdatesEveryObserverInOrder)
{
    TProducts products;
    addProduct(products, u"EURUSD"_s, 1, 4, 0.0001);
    addProduct(products, u"USDJPY"_s, 2, 2, 0.01);
    TCustBills positions(TCustBills::OpenPositions);
    TCustBills pending(TCustBills::PendingOrders);
    positions.Products = pending.Products = &products;
    const Position open[] = {
        {{u"P1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.2000, 100000}, 1000, -10, -5},
        {{u"P2"_s, u"EURUSD"_s, TCustBillItem::Sell, 1.2100, 50000}, 500, 0, 0},
        {{u"P3"_s, u"USDJPY"_s, TCustBillItem::Buy, 150.00, 100000, 0, 1, u"C1"_s, 0.01},
         1000,
         0,
         0},
        {{u"P4"_s, u"USDJPY"_s, TCustBillItem::Sell, 151.00, 100000, 0, 1, u"SUB"_s, 0.01},
         900,
         0,
         0},
    };
    for (const Position &p : open) {
        TCustBillItem *b = addBill(positions, p.bill);
        b->usedMrg = p.usedMrg;
        b->Comm = p.comm;
        b->Prms = p.prms;
    }
    addBill(pending, {u"O1"_s, u"EURUSD"_s, TCustBillItem::Buy, 1.19, 100000, 0, 2});
    addBill(pending, {u"O2"_s, u"USDJPY"_s, TCustBillItem::Sell, 149, 100000, 0, 2});
    TCustBillSumms summs;
    summs.Positions = &positions;
    summs.Products = &products;
    summs.Rebuild();
    TCustomerItem customer;
    customer.CustId = u"C1"_s;
    customer.Balance = 10000;
    customer.SetBillLists(&positions, &pending);

    TTickContainer store;
    store.AddSymbol(u"EURUSD"_s, u"EUR/USD"_s, 0.0001, 2);
    store.AddSymbol(u"USDJPY"_s, u"USD/JPY"_s, 0.01, 3);
    // The main window's observer comes last: everything before it is up to date.
    QStringList mainWindow;
    TTickUpdateObserver window;
    window.OnTick = [&](TTickUpdateObserver *, const TTickData &tick) {
        const TCustBillSumm *buys = summs.FindSumm(tick.symbolText(), TCustBillItem::Buy);
        mainWindow << u"%1 recalc=%2 summary=%3"_s.arg(tick.symbolText())
                          .arg(customer.RecalcIfChanged())
                          .arg(buys ? buys->SumMTMpl : -1, 0, 'f', 2);
    };
    for (TTickObserver *observer :
         std::initializer_list<TTickObserver *>{&products, &positions, &pending, &summs, &window})
        store.AddObserver(observer);
    store.SetActive(true);

    QByteArray frame;
    frame += makeTick(u"EURUSD"_s, 1.2050300, 1.20521).encoded();
    frame += makeTick(u"XAGUSD"_s, 24.1, 24.2).encoded(); // not a product: dropped
    frame += makeTick(u"USDJPY"_s, 150.123, 150.157).encoded();
    frame += makeTick(u"EURUSD"_s, 1.20503004, 1.2060).encoded(); // same bid: not passed on
    store.ProcessFrame(frame);

    // Products: prices at Digit decimals; JPY converts at 1 / 150.16 = 0.0067.
    const TProductItem &eur = *products.at(0);
    const TProductItem &jpy = *products.at(1);
    EXPECT_DOUBLE_EQ(eur.Bid, 1.2050);
    EXPECT_DOUBLE_EQ(eur.Ask, 1.2052);
    EXPECT_DOUBLE_EQ(eur.Rate, 1);
    EXPECT_DOUBLE_EQ(eur.MRate, 1.2051);
    EXPECT_DOUBLE_EQ(jpy.Bid, 150.12);
    EXPECT_DOUBLE_EQ(jpy.Ask, 150.16);
    EXPECT_DOUBLE_EQ(jpy.Rate, 0.0067);
    EXPECT_DOUBLE_EQ(jpy.MRate, 1);

    // Positions: ClosePrice, pips, floating profit in dollars.
    const struct
    {
        double close;
        qint32 pips;
        double mtmpl;
    } want[] = {{1.2050, 50, 500}, {1.2052, 48, 240}, {150.12, 12, 80.4}, {150.16, 84, 562.8}};
    for (qsizetype i = 0; i < positions.Count(); ++i) {
        SCOPED_TRACE(positions.at(i)->BillId.toStdString());
        EXPECT_DOUBLE_EQ(positions.at(i)->ClosePrice, want[i].close);
        EXPECT_EQ(positions.at(i)->pips, want[i].pips);
        EXPECT_NEAR(positions.at(i)->MTMpl, want[i].mtmpl, 1e-6);
    }
    // Pending orders: the price each would open at.
    EXPECT_DOUBLE_EQ(pending.at(0)->ClosePrice, 1.2052);
    EXPECT_DOUBLE_EQ(pending.at(1)->ClosePrice, 150.12);

    // Summaries per symbol and side.
    const TCustBillSumm *eurSell = summs.FindSumm(u"EURUSD"_s, TCustBillItem::Sell);
    const TCustBillSumm *jpySell = summs.FindSumm(u"USDJPY"_s, TCustBillItem::Sell);
    ASSERT_EQ(summs.Count(), 4);
    EXPECT_NEAR(eurSell->SumMTMpl, 240, 1e-6);
    EXPECT_DOUBLE_EQ(eurSell->CurPrice, 1.2052);
    EXPECT_EQ(eurSell->TotalAmount, 50000);
    EXPECT_NEAR(jpySell->SumMTMpl, 562.8, 1e-6);

    // The account of C1 (P4 belongs to another customer): margin 2500, floating
    // 820.40, charges -15: equity 10805.40, 23.14 % used, risk ratio 432.22.
    EXPECT_EQ(mainWindow, (QStringList{u"EURUSD recalc=1 summary=500.00"_s,
                                       u"USDJPY recalc=1 summary=80.40"_s}));
    EXPECT_NEAR(customer.MTMpl, 820.4, 1e-6);
    EXPECT_NEAR(customer.Netpl, 805.4, 1e-6);
    EXPECT_NEAR(customer.Equity, 10805.4, 1e-6);
    EXPECT_NEAR(customer.usblMrg, 8305.4, 1e-6);
    EXPECT_DOUBLE_EQ(customer.usedMrg, 2500);
    EXPECT_DOUBLE_EQ(customer.usedMrgScale, 23.14);
    EXPECT_DOUBLE_EQ(customer.usblMrgScale, 76.86);
    EXPECT_DOUBLE_EQ(customer.RiskRatio(), 432.22);
    EXPECT_EQ(customer.OpenTrades, 3);
    EXPECT_EQ(customer.Amount, 250000);

    TTickData last;
    ASSERT_TRUE(store.GetLastTick(u"EURUSD"_s, last));
    EXPECT_EQ(last.Ask, 1.20521); // the repeated quote was not stored
    EXPECT_FALSE(store.FindSymbol(u"XAGUSD"_s));
}
