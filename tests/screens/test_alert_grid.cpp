// The alerts tab's rows: each alert's condition, state and fired columns as the
// trader reads them, without a window.
#include "foundation/ToolsTime.h"
#include "model/TAlerts.h"
#include "screens/AlertGrid.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(AlertGrid, EachAlertIsOneRowWithItsConditionStateAndFiredColumns)
{
    const double created = dateTimeFromQt(QDateTime(QDate(2027, 1, 2), QTime(9, 8)));
    const struct
    {
        const char16_t *field, *direction, *state;
        double price, firedAt;
        const char16_t *condition, *stateText, *firedPrice, *fired;
    } cases[] = {
        {u"bid", u"above", u"active", 1950.5, 0, u"买价高于", u"有效", u"", u""},
        {u"ask", u"below", u"fired", 1.0825, 1.0824, u"卖价低于", u"已触发", u"1.0824",
         u"2027.01.02 09:08"},
        {u"bid", u"below", u"expired", 20, 0, u"买价低于", u"已过期", u"", u""},
        {u"ask", u"above", u"fired", 100, 100.25, u"卖价高于", u"已触发", u"100.25",
         u"2027.01.02 09:08"},
    };
    TAlerts alerts;
    for (const auto &c : cases) {
        TAlertItem *a = alerts.Add();
        a->Id = int(alerts.Count());
        a->Symbol = u"S%1"_s.arg(a->Id);
        a->Field = QString::fromUtf16(c.field);
        a->Direction = QString::fromUtf16(c.direction);
        a->State = QString::fromUtf16(c.state);
        a->Price = c.price;
        a->dtCreated = created;
        if (c.firedAt != 0) {
            a->dtFired = created;
            a->FiredPrice = c.firedAt;
        }
    }
    TAlertGrid grid(nullptr);
    grid.SetAlerts(alerts);
    ASSERT_EQ(grid.rowCount(), int(std::size(cases)));
    const auto cell = [&](int row, int column) {
        return grid.data(grid.index(row, column), Qt::DisplayRole).toString();
    };
    for (int row = 0; row < grid.rowCount(); ++row) {
        const auto &c = cases[row];
        EXPECT_EQ(grid.IdAt(row), row + 1);
        EXPECT_EQ(grid.FindRow(row + 1), row);
        EXPECT_EQ(cell(row, TAlertGrid::ConditionColumn), QString::fromUtf16(c.condition)) << row;
        EXPECT_EQ(cell(row, TAlertGrid::StateColumn), QString::fromUtf16(c.stateText)) << row;
        EXPECT_EQ(cell(row, TAlertGrid::FiredPriceColumn), QString::fromUtf16(c.firedPrice)) << row;
        EXPECT_EQ(cell(row, TAlertGrid::FiredColumn), QString::fromUtf16(c.fired)) << row;
        EXPECT_EQ(cell(row, TAlertGrid::CreatedColumn), u"2027.01.02 09:08"_s) << row;
        EXPECT_TRUE(cell(row, TAlertGrid::ExpiresColumn).isEmpty()) << row;
    }
    EXPECT_EQ(cell(0, TAlertGrid::PriceColumn), u"1950.5"_s);
    EXPECT_EQ(cell(1, TAlertGrid::PriceColumn), u"1.0825"_s);
    EXPECT_EQ(grid.IdAt(-1), 0);
    EXPECT_EQ(grid.FindRow(99), -1);

    // An alert event replaces its own row; one the grid has not seen comes last.
    TAlertItem fired;
    alerts.at(0)->AssignTo(fired);
    fired.State = u"fired"_s;
    fired.dtFired = created;
    fired.FiredPrice = 1951;
    grid.Merge(fired);
    EXPECT_EQ(grid.rowCount(), int(std::size(cases)));
    EXPECT_EQ(cell(0, TAlertGrid::StateColumn), u"已触发"_s);
    EXPECT_EQ(cell(0, TAlertGrid::FiredPriceColumn), u"1951"_s);
    fired.Id = 99;
    grid.Merge(fired);
    ASSERT_EQ(grid.rowCount(), int(std::size(cases)) + 1);
    EXPECT_EQ(grid.FindRow(99), grid.rowCount() - 1);
}
