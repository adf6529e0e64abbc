#include "charts/PaneGeometry.h"
#include "charts/TimeAxis.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Bars of a period from a start, as the engine holds them (YYYYMMDD, hhmm).
struct Bars
{
    std::vector<double> dates, times;

    Bars(QDateTime at, int minutes, int count)
    {
        for (int i = 0; i < count; ++i) {
            dates.push_back(at.date().year() * 10000 + at.date().month() * 100 + at.date().day());
            times.push_back(at.time().hour() * 100 + at.time().minute());
            at = minutes >= 43200   ? at.addMonths(1)
                 : minutes >= 10080 ? at.addDays(7)
                                    : at.addSecs(qint64(minutes) * 60);
        }
    }
};

int width(const QString &text)
{
    return 6 * int(text.size());
}

QVector<TimeAxis::Label> labels(const Bars &b, int minutes, double spacing,
                                const TimeAxis::Formats &f = {})
{
    const PaneLayout p =
        MakePaneLayout(1000, 300, 14, true, true, false, true, spacing, 0, int(b.dates.size()));
    return TimeAxis::Labels(p, b.dates.data(), b.times.data(), int(b.dates.size()), minutes, f,
                            width);
}

QStringList texts(const QVector<TimeAxis::Label> &l)
{
    QStringList out;
    for (const auto &x : l)
        out << x.text;
    return out;
}

} // namespace

TEST(TimeAxis, EachPeriodLabelledByItsUnitsAndNoTwoOverlap)
{
    struct Case
    {
        const char *name;
        int minutes;
        double spacing;
        QDateTime start;
        QStringList mustHave;
    };
    const QDateTime late(QDate(2026, 12, 29), QTime(20, 0));
    const Case cases[] = {
        // Minutes: times of the day, the day itself where it changes.
        {"M1", 1, 5, late, {u"20:10"_s, u"20:20"_s}},
        {"M30", 30, 5, late, {u"12月30日"_s, u"12月31日"_s, u"08:00"_s}},
        // Hours: the day and hours between.
        {"H1", 60, 5, late, {u"12月30日"_s, u"1月1日"_s}},
        // Days: months, the year where it turns, days of the month between.
        {"D1", 1440, 5, QDateTime(QDate(2026, 11, 2), QTime()), {u"12月"_s, u"2027年"_s, u"10"_s}},
        // Months: the year at January, months between.
        {"MN", 43200, 5, QDateTime(QDate(2010, 1, 1), QTime()), {u"2011年"_s, u"2020年"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVector<TimeAxis::Label> l =
            labels(Bars(c.start, c.minutes, 180), c.minutes, c.spacing);
        for (const QString &text : c.mustHave)
            EXPECT_TRUE(texts(l).contains(text)) << texts(l).join(u' ').toStdString();
        for (qsizetype i = 1; i < l.size(); ++i) {
            const int x0 = 5 * l[i - 1].bar + 2, x1 = 5 * l[i].bar + 2;
            EXPECT_GE(x1 - x0, width(l[i - 1].text)) << l[i - 1].text.toStdString();
        }
    }
}

TEST(TimeAxis, LanguageFormatsAndCrowdedMonths)
{
    TimeAxis::Formats english;
    english.year = u"yyyy"_s;
    english.month = u"MMM"_s;
    english.day = u"d MMM"_s;
    const Bars days(QDateTime(QDate(2026, 11, 2), QTime()), 1440, 180);
    const QStringList t = texts(labels(days, 1440, 5, english));
    EXPECT_TRUE(t.contains(u"Dec"_s));
    EXPECT_TRUE(t.contains(u"2027"_s));
    EXPECT_FALSE(t.join(QString()).contains(u"年"_s));
    // A month a bar at one pixel: months thin out, years stay.
    const Bars months(QDateTime(QDate(1950, 1, 1), QTime()), 43200, 900);
    const QVector<TimeAxis::Label> crowded = labels(months, 43200, 1);
    ASSERT_FALSE(crowded.isEmpty());
    for (qsizetype i = 1; i < crowded.size(); ++i)
        EXPECT_GE(crowded[i].bar - crowded[i - 1].bar, width(crowded[i - 1].text));
    EXPECT_EQ(TimeAxis::DateTimeText({}, 20261230, 805), u"2026.12.30 08:05"_s);
}
