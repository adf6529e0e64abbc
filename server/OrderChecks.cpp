#include "OrderChecks.h"

#include "model/ProductPriceBounds.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace OrderChecks {

bool Satisfies(const PriceBound &bound, double price)
{
    return bound.Comparison == PriceBound::GreaterEqual ? price >= bound.Price - PriceEpsilon
                                                        : price <= bound.Price + PriceEpsilon;
}

int MaxDeviationPips(const TProductItem &product)
{
    return std::max(20, 4 * product.Pips);
}

quint16 StopLimit(const TProductItem &product, bool sell, double open, double stop, double limit)
{
    const double stopGap = product.StopPips * product.dUnit;
    const double limitGap = product.LimitPips * product.dUnit;
    if (stop < 0 || limit < 0)
        return ErrorIds::InvalidOrder;
    if (stop > 0 &&
        (sell ? stop < open + stopGap - PriceEpsilon : stop > open - stopGap + PriceEpsilon))
        return ErrorIds::InvalidOrder;
    if (limit > 0 &&
        (sell ? limit > open - limitGap + PriceEpsilon : limit < open + limitGap - PriceEpsilon))
        return ErrorIds::InvalidOrder;
    return ErrorIds::None;
}

quint16 NewOrder(const TCustBillItem &order, const TProductItem *p, bool tradable, bool market)
{
    if (!p || p->State != 1 || p->CanTrade != 1 || !tradable)
        return ErrorIds::InvalidProduct;
    if (p->Bid <= 0 || p->Ask <= 0)
        return ErrorIds::TradeImpossible;
    if (order.itype != TCustBillItem::Sell && order.itype != TCustBillItem::Buy)
        return ErrorIds::UnknownTradeType;
    if (order.Qty <= 0)
        return ErrorIds::InvalidQuantity;
    if (order.Qty > MaxQty)
        return ErrorIds::LimitExceeded;
    const bool sell = order.itype == TCustBillItem::Sell;
    if (market) {
        const double quote = QuotePrice(*p, sell);
        if (order.Price > 0 &&
            std::abs(order.Price - quote) > MaxDeviationPips(*p) * p->dUnit + PriceEpsilon)
            return ErrorIds::PriceChanged;
        if ((order.Stop > 0 && !Satisfies(NewOrderStopLimitBound(*p, sell, true), order.Stop)) ||
            (order.Limit > 0 && !Satisfies(NewOrderStopLimitBound(*p, sell, false), order.Limit)))
            return ErrorIds::InvalidOrder;
        return ErrorIds::None;
    }
    const double open = order.OpenPrice;
    if (open <= 0 || !Satisfies(PendingPriceBound(*p, sell, order.stype == "ES"_L1), open))
        return ErrorIds::InvalidOrder;
    return StopLimit(*p, sell, open, order.Stop, order.Limit);
}

} // namespace OrderChecks
