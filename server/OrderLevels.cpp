#include "OrderLevels.h"

#include "net/ErrorIds.h"
#include "model/ProductPriceBounds.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"

#include <cmath>

namespace OrderLevels {

namespace {

// A small tolerance so that a price exactly on its bound passes.
constexpr double PriceEpsilon = 1e-9;

bool satisfies(const PriceBound &bound, double price)
{
    return bound.Comparison == PriceBound::GreaterEqual ? price >= bound.Price - PriceEpsilon
                                                        : price <= bound.Price + PriceEpsilon;
}

bool isPrice(double value)
{
    return std::isfinite(value) && value >= 0;
}

// 0 means none; any other level must keep to its bound.
bool keeps(const PriceBound &bound, double level)
{
    return level == 0 || (isPrice(level) && satisfies(bound, level));
}

quint16 verdict(bool ok)
{
    return ok ? ErrorIds::None : ErrorIds::InvalidOrder;
}

} // namespace

quint16 PriceFields(const TCustBillItem &order)
{
    return verdict(isPrice(order.Stop) && isPrice(order.Limit) && isPrice(order.Price) &&
                   isPrice(order.OpenPrice));
}

quint16 MarketLevels(const TProductItem &product, bool sell, double stop, double limit)
{
    return verdict(keeps(NewOrderStopLimitBound(product, sell, true), stop) &&
                   keeps(NewOrderStopLimitBound(product, sell, false), limit));
}

quint16 PendingLevels(const TProductItem &product, bool sell, bool entryStop, double open,
                      double stop, double limit)
{
    if (!isPrice(open) || open <= 0 ||
        !satisfies(PendingPriceBound(product, sell, entryStop), open))
        return ErrorIds::InvalidOrder;
    // Sell: stop above, limit below the entry price; buy the other way round.
    const double stopGap = product.StopPips * product.dUnit;
    const double limitGap = product.LimitPips * product.dUnit;
    const PriceBound stopBound = sell ? PriceBound{open + stopGap, PriceBound::GreaterEqual}
                                      : PriceBound{open - stopGap, PriceBound::LessEqual};
    const PriceBound limitBound = sell ? PriceBound{open - limitGap, PriceBound::LessEqual}
                                       : PriceBound{open + limitGap, PriceBound::GreaterEqual};
    return verdict(keeps(stopBound, stop) && keeps(limitBound, limit));
}

quint16 PositionLevels(const TProductItem &product, bool sell, double stop, double limit,
                       double currentStop, double currentLimit)
{
    const bool stopOk = stop == currentStop
                            ? isPrice(stop)
                            : keeps(PositionStopLimitBound(product, sell, true), stop);
    const bool limitOk = limit == currentLimit
                             ? isPrice(limit)
                             : keeps(PositionStopLimitBound(product, sell, false), limit);
    return verdict(stopOk && limitOk);
}

} // namespace OrderLevels
