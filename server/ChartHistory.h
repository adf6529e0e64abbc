#pragma once

#include <QByteArray>
#include <QtGlobal>

class ChartPath;
class LiveBars;
class TProductItem;

// Bar history for the chart data port. Before the server's first quote of a
// symbol the bars come from its ChartPath; from then on from the minutes of its
// own quotes (LiveBars), so a bar once served never changes. Minutes without
// quotes (the server was down) have no bars.
namespace ChartHistory {

constexpr qsizetype MaxBars = 1489;
constexpr qsizetype BarRecordSize = 44;

bool IsKnownPeriod(int period);
// The bar records (oldest first) of product for period, the newest bar being
// the one that now (server seconds) falls into. At most MaxBars, none older
// than five years.
QByteArray BuildBars(const TProductItem &product, int period, quint32 now, const ChartPath &path,
                     const LiveBars &live);

} // namespace ChartHistory
