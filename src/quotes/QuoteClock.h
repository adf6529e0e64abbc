#pragma once

#include <QtGlobal>

// The local wall clock for the quote path: the values of DateTimeNow and UnixNow,
// without a time-zone conversion on every call. Converting the current time to
// local time checks the system's zone file each time; a quote needs the time twice,
// so the zone's offset is kept until its next transition (looked at again at least
// once a minute, in case the system's zone is changed).

// Local time as a day count (days since 1899-12-30).
double LocalDateTimeNow();
// Local time as Unix seconds, rounded to the nearest second.
qint64 LocalUnixNow();
