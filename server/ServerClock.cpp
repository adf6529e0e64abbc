#include "ServerClock.h"

#include "foundation/ToolsTime.h"

#include <QDateTime>

namespace ServerClock {

qint64 unixNow(int zoneHours)
{
    return QDateTime::currentSecsSinceEpoch() + qint64(zoneHours) * 3600;
}

double dateTimeNow(int zoneHours)
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() + qint64(zoneHours) * 3600000;
    return UnixToDateTime(0) + double(ms) / 86400000.0;
}

} // namespace ServerClock
