// The chart's input arithmetic: regions, drags, zoom limits, the keyboard
// cross-hair, the indicator menu groups and the safe file names.
#include "charts/ChartFileNames.h"
#include "charts/ChartInteraction.h"
#include "formula/TIndicators.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ChartInteraction;

namespace {

// 600 x 400 with three panes of 200, 100, 100; the right scale is 55 wide.
RegionInput threePanes()
{
    RegionInput in;
    in.width = 600;
    in.height = 400;
    in.heights = {200, 100, 100};
    return in;
}

} // namespace

TEST(ChartRegions, PanesBoundariesTabStripAndBoard)
{
    RegionInput tabbed = threePanes();
    tabbed.tabStrip = true;
    RegionInput board = threePanes();
    board.board = true;
    board.boardWidth = 150;
    board.boardHeader = 120;
    RegionInput single = threePanes();
    single.heights = {400};
    struct Case
    {
        const RegionInput *in;
        QPoint at;
        TWeiStyle style;
        int pane;
    } const cases[] = {
        {&tabbed, {100, 50}, TWeiStyle::wsGS1, 0},
        {&tabbed, {100, 250}, TWeiStyle::wsGS2, 1},
        {&tabbed, {100, 350}, TWeiStyle::wsGS3, 2},
        {&tabbed, {100, 200}, TWeiStyle::wsKSize, -1}, // on the boundary
        {&tabbed, {100, 300}, TWeiStyle::wsKSize, -1}, // panes keep their edge rows
        {&tabbed, {100, 301}, TWeiStyle::wsGS3, 2},
        {&tabbed, {560, 50}, TWeiStyle::wsNone, -1}, // over the right scale
        {&tabbed, {100, 390}, TWeiStyle::wsTab, -1},
        {&board, {500, 60}, TWeiStyle::wsInfo, -1},
        {&board, {500, 200}, TWeiStyle::wsFenJia, -1},
        {&board, {500, 395}, TWeiStyle::wsBTab, -1},
        {&board, {451, 100}, TWeiStyle::wsBSize, -1},
        {&board, {100, 50}, TWeiStyle::wsGS1, 0},
        {&board, {400, 50}, TWeiStyle::wsNone, -1}, // the right scale moved left
        {&single, {570, 395}, TWeiStyle::wsGS1, 0}, // one pane: everywhere
    };
    for (const Case &c : cases) {
        const Region r = Classify(*c.in, c.at);
        EXPECT_EQ(r.style, c.style) << c.at.x() << "," << c.at.y();
        EXPECT_EQ(r.pane, c.pane) << c.at.x() << "," << c.at.y();
    }
    EXPECT_TRUE(Classify(board, {500, 60}).clearsCursor);
}

TEST(ChartDrags, ScrollBoundaryAndBoardWidth)
{
    // Whole bars follow the pointer at any zoom; the rest of a bar waits.
    struct Drag
    {
        int leftBar, pressX, x, scale, toBar, toPressX;
    } const drags[] = {
        {100, 200, 230, 1, 70, 230},   {100, 230, 200, 1, 130, 200}, {100, 200, 212, 5, 98, 210},
        {100, 200, 203, 5, 100, 200},  {100, 200, 180, 5, 104, 180}, {10, 0, 300, 5, 0, 50},
        {100, 500, 300, 20, 110, 300},
    };
    for (const Drag &d : drags) {
        const BarDrag to = DraggedBars(d.leftBar, d.pressX, d.x, d.scale);
        EXPECT_EQ(to.leftBar, d.toBar) << d.x << " at " << d.scale;
        EXPECT_EQ(to.pressX, d.toPressX) << d.x << " at " << d.scale;
    }

    QVector<int> heights{200, 100, 100};
    EXPECT_TRUE(DragBoundary(heights, 200, 30));
    EXPECT_EQ(heights, (QVector<int>{230, 70, 100}));
    EXPECT_TRUE(DragBoundary(heights, 300, -49)); // the lower boundary, dragged up
    EXPECT_EQ(heights, (QVector<int>{230, 21, 149}));
    // Neither neighbour may end at 20 pixels or less.
    EXPECT_FALSE(DragBoundary(heights, 230, 1));
    EXPECT_FALSE(DragBoundary(heights, 251, 129));
    EXPECT_FALSE(DragBoundary(heights, 100, 5)); // no boundary there
    EXPECT_EQ(heights, (QVector<int>{230, 21, 149}));

    EXPECT_EQ(DraggedBoardWidth(200, 1000, 700), 300);
    EXPECT_EQ(DraggedBoardWidth(200, 1000, 850), 200); // 150 is not above 150
    EXPECT_EQ(DraggedBoardWidth(200, 1000, 200), 200); // 800 is not below four fifths
    EXPECT_EQ(DraggedBoardWidth(200, 1000, 201), 799);
}

