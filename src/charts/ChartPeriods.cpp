#include "charts/ChartPeriods.h"

#include <QDate>

namespace ChartPeriods {

namespace {

constexpr qint64 SecondsPerDay = 86400;
constexpr qint64 UnixEpochDays = 25569; // 1970-01-01 as days since 1899-12-30
constexpr qint64 WeekAnchorDay = 40972; // Sunday 2012-03-04

struct Calendar
{
    qint64 day = 0; // days since 1970-01-01
    QDate date;
    int hour = 0;
    int minute = 0;
};

Calendar calendarOf(quint32 time)
{
    Calendar c;
    c.day = qint64(time) / SecondsPerDay;
    const qint64 second = qint64(time) % SecondsPerDay;
    c.date = QDate(1970, 1, 1).addDays(c.day);
    c.hour = int(second / 3600);
    c.minute = int(second % 3600 / 60);
    return c;
}

quint32 secondsOf(qint64 day, int hour, int minute)
{
    return quint32(day * SecondsPerDay + hour * 3600 + minute * 60);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

qint64 weekOf(qint64 day)
{
    return floorDiv(day + UnixEpochDays - WeekAnchorDay, 7);
}

} // namespace

bool SameBar(quint32 barTime, quint32 time, int period)
{
    const Calendar a = calendarOf(barTime);
    const Calendar b = calendarOf(time);
    switch (period) {
    case 1:
    case 5:
    case 15:
    case 30:
        return a.day == b.day && a.hour == b.hour && a.minute / period == b.minute / period;
    case 60:
    case 240:
        return a.day == b.day && a.hour * 60 / period == b.hour * 60 / period;
    case 1440:
        return a.day == b.day;
    case 10080:
        return weekOf(a.day) == weekOf(b.day);
    case 43200:
        return a.date.year() == b.date.year() && a.date.month() == b.date.month();
    default:
        return false;
    }
}

quint32 BarStart(quint32 time, int period)
{
    const Calendar c = calendarOf(time);
    switch (period) {
    case 1:
    case 5:
    case 15:
    case 30:
        return secondsOf(c.day, c.hour, c.minute / period * period);
    case 60:
    case 240:
        return secondsOf(c.day, c.hour / (period / 60) * (period / 60), 0);
    case 1440:
        return secondsOf(c.day, 0, 0);
    case 10080:
        return secondsOf(WeekAnchorDay + 7 * weekOf(c.day) - UnixEpochDays, 0, 0);
    case 43200:
        return secondsOf(QDate(1970, 1, 1).daysTo(QDate(c.date.year(), c.date.month(), 1)), 0, 0);
    default:
        return time;
    }
}

int DateNumber(quint32 time)
{
    const QDate d = calendarOf(time).date;
    return d.year() * 10000 + d.month() * 100 + d.day();
}

int TimeNumber(quint32 time)
{
    const Calendar c = calendarOf(time);
    return c.hour * 100 + c.minute;
}

} // namespace ChartPeriods
