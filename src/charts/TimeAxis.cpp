#include "charts/TimeAxis.h"

#include "charts/PaneGeometry.h"

#include <QDate>
#include <QHash>
#include <QLocale>
#include <QTime>
#include <algorithm>

namespace TimeAxis {

namespace {

constexpr int Gap = 8; // pixels between two labels

enum class Kind
{
    Intraday,
    Daily,
    Weekly,
    Monthly
};

Kind kindOf(int periodMinutes)
{
    if (periodMinutes >= 43200)
        return Kind::Monthly;
    if (periodMinutes >= 10080)
        return Kind::Weekly;
    if (periodMinutes >= 1440)
        return Kind::Daily;
    return Kind::Intraday;
}

QDate dateOf(double value)
{
    const int d = int(value);
    return QDate(d / 10000, d / 100 % 100, d % 100);
}

int minuteOf(double value)
{
    const int t = int(value);
    return t / 100 * 60 + t % 100;
}

// The smallest step whose labels lie at least room pixels apart, 0 when none does.
int stepFor(std::initializer_list<int> steps, double pixelsPerUnit, int room)
{
    for (int step : steps) {
        if (step * pixelsPerUnit >= room)
            return step;
    }
    return 0;
}

// A boundary to label: its text is written only once it has a place.
struct Mark
{
    int bar = 0;
    int rank = 0;
    const QString *format = nullptr;
    QDate date;
    int minute = 0;
};

struct Candidate
{
    Mark mark;
    int x, width;
};

struct Context
{
    const double *dates, *times;
    int count, periodMinutes;
    Kind kind;
    int step; // minutes, days of the month or months; 0: no step labels
    const Formats &f;
};

// Bar times are the server's clock, not this machine's: as UTC they are written
// as they stand, with no time zone lookup (a system call per label) and no hour
// skipped at a daylight-saving change.
QString text(const QString &format, const QDate &date, int minute = 0)
{
    return QLocale::c().toString(QDateTime(date, QTime(minute / 60, minute % 60), Qt::UTC), format);
}

// The boundary crossed from bar i - 1 to bar i; rank 0 for none.
Mark boundary(const Context &x, int i)
{
    const QDate d = dateOf(x.dates[i]), before = dateOf(x.dates[i - 1]);
    const int rank = d.year() != before.year()     ? Year
                     : d.month() != before.month() ? Month
                     : d != before                 ? Day
                                                   : 0;
    const QString *yearOrMonth = rank == Year ? &x.f.year : &x.f.month;
    switch (x.kind) {
    case Kind::Intraday: {
        if (rank >= Day)
            return {i, rank, &x.f.day, d};
        if (!x.times)
            break;
        const int m = minuteOf(x.times[i]), mb = minuteOf(x.times[i - 1]);
        if (x.step > 0 && m / x.step != mb / x.step)
            return {i, Step, &x.f.time, d, m};
        break;
    }
    case Kind::Daily:
        if (rank >= Month)
            return {i, rank, yearOrMonth, d};
        if (x.step > 0 && d.day() / x.step != before.day() / x.step)
            return {i, Step, &x.f.dayOfMonth, d};
        break;
    case Kind::Weekly:
        if (rank >= Month)
            return {i, rank, yearOrMonth, d};
        break;
    case Kind::Monthly:
        if (rank == Year)
            return {i, rank, &x.f.year, d};
        if (x.step > 0 && (d.month() - 1) / x.step != (before.month() - 1) / x.step)
            return {i, Step, &x.f.month, d};
        break;
    }
    return {};
}

int stepOf(Kind kind, const PaneLayout &p, int periodMinutes, int room)
{
    switch (kind) {
    case Kind::Intraday:
        return stepFor({1, 2, 5, 10, 15, 30, 60, 120, 180, 240, 360, 720}, p.s / periodMinutes,
                       room);
    case Kind::Daily:
        return stepFor({1, 2, 5, 10}, p.s, room);
    case Kind::Monthly:
        return stepFor({1, 2, 3, 6}, p.s, room);
    case Kind::Weekly:
        break;
    }
    return 0;
}

bool overlaps(const QVector<Candidate> &placed, const Candidate &c)
{
    return std::any_of(placed.begin(), placed.end(), [&](const Candidate &o) {
        return c.x < o.x + o.width + Gap && o.x < c.x + c.width + Gap;
    });
}

} // namespace

QVector<Label> Labels(const PaneLayout &p, const double *dates, const double *times, int count,
                      int periodMinutes, const Formats &formats,
                      const std::function<int(const QString &)> &width)
{
    QVector<Label> out;
    const int end = qMin(p.L, count);
    if (!dates || end <= 1 || periodMinutes <= 0)
        return out;
    const Kind kind = kindOf(periodMinutes);
    const QDate sample(2026, 12, 30); // two-digit days and hours: the widest labels
    const int room =
        qMax(width(text(formats.time, sample, 23 * 60 + 59)), width(text(formats.month, sample))) +
        Gap;
    const Context x{dates,  times, count, periodMinutes, kind, stepOf(kind, p, periodMinutes, room),
                    formats};
    QHash<const QString *, int> widths; // of each format's widest label
    QVector<Candidate> candidates;
    for (int i = qMax(1, p.F); i < end; ++i) {
        const Mark m = boundary(x, i);
        if (m.rank == 0)
            continue;
        auto w = widths.find(m.format);
        if (w == widths.end())
            w = widths.insert(m.format, width(text(*m.format, sample, 23 * 60 + 59)));
        candidates.append({m, p.x(i) + 2, *w});
    }
    // Larger boundaries first, each rank from the left: a label that would touch
    // one already placed, or run past the plot, is left out.
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.mark.rank > b.mark.rank; });
    QVector<Candidate> placed;
    for (const Candidate &cand : std::as_const(candidates)) {
        if (cand.x + cand.width <= p.right() && !overlaps(placed, cand))
            placed.append(cand);
    }
    std::sort(placed.begin(), placed.end(),
              [](const Candidate &a, const Candidate &b) { return a.mark.bar < b.mark.bar; });
    for (const Candidate &cand : std::as_const(placed)) {
        const Mark &m = cand.mark;
        out.append({m.bar, m.rank, text(*m.format, m.date, m.minute)});
    }
    return out;
}

QString DateTimeText(const Formats &formats, int date, int time)
{
    return text(formats.dateTime, QDate(date / 10000, date / 100 % 100, date % 100),
                time / 100 * 60 + time % 100);
}

} // namespace TimeAxis