TEST(ChartZoom, LimitsOfBothDirections)
{
    EXPECT_FALSE(CanZoomIn(100, 590)); // 600 is not below 590
    EXPECT_TRUE(CanZoomIn(98, 590));
    EXPECT_EQ(ZoomedOut(1), 1);
    EXPECT_EQ(ZoomedOut(2), 1);
    EXPECT_EQ(ZoomedOut(5), 2);
}

TEST(ChartCrossHair, KeyboardSteps)
{
    struct Case
    {
        bool left, on;
        int cursor, count, leftBar;
        Step expected;
    } const cases[] = {
        {true, false, 7, 100, 40, {98, 40}}, // off: from the last bar, one left
        {true, true, 50, 100, 40, {49, 40}},
        {true, true, 40, 100, 40, {39, 39}},  // left of the view: it scrolls
        {true, true, 0, 100, 0, {0, 0}},      // at 0 it stays
        {true, true, 500, 100, 40, {98, 40}}, // clamped to the last bar first
        {false, false, 7, 100, 40, {41, 40}}, // off: from the left bar, one right
        {false, true, 99, 100, 40, {99, 40}}, // at the last bar it stays
    };
    for (const Case &c : cases) {
        const Step s = c.left ? StepLeft(c.on, c.cursor, c.count, c.leftBar)
                              : StepRight(c.on, c.cursor, c.count, c.leftBar, 5, 0, 10000);
        EXPECT_EQ(s.bar, c.expected.bar) << c.left << c.on << c.cursor;
        EXPECT_EQ(s.leftBar, c.expected.leftBar) << c.left << c.on << c.cursor;
    }
    // Right scrolls once the bar's x, 5 x (bar - left + 1), passes the width.
    EXPECT_EQ(StepRight(true, 59, 100, 40, 5, 0, 100).leftBar, 41);
    EXPECT_EQ(StepRight(true, 58, 100, 40, 5, 0, 100).leftBar, 40);
}

TEST(ChartMenu, IndicatorGroupsByNameAndByGroup)
{
    TIndicators library;
    const auto add = [&library](const QString &name, const QString &group) {
        TIndicator *ind = library.AddIndicator(name, QString());
        ind->GroupName = group;
        ind->STitle = name.toLower();
    };
    add(u"ODD"_s, u"无此类"_s); // first and unmatched: not listed
    add(u"MACD"_s, u"趋向类指标"_s);
    add(u"DMA"_s, u"无此类"_s); // unmatched: the group before it
    add(u"KDJ"_s, u"反趋向类指标"_s);
    add(u"OBV"_s, u"能量类指标"_s);
    add(u"MA"_s, u"其他指标"_s);
    const QVector<MenuGroup> groups = IndicatorGroups(library);
    ASSERT_EQ(groups.size(), 6);
    EXPECT_EQ(groups[0].caption, u"常用指标"_s);
    EXPECT_EQ(groups[0].indicators, (QVector<int>{3, 1, 5})); // KDJ, MACD, MA: the fixed order
    EXPECT_EQ(groups[1].indicators, (QVector<int>{1, 2}));
    EXPECT_EQ(groups[2].indicators, (QVector<int>{3}));
    EXPECT_EQ(groups[3].indicators, (QVector<int>{4}));
    EXPECT_TRUE(groups[4].indicators.isEmpty());
    EXPECT_EQ(groups[5].indicators, (QVector<int>{5}));
}

TEST(ChartFileNames, DataBecomesOnePlainFileInTheDirectory)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {u"XAU/USD_30分钟_MACD.txt"_s, u"XAU_USD_30分钟_MACD.txt"_s},
        {u"../../etc/passwd"_s, u"_.._etc_passwd"_s},
        {u"a\\b:c*?.bin"_s, u"a_b_c__.bin"_s},
        {u"..."_s, u"chart"_s},
        {QString(), u"chart"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChartFileNames::Safe(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(ChartFileNames::InDir(u"/opt/qvx"_s, u"XAU/USD_30分钟"_s, u".bin"_s),
              u"/opt/qvx/XAU_USD_30分钟.bin"_s);
}
