#pragma once

#include <QtGlobal>

// Bar arithmetic on server times (seconds since 1970 on the server's clock, read
// as calendar values without any time-zone conversion). Periods are in minutes:
// 1, 5, 15, 30, 60, 240, 1440, 10080 (weeks from Sunday 00:00), 43200 (months).
namespace ChartPeriods {

// True when time falls into the bar that starts at barTime.
bool SameBar(quint32 barTime, quint32 time, int period);
// Start of the bar that time falls into. A period without bar arithmetic gives
// time itself.
quint32 BarStart(quint32 time, int period);
// "YYYYMMDD" and "hhnn" of a bar time, as numbers.
int DateNumber(quint32 time);
int TimeNumber(quint32 time);

} // namespace ChartPeriods
