#include "quotes/QuoteClock.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 RecheckMs = 60 * 1000;
constexpr double MsPerDay = 86400000.0;
constexpr double UnixEpochDays = 25569; // 1970-01-01 as a day count

qint64 localMsNow()
{
    thread_local qint64 offsetMs = 0;
    thread_local qint64 validUntilMs = 0;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    if (nowMs >= validUntilMs) {
        const QDateTime now = QDateTime::fromMSecsSinceEpoch(nowMs, Qt::LocalTime);
        offsetMs = qint64(now.offsetFromUtc()) * 1000;
        validUntilMs = nowMs + RecheckMs;
        const QTimeZone::OffsetData next = QTimeZone::systemTimeZone().nextTransition(now);
        if (next.atUtc.isValid())
            validUntilMs = std::min(validUntilMs, next.atUtc.toMSecsSinceEpoch());
    }
    return nowMs + offsetMs;
}

} // namespace

double LocalDateTimeNow()
{
    return double(localMsNow()) / MsPerDay + UnixEpochDays;
}

qint64 LocalUnixNow()
{
    return std::llround(double(localMsNow()) / 1000);
}
