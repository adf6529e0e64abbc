#pragma once

#include <QString>

class TProductItem;

// The price limit an order dialog checks a price against, and which way.
struct PriceBound
{
    enum Compare
    {
        GreaterEqual, // the price must be >= Price
        LessEqual,    // the price must be <= Price
    };
    double Price = 0;
    Compare Comparison = GreaterEqual;

    // ">= " or "<= ", as shown in front of the bound.
    QString compareText() const;
};

// Bid when bid is true, else Ask.
double QuotePrice(const TProductItem &product, bool bid);
// The nearest allowed price of a pending order (HangPips from the market).
PriceBound PendingPriceBound(const TProductItem &product, bool sell, bool entryStop);
// The nearest allowed stop (stop = true) or limit of a new order.
PriceBound NewOrderStopLimitBound(const TProductItem &product, bool sell, bool stop);
// The nearest allowed stop (stop = true) or limit of an open position.
PriceBound PositionStopLimitBound(const TProductItem &product, bool sell, bool stop);
