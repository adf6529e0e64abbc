#pragma once

#include <QtGlobal>

// The server's clock: UTC moved by the "ServerTimeZone" hours. Quote times, bar
// times and record date-times all use it, as the terminal expects.
namespace ServerClock {
qint64 unixNow(int zoneHours);
// The same instant as a day-count date-time (days since 1899-12-30).
double dateTimeNow(int zoneHours);
} // namespace ServerClock
