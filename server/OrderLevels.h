#pragma once

#include <QtGlobal>

class TCustBillItem;
class TProductItem;

// The price fields of an order as the server accepts them: every price finite and
// not negative (0 = none), a stop on the losing and a limit on the winning side,
// each at least its number of points away. Each check gives ErrorIds::None or
// ErrorIds::InvalidOrder; pure functions, so no client can store a level that is
// not one.
namespace OrderLevels {

// Stop, Limit, Price and OpenPrice of order: finite and >= 0.
quint16 PriceFields(const TCustBillItem &order);
// Stop and limit of a new market order against the live quote.
quint16 MarketLevels(const TProductItem &product, bool sell, double stop, double limit);
// The entry price (> 0, HangPips from the market) and the stop and limit of a
// pending order, the levels measured from the entry price.
quint16 PendingLevels(const TProductItem &product, bool sell, bool entryStop, double open,
                      double stop, double limit);
// New stop and limit of an open position against the live quote; a level equal to
// the current one is not tested again (the market may have moved past it).
quint16 PositionLevels(const TProductItem &product, bool sell, double stop, double limit,
                       double currentStop, double currentLimit);

} // namespace OrderLevels
