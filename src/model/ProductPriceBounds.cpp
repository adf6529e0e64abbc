#include "model/ProductPriceBounds.h"

#include "model/UProducts.h"

using namespace Qt::StringLiterals;

QString PriceBound::compareText() const
{
    return Comparison == GreaterEqual ? u">= "_s : u"<= "_s;
}

double QuotePrice(const TProductItem &product, bool bid)
{
    return bid ? product.Bid : product.Ask;
}

namespace {

PriceBound above(double price, qint32 pips, double unit)
{
    return {price + pips * unit, PriceBound::GreaterEqual};
}

PriceBound below(double price, qint32 pips, double unit)
{
    return {price - pips * unit, PriceBound::LessEqual};
}

} // namespace

PriceBound PendingPriceBound(const TProductItem &p, bool sell, bool entryStop)
{
    if (sell)
        return entryStop ? below(p.Bid, p.HangPips, p.dUnit) : above(p.Bid, p.HangPips, p.dUnit);
    return entryStop ? above(p.Ask, p.HangPips, p.dUnit) : below(p.Ask, p.HangPips, p.dUnit);
}

PriceBound NewOrderStopLimitBound(const TProductItem &p, bool sell, bool stop)
{
    if (sell)
        return stop ? above(p.Bid, p.StopPips, p.dUnit) : below(p.Bid, p.LimitPips, p.dUnit);
    return stop ? below(p.Ask, p.StopPips, p.dUnit) : above(p.Ask, p.LimitPips, p.dUnit);
}

PriceBound PositionStopLimitBound(const TProductItem &p, bool sell, bool stop)
{
    if (sell)
        return stop ? above(p.Ask, p.StopPips, p.dUnit) : below(p.Ask, p.LimitPips, p.dUnit);
    return stop ? below(p.Bid, p.StopPips, p.dUnit) : above(p.Bid, p.LimitPips, p.dUnit);
}
