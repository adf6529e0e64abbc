#pragma once

#include "charts/UChartData.h"

#include <QList>
#include <QString>

struct CommandContext;
class TProductItem;

// The periods qvxcli names: M1|M5|M15|M30|H1|H4|D1|W1|MN; their minutes, 0 for
// another name (case ignored).
int PeriodMinutes(const QString &name);

// The bars of product and period from the chart data server, oldest first. Returns
// 0, or the exit code once the failure was printed (no answer in time).
int FetchChartBars(CommandContext &c, const TProductItem &product, int period,
                   QList<TChartData> &bars);
