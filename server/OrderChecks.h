#pragma once

#include <QtGlobal>

class TCustBillItem;
class TProductItem;
struct PriceBound;

// The practice server's checks of an order against the market, as pure
// functions: the same inputs always give the same refusal (an ErrorIds value,
// ErrorIds::None when the order may go ahead).
namespace OrderChecks {

// A small tolerance so that a price exactly on its bound passes.
constexpr double PriceEpsilon = 1e-9;
// The largest quantity one order may ask for.
constexpr qint32 MaxQty = 1000;

bool Satisfies(const PriceBound &bound, double price);
// How far, in points, a market order's price may be from the market.
int MaxDeviationPips(const TProductItem &product);
// A new market (market true) or pending order for product (null when unknown);
// tradable: the customer's company may trade it. Its levels are checked by
// OrderLevels.
quint16 NewOrder(const TCustBillItem &order, const TProductItem *product, bool tradable,
                 bool market);

} // namespace OrderChecks
