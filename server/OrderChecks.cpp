#include "OrderChecks.h"

#include "OrderLevels.h"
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
    if (const quint16 error = OrderLevels::PriceFields(order))
        return error;
    const bool sell = order.itype == TCustBillItem::Sell;
    if (market) {
        const double quote = QuotePrice(*p, sell);
        if (order.Price > 0 &&
            std::abs(order.Price - quote) > MaxDeviationPips(*p) * p->dUnit + PriceEpsilon)
            return ErrorIds::PriceChanged;
        return OrderLevels::MarketLevels(*p, sell, order.Stop, order.Limit);
    }
    return OrderLevels::PendingLevels(*p, sell, order.stype == "ES"_L1, order.OpenPrice,
                                      order.Stop, order.Limit);
}

} // namespace OrderChecks
