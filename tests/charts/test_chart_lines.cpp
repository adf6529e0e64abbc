// Chart objects: pixels to (bar, price) and back, the figure of every tool, the
// hover hit-test.
#include "charts/ChartLineGeometry.h"
#include "formula/XXLine.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QRect Plot(QPoint(0, 0), QPoint(399, 299)); // edges at x 0 and 399, y 0 and 299

bool passesThrough(const QLineF &l, QPointF p)
{
    const QPointF d = l.p2() - l.p1();
    const double cross = d.x() * (p.y() - l.p1().y()) - d.y() * (p.x() - l.p1().x());
    return std::abs(cross) / std::hypot(d.x(), d.y()) < 1e-6;
}

ToolShape shape(int tool, QPoint p1, QPoint p2, double price1 = 0, double price2 = 0)
{
    return ToolGeometry(tool, p1, p2, Plot, price1, price2, u"note"_s);
}

} // namespace

TEST(ChartLines, PixelsToBarAndPriceAndBack)
{
    // 600 wide, 300 high, title 16, a 55-pixel right scale, bars 5 apart from bar 100.
    PanePoints p{MakePaneLayout(600, 300, 16, true, false, false, true, 5, 100, 500), ValueRange()};
    p.range.setBounds(2100, 1900);
    const int bottom = p.layout.bottom();
    struct Case
    {
        int x;
        int bar;
    } const bars[] = {{0, 100}, {4, 100}, {5, 101}, {544, 208}, {-3, 100}, {-5, 99}};
    for (const Case &c : bars)
        EXPECT_EQ(p.barAt(c.x), c.bar) << c.x;
    EXPECT_DOUBLE_EQ(p.priceAt(p.layout.T), 2100);
    EXPECT_DOUBLE_EQ(p.priceAt(bottom), 1900);
    EXPECT_DOUBLE_EQ(p.priceAt((p.layout.T + bottom) / 2.0), 2000);
    // Back: the bar's body centre, and the same row within the truncation.
    EXPECT_EQ(p.xOf(100), 2);
    EXPECT_EQ(p.xOf(101), 7);
    for (int x : {0, 3, 17, 250, 543})
        EXPECT_EQ(p.barAt(p.xOf(p.barAt(x))), p.barAt(x)) << x;
    for (int y : {p.layout.T, 40, 150, bottom - 1})
        EXPECT_NEAR(p.yOf(float(p.priceAt(y))), y, 1) << y;
    EXPECT_EQ(p.plot(), QRect(QPoint(0, 16), QPoint(544, bottom - 1)));
}

TEST(ChartLines, TrendLineCrossesTheWholePane)
{
    ToolShape s = shape(XXLine::TrendLine, {100, 100}, {200, 150});
    ASSERT_EQ(s.segments.size(), 1);
    EXPECT_EQ(s.segments[0].line, QLineF(0, 50, 399, 249.5));
    s = shape(XXLine::TrendLine, {100, 100}, {110, 200}); // steep: top to bottom edge
    ASSERT_EQ(s.segments.size(), 1);
    EXPECT_EQ(s.segments[0].line, QLineF(90, 0, 119.9, 299));
    // Level and upright lines are kept.
    EXPECT_EQ(shape(XXLine::TrendLine, {100, 100}, {150, 100}).segments[0].line,
              QLineF(0, 100, 399, 100));
    EXPECT_EQ(shape(XXLine::TrendLine, {100, 100}, {100, 150}).segments[0].line,
              QLineF(100, 0, 100, 299));
    EXPECT_TRUE(shape(XXLine::TrendLine, {100, 100}, {100, 100}).segments.isEmpty());
}

