// Tile layout, hit boxes and the large price style of the rate panel.
#include "screens/TileGeometry.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TileGeometry;

TEST(TileGeometry, LayoutTable)
{
    const QList<bool> tradable{true, false, true, false};
    // One column (220 wide): tradable first, then the others.
    EXPECT_EQ(Layout(tradable, 220, true),
              (QList<QPoint>{{3, 3}, {3, 229}, {3, 116}, {3, 342}}));
    // Two columns with the group flag: tradable left, others right.
    EXPECT_EQ(Layout(tradable, 400, true), (QList<QPoint>{{3, 3}, {202, 3}, {3, 116}, {202, 116}}));
    // Two columns without it, and three columns: flow in list order.
    EXPECT_EQ(Layout(tradable, 400, false), (QList<QPoint>{{3, 3}, {202, 3}, {3, 116}, {202, 116}}));
    EXPECT_EQ(Layout(tradable, 600, false), (QList<QPoint>{{3, 3}, {202, 3}, {401, 3}, {3, 116}}));
    // Narrower than a tile: zero columns flow one per row, from the second row.
    EXPECT_EQ(Layout({true, true}, 100, true), (QList<QPoint>{{3, 116}, {3, 229}}));
    EXPECT_TRUE(Layout({}, 400, true).isEmpty());
}

TEST(TileGeometry, HitBoxesAreHalfOpen)
{
    const int w = Width;
    struct Case
    {
        QPoint p;
        Hit hit;
    };
    const Case cases[] = {
        {{1, 20}, Hit::Bid},           {{98, 69}, Hit::Bid},
        {{99, 20}, Hit::Ask},          {{196, 69}, Hit::Ask},    // w div 2 = 99 starts the ask
        {{197, 40}, Hit::None},        {{50, 70}, Hit::None},    // right and bottom edges are out
        {{178, 1}, Hit::Chart},        {{196, 19}, Hit::Chart},
        {{176, 5}, Hit::Title},        {{1, 1}, Hit::Title},
        {{177, 5}, Hit::None}, // between the title strip and the chart box
        {{0, 5}, Hit::None},           {{100, 100}, Hit::None},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HitTest(c.p, w), c.hit) << c.p.x() << "," << c.p.y();
}

TEST(TileGeometry, PriceSplit)
{
    struct Case
    {
        double price;
        int decimals;
        const char16_t *head, *big, *small;
    };
    const Case cases[] = {
        {1.23456, 5, u"1.23", u"45", u"6"},
        {1234.5, 1, u"1234", u".5", u""},
        {1953.92, 2, u"1953", u".9", u"2"},
        {7, 0, u"", u"7", u""},
    };
    for (const Case &c : cases) {
        const PriceParts parts = SplitPrice(c.price, c.decimals);
        EXPECT_EQ(parts.head, QString::fromUtf16(c.head)) << c.price;
        EXPECT_EQ(parts.big, QString::fromUtf16(c.big)) << c.price;
        EXPECT_EQ(parts.small, QString::fromUtf16(c.small)) << c.price;
    }
    EXPECT_FALSE(ChartAllowed(u"USDX"_s));
    EXPECT_FALSE(ChartAllowed(u"USDCNY"_s));
    EXPECT_TRUE(ChartAllowed(u"usdx"_s)); // the tile compares with case
}
