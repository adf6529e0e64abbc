#pragma once

#include <QString>

class QDateTime;

// Times are day-count doubles (days since 1899-12-30, fraction = time of day);
// Unix seconds use the same clock.
double DateTimeNow();
double dateTimeFromQt(const QDateTime &dt);
QDateTime qtFromDateTime(double t);
qint64 UnixNow();
double UnixToDateTime(qint64 secs);
QString UnixTimeText(qint64 secs);
QString DateTimeText(double t);
int LocalZoneHours();
double ShiftZone(int fromHours, int toHours, double t);
// Formats with the classic picture letters (yyyy, mm, dd, hh, nn, ss, zzz; "/" is the
// date separator, ":" the time separator, quoted text is literal).
QString FormatDateTimeSep(const QString &format, QChar dateSep, double t);
QString FormatDateTimeSepShort(const QString &format, QChar dateSep, double t);
QString UnixFormatSep(qint64 secs, const QString &format, QChar dateSep);