// What each tool puts where: its lines, arcs and labels for one pair of points.
TEST(ChartLines, EachToolDrawsWhatItsCaptionNames)
{
    // P1 (100, 200) at 1900, P2 (300, 100) at 2000.
    const QPoint p1(100, 200), p2(300, 100);
    const ToolShape h = shape(XXLine::HorizontalLine, p1, p2, 1900, 2000);
    ASSERT_EQ(h.segments.size(), 1);
    EXPECT_EQ(h.segments[0].line, QLineF(0, 200, 399, 200));
    EXPECT_EQ(h.labels[0].text, u"1900"_s);
    const ToolShape v = shape(XXLine::VerticalLine, p1, p2);
    ASSERT_EQ(v.segments.size(), 1);
    EXPECT_EQ(v.segments[0].line, QLineF(100, 0, 100, 299));

    // Retracement: 0 % at P2, 100 % at P1, the four levels between.
    const ToolShape r = shape(XXLine::FibonacciRetracement, p1, p2, 1900, 2000);
    struct Level
    {
        int y;
        QString text;
    } const levels[] = {{100, u"0.0% 2000"_s},  {124, u"23.6% 1976.4"_s}, {138, u"38.2% 1961.8"_s},
                        {150, u"50.0% 1950"_s}, {162, u"61.8% 1938.2"_s}, {200, u"100.0% 1900"_s}};
    ASSERT_EQ(r.segments.size(), 6);
    ASSERT_EQ(r.labels.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.segments[i].line, QLineF(0, levels[i].y, 399, levels[i].y)) << i;
        EXPECT_EQ(r.labels[i].text, levels[i].text) << i;
        EXPECT_EQ(r.segments[i].dotted, i > 0 && i < 5) << i;
    }
    // Levels 12 pixels apart or less: a later label moves right, clear of the others.
    const ToolShape near = shape(XXLine::FibonacciRetracement, {100, 120}, {300, 100}, 1900, 1910);
    for (qsizetype i = 0; i < near.labels.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            const ToolShape::Label &a = near.labels[j], &b = near.labels[i];
            EXPECT_TRUE(std::abs(a.at.y() - b.at.y()) >= 12 || a.at.x() != b.at.x()) << i;
        }
    }

    // Arcs: around P2 through 38.2, 50 and 61.8 % of P1-P2, on P1's side.
    const ToolShape a = shape(XXLine::FibonacciArcs, p1, p2);
    ASSERT_EQ(a.arcs.size(), 3);
    const double length = std::hypot(200.0, 100.0);
    for (int i = 0; i < 3; ++i) {
        const double radius = std::array{0.382, 0.5, 0.618}[size_t(i)] * length;
        EXPECT_NEAR(a.arcs[i].box.width(), 2 * radius, 1e-9);
        EXPECT_EQ(a.arcs[i].box.center(), QPointF(p2));
        EXPECT_EQ(a.arcs[i].startDegrees, 180); // P1 below P2: the lower half
    }
    EXPECT_EQ(a.segments[0].line, QLineF(p1, p2));
    EXPECT_EQ(a.labels[1].text, u"50.0%"_s);

    // Regression channel: y = 148 - 0.48 (x - 200) fitted to the closes, and its
    // parallels through the farthest closes, 12 pixels above and below.
    const QVector<QPointF> closes = {{100, 200}, {150, 160}, {200, 160}, {250, 120}, {300, 100}};
    const ToolShape g =
        ToolGeometry(XXLine::RegressionChannel, p1, p2, Plot, 1900, 2000, {}, closes);
    ASSERT_EQ(g.segments.size(), 3);
    const double ends[3][2] = {{196, 100}, {184, 88}, {208, 112}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(g.segments[i].line.x1(), 100);
        EXPECT_DOUBLE_EQ(g.segments[i].line.x2(), 300);
        EXPECT_NEAR(g.segments[i].line.y1(), ends[i][0], 1e-9) << i;
        EXPECT_NEAR(g.segments[i].line.y2(), ends[i][1], 1e-9) << i;
        EXPECT_EQ(g.segments[i].dotted, i > 0);
    }
}

