#include "foundation/ToolsTime.h"

#include "foundation/CheckedInt.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double UnixEpochDays = 25569; // 1970-01-01 as a day count
constexpr qint64 MsPerDay = 86400000;
const QDate DayZero(1899, 12, 30);

int runLength(const QString &f, qsizetype i)
{
    const QChar c = f[i].toLower();
    int n = 1;
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

QString pad(int value, int width)
{
    return u"%1"_s.arg(value, width, 10, QLatin1Char('0'));
}

// Expands the picture letters of format for dt; "m" right after an hour means minutes.
QString formatPicture(const QString &format, QChar dateSep, const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    const QLocale locale = QLocale::system();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const int n = runLength(format, i);
        switch (c.toLower().unicode()) {
        case u'y':
            out += n <= 2 ? pad(d.year() % 100, 2) : pad(d.year(), 4);
            break;
        case u'm':
            if (afterHour && n <= 2)
                out += pad(t.minute(), n);
            else if (n <= 2)
                out += pad(d.month(), n);
            else
                out += locale.monthName(d.month(),
                                        n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'd':
            if (n <= 2)
                out += pad(d.day(), n);
            else
                out += locale.dayName(d.dayOfWeek(),
                                      n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'h':
            out += pad(t.hour(), std::min(n, 2));
            break;
        case u'n':
            out += pad(t.minute(), std::min(n, 2));
            break;
        case u's':
            out += pad(t.second(), std::min(n, 2));
            break;
        case u'z':
            out += pad(t.msec(), n >= 3 ? 3 : 1);
            break;
        case u'/':
            out += QString(n, dateSep);
            break;
        default:
            out += format.mid(i, n);
            break;
        }
        const char16_t lower = c.toLower().unicode();
        if (lower == u'h')
            afterHour = true;
        else if (lower != u':' && lower != u' ')
            afterHour = false;
        i += n;
    }
    return out;
}

} // namespace

double dateTimeFromQt(const QDateTime &dt)
{
    const qint64 days = DayZero.daysTo(dt.date());
    const double fraction = double(dt.time().msecsSinceStartOfDay()) / MsPerDay;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime qtFromDateTime(double t)
{
    // Far beyond any calendar date; the checks keep NaN and 1e300 from a peer out.
    constexpr double MaxDays = 1e9;
    if (!std::isfinite(t) || std::fabs(t) > MaxDays)
        return {};
    auto days = checkedInt<qint64>(t);
    auto ms = checkedInt<qint64>(std::round(std::fabs(t - double(days)) * MsPerDay));
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        days += t < 0 ? -1 : 1;
    }
    return QDateTime(DayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DateTimeNow()
{
    return dateTimeFromQt(QDateTime::currentDateTime());
}

qint64 UnixNow()
{
    return std::llround((DateTimeNow() - UnixEpochDays) * 86400);
}

double UnixToDateTime(qint64 secs)
{
    return double(secs) / 86400 + UnixEpochDays;
}

QString UnixTimeText(qint64 secs)
{
    // The time of day straight from the seconds: a quote's tile writes it on every
    // quote, and a calendar date in local time costs a time-zone lookup each.
    constexpr qint64 Day = 86400, MaxSecs = qint64(1e9) * Day; // as qtFromDateTime bounds it
    if (secs > MaxSecs || secs < -MaxSecs)
        return {};
    const qint64 s = (secs % Day + Day) % Day;
    const int fields[3] = {int(s / 3600), int(s / 60 % 60), int(s % 60)};
    QString text(8, u':');
    for (int i = 0; i < 3; ++i) {
        text[i * 3] = QChar(u'0' + fields[i] / 10);
        text[i * 3 + 1] = QChar(u'0' + fields[i] % 10);
    }
    return text;
}

QString DateTimeText(double t)
{
    if (t == 0)
        return QString();
    return formatPicture(u"yyyy-mm-dd hh:nn:ss"_s, u'-', qtFromDateTime(t));
}

int LocalZoneHours()
{
    return QDateTime::currentDateTime().offsetFromUtc() / 3600;
}

double ShiftZone(int fromHours, int toHours, double t)
{
    return (t * 24 + toHours - fromHours) / 24;
}

QString FormatDateTimeSep(const QString &format, QChar dateSep, double t)
{
    if (t == 0)
        return QString();
    const QString picture = (t > 0 && t < 1) ? u"hh:nn:ss"_s : format;
    return formatPicture(picture, dateSep, qtFromDateTime(t));
}

QString FormatDateTimeSepShort(const QString &format, QChar dateSep, double t)
{
    if (t == 0)
        return QString();
    const QString picture = (t > 0 && t < 1) ? u"hh:nn"_s : format;
    return formatPicture(picture, dateSep, qtFromDateTime(t));
}

QString UnixFormatSep(qint64 secs, const QString &format, QChar dateSep)
{
    return FormatDateTimeSep(format, dateSep, UnixToDateTime(secs));
}
