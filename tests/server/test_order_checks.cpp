#include "OrderChecks.h"
#include "model/ProductPriceBounds.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Gold at 1900.00 / 1900.50; stops and limits at least 100 points (1.00) away.
TProductItem gold()
{
    TProductItem p;
    p.Symbol = u"XAUUSD"_s;
    p.State = 1;
    p.CanTrade = 1;
    p.Bid = 1900;
    p.Ask = 1900.5;
    p.dUnit = 0.01;
    p.Pips = 50;
    p.StopPips = 100;
    p.LimitPips = 100;
    return p;
}

} // namespace

TEST(OrderChecks, NewOrderRefusalsInTheirOrder)
{
    const TProductItem p = gold();
    TProductItem closed = p;
    closed.State = 0;
    TProductItem noQuote = p;
    noQuote.Bid = 0;
    const auto order = [](qint32 itype, qint32 qty, double price = 0, double open = 0) {
        TCustBillItem o;
        o.itype = itype;
        o.Qty = qty;
        o.Price = price;
        o.OpenPrice = open;
        o.stype = u"EL"_s;
        return o;
    };
    struct Case
    {
        const TProductItem *product;
        bool tradable;
        bool market;
        TCustBillItem order;
        quint16 want;
    };
    const Case cases[] = {
        {nullptr, true, true, order(1, 1), ErrorIds::InvalidProduct},
        {&closed, true, true, order(1, 1), ErrorIds::InvalidProduct},
        {&p, false, true, order(1, 1), ErrorIds::InvalidProduct},
        {&noQuote, true, true, order(1, 1), ErrorIds::TradeImpossible},
        {&p, true, true, order(7, 1), ErrorIds::UnknownTradeType},
        {&p, true, true, order(1, 0), ErrorIds::InvalidQuantity},
        {&p, true, true, order(1, OrderChecks::MaxQty + 1), ErrorIds::LimitExceeded},
        {&p, true, true, order(1, 1, 1900.5), ErrorIds::None},
        {&p, true, true, order(1, 1, 1905), ErrorIds::PriceChanged}, // 450 points off
        {&p, true, false, order(1, 1, 0, 0), ErrorIds::InvalidOrder}, // no entry price
    };
    for (const Case &c : cases)
        EXPECT_EQ(OrderChecks::NewOrder(c.order, c.product, c.tradable, c.market), c.want)
            << int(&c - cases);
}