TEST(ChartLines, GoldenLevelsOnlyStrictlyInsideThePane)
{
    // Base 1900 at y 200, 100% 2000 at y 100: 200% lands on the top edge, above it
    // 238.2% and 261.8% are outside; none of the three has a line or a label.
    const ToolShape s = shape(XXLine::GoldenSection, {50, 200}, {80, 100}, 1900, 2000);
    ASSERT_EQ(s.segments.size(), 9);
    ASSERT_EQ(s.labels.size(), 9);
    EXPECT_EQ(s.segments[0].line, QLineF(0, 200, 399, 200));
    EXPECT_FALSE(s.segments[0].dotted);
    EXPECT_EQ(s.labels[0].text, u"  Base 1900.000"_s);
    EXPECT_EQ(s.labels[1].text, u"100.0% 2000.000"_s);
    EXPECT_EQ(s.labels[1].at, QPoint(2, 99));
    EXPECT_EQ(s.labels[2].text, u" 23.6% 1923.600"_s);
    EXPECT_EQ(s.segments[2].line.y1(), 176);
    EXPECT_TRUE(s.segments[2].dotted);
    EXPECT_EQ(s.labels[8].text, u"161.8% 2061.800"_s);
    EXPECT_EQ(s.segments[8].line.y1(), 38);
}

TEST(ChartLines, SpeedLinesAndFanDivideTowardZero)
{
    // dy = -100: dy div 3 is -33 (not -34), 2 (dy div 3) is -66.
    const ToolShape speed = shape(XXLine::SpeedResistance, {100, 200}, {200, 100});
    ASSERT_EQ(speed.segments.size(), 3);
    EXPECT_TRUE(passesThrough(speed.segments[0].line, {200, 167}));
    EXPECT_TRUE(passesThrough(speed.segments[1].line, {200, 134}));
    EXPECT_TRUE(speed.segments[0].dotted && speed.segments[1].dotted && !speed.segments[2].dotted);
    for (const auto &seg : speed.segments) {
        EXPECT_EQ(seg.line.p1(), QPointF(100, 200));             // rays start at P1...
        EXPECT_TRUE(seg.line.x2() == 399 || seg.line.y2() == 0); // ...and end on the edge
    }
    EXPECT_TRUE(shape(XXLine::SpeedResistance, {200, 200}, {100, 100}).segments.isEmpty());

    const ToolShape fan = shape(XXLine::GannFan, {100, 200}, {200, 100});
    ASSERT_EQ(fan.segments.size(), 11);
    EXPECT_EQ(fan.segments[0].line, QLineF(100, 200, 100, 0)); // P2 above: to the top edge
    EXPECT_EQ(fan.segments[1].line, QLineF(100, 200, 399, 200));
    EXPECT_FALSE(fan.segments[2].dotted);
    for (QPointF through :
         {QPointF(200, 150), QPointF(200, 167), QPointF(200, 175), QPointF(200, 188),
          QPointF(150, 100), QPointF(133, 100), QPointF(125, 100), QPointF(112, 100)}) {
        const bool found =
            std::any_of(fan.segments.begin() + 3, fan.segments.end(), [&](const auto &seg) {
                return seg.dotted && passesThrough(seg.line, through);
            });
        EXPECT_TRUE(found) << through.x() << "," << through.y();
    }
    EXPECT_EQ(shape(XXLine::GannFan, {100, 100}, {200, 200}).segments[0].line,
              QLineF(100, 100, 100, 299)); // P2 below: to the bottom edge
    EXPECT_TRUE(shape(XXLine::GannFan, {200, 100}, {100, 200}).segments.isEmpty());
}

TEST(ChartLines, HoverWithinThreePixels)
{
    const ToolShape golden = shape(XXLine::GoldenSection, {50, 200}, {80, 100}, 1900, 2000);
    EXPECT_TRUE(HitsShape(golden, {150, 203}));
    EXPECT_FALSE(HitsShape(golden, {150, 204}));
    // Arcs around (200, 200) from (200, 100): the upper halves, radius 50 at 50 %.
    const ToolShape arc = shape(XXLine::FibonacciArcs, {200, 100}, {200, 200});
    EXPECT_TRUE(HitsShape(arc, {200, 153}));
    EXPECT_FALSE(HitsShape(arc, {260, 250})); // the lower halves are not drawn
    const ToolShape text = shape(XXLine::Text, {100, 100}, {150, 150});
    ASSERT_EQ(text.labels.size(), 1);
    EXPECT_TRUE(HitsShape(text, {120, 110}, 3, QSize(40, 12)));
    EXPECT_FALSE(HitsShape(text, {144, 110}, 3, QSize(40, 12)));
    EXPECT_FALSE(HitsShape(text, {120, 110})); // without a text size only lines count
}
