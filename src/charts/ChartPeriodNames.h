#pragma once

#include "charts/ChartTypes.h"

#include <QString>

// Names of chart periods: tab captions by minutes, the chart period index and its
// caption.
namespace ChartPeriodNames {

// "M1", "M5", "M10", "M15", "M30", "H1", "H2", "H4", "D1", "W1", "MN"; empty for any
// other period.
QString TabCaption(int minutes);
// The period index; a period without one (120 among them) gives wsMin30.
TWeekStyle WeekStyleOf(int minutes);
// The minutes of a period index; 0 for ticks and wsNone.
int MinutesOf(TWeekStyle style);
// "1分钟" ... "分笔线"; empty for wsNone.
QString WeekCaption(TWeekStyle style);

} // namespace ChartPeriodNames
