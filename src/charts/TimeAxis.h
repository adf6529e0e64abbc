#pragma once

#include <QString>
#include <QVector>
#include <functional>

struct PaneLayout;

// The labels of the chart's time axis: which bars carry one and what it reads, so
// that each period is dated sensibly and no two labels overlap.
namespace TimeAxis {

// Date formats (QDate/QTime patterns) in the terminal's language.
struct Formats
{
    QString year = QStringLiteral("yyyy年");
    QString month = QStringLiteral("M月");
    QString day = QStringLiteral("M月d日");
    QString dayOfMonth = QStringLiteral("d");
    QString time = QStringLiteral("hh:mm");
    // The one date-time form of the cross-hair and the bar-information line.
    QString dateTime = QStringLiteral("yyyy.MM.dd hh:mm");
};

// What a boundary crossed between two bars counts for: the larger wins a place.
enum Rank
{
    Step = 1,
    Day = 2,
    Month = 3,
    Year = 4
};

struct Label
{
    int bar;
    int rank;
    QString text;
};

// The period's labels over the visible bars. dates are YYYYMMDD and times hhmm, as
// the engine holds them; width measures a label in pixels. Sorted by bar.
QVector<Label> Labels(const PaneLayout &p, const double *dates, const double *times, int count,
                      int periodMinutes, const Formats &formats,
                      const std::function<int(const QString &)> &width);

// A bar's date and time in the formats' date-time form.
QString DateTimeText(const Formats &formats, int date, int time);

} // namespace TimeAxis
