#include "charts/ChartPeriods.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace ChartPeriods;

namespace {

quint32 at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return quint32(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toSecsSinceEpoch());
}

} // namespace

TEST(ChartPeriods, SameBarAndBarStartAtEveryBoundary)
{
    struct Case
    {
        int period;
        quint32 bar; // a time inside the newest bar
        quint32 tick;
        bool same;
        quint32 start; // start of the tick's bar
    };
    const Case cases[] = {
        {1, at(2026, 5, 4, 10, 7, 0), at(2026, 5, 4, 10, 7, 59), true, at(2026, 5, 4, 10, 7)},
        {1, at(2026, 5, 4, 10, 7, 0), at(2026, 5, 4, 10, 8, 0), false, at(2026, 5, 4, 10, 8)},
        {5, at(2026, 5, 4, 10, 5), at(2026, 5, 4, 10, 9, 59), true, at(2026, 5, 4, 10, 5)},
        {5, at(2026, 5, 4, 10, 5), at(2026, 5, 4, 10, 10), false, at(2026, 5, 4, 10, 10)},
        {15, at(2026, 5, 4, 10, 45), at(2026, 5, 4, 11, 0), false, at(2026, 5, 4, 11, 0)},
        {30, at(2026, 5, 4, 23, 30), at(2026, 5, 5, 0, 10), false, at(2026, 5, 5, 0, 0)},
        {60, at(2026, 5, 4, 10, 0), at(2026, 5, 4, 10, 59, 59), true, at(2026, 5, 4, 10)},
        {60, at(2026, 5, 4, 10, 0), at(2026, 5, 4, 11, 0, 0), false, at(2026, 5, 4, 11)},
        {240, at(2026, 5, 4, 0, 0), at(2026, 5, 4, 3, 59), true, at(2026, 5, 4, 0)},
        {240, at(2026, 5, 4, 0, 0), at(2026, 5, 4, 4, 0), false, at(2026, 5, 4, 4)},
        {240, at(2026, 5, 4, 20, 0), at(2026, 5, 5, 1, 0), false, at(2026, 5, 5, 0)},
        {1440, at(2026, 5, 4), at(2026, 5, 4, 23, 59, 59), true, at(2026, 5, 4)},
        {1440, at(2026, 5, 4), at(2026, 5, 5), false, at(2026, 5, 5)},
        // Weeks run from Sunday 00:00: Saturday 2026-05-09 and Sunday 2026-05-10 differ.
        {10080, at(2026, 5, 3), at(2026, 5, 9, 23, 59), true, at(2026, 5, 3)},
        {10080, at(2026, 5, 9, 12), at(2026, 5, 10, 0, 1), false, at(2026, 5, 10)},
        {43200, at(2026, 5, 1), at(2026, 5, 31, 23), true, at(2026, 5, 1)},
        {43200, at(2026, 5, 1), at(2026, 6, 1), false, at(2026, 6, 1)},
        {43200, at(2025, 12, 1), at(2026, 1, 15), false, at(2026, 1, 1)},
        // No bar arithmetic for 10 or 120 minutes: every tick opens a bar at its time.
        {10, at(2026, 5, 4, 10), at(2026, 5, 4, 10, 1), false, at(2026, 5, 4, 10, 1)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SameBar(c.bar, c.tick, c.period), c.same) << c.period << " " << c.tick;
        EXPECT_EQ(BarStart(c.tick, c.period), c.start) << c.period << " " << c.tick;
    }
}

TEST(ChartPeriods, DateAndTimeNumbers)
{
    EXPECT_EQ(DateNumber(at(2026, 3, 7, 9, 5)), 20260307);
    EXPECT_EQ(TimeNumber(at(2026, 3, 7, 9, 5)), 905);
    EXPECT_EQ(TimeNumber(at(2026, 3, 7, 23, 59, 59)), 2359);
}
