#pragma once

#include <QByteArray>
#include <QtGlobal>

class TProductItem;

// Bar history for the chart data port. The path is fixed by the random source's
// start value, the symbol, the period and the newest bar's start, so the same
// request inside one bar gives the same shape; its level is scaled so that the
// newest bar closes at the current bid.
namespace ChartHistory {

constexpr qsizetype MaxBars = 1489;
constexpr qsizetype BarRecordSize = 44;

bool IsKnownPeriod(int period);
// The bar records (oldest first) of product for period, the newest bar being
// the one that now (server seconds) falls into. At most MaxBars, none older
// than five years.
QByteArray BuildBars(const TProductItem &product, int period, quint32 now, quint64 randomStart,
                     double volatility);

} // namespace ChartHistory
