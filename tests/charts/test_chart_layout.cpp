#include "charts/ChartHint.h"
#include "charts/ChartLayout.h"
#include "charts/ChartPeriodNames.h"
#include "charts/ChartTemplateFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ChartLayout;

TEST(ChartLayout, DefaultHeightsGiveTwoSharesToThePricePaneAndTheRemainderToTheLast)
{
    struct Case
    {
        int available, panes;
        QVector<int> heights;
    } const cases[] = {
        {400, 1, {400}},
        {401, 1, {401}},
        {400, 3, {200, 100, 100}},
        {401, 3, {200, 100, 101}},
        {403, 3, {200, 100, 103}},
        {800, 4, {320, 160, 160, 160}},
        {0, 2, {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DefaultHeights(c.available, c.panes), c.heights) << c.available << " " << c.panes;
}

TEST(ChartLayout, RescaleKeepsProportionsAndRepairsAShortfall)
{
    struct Case
    {
        QVector<int> heights;
        int from, to;
        QVector<int> expected;
    } const cases[] = {
        {{200, 100, 100}, 400, 300, {150, 75, 75}},
        // 301/400: 150, 75, 75 = 300; a shortfall of 1 (below one share) to the last.
        {{200, 100, 100}, 400, 301, {150, 75, 76}},
        // A user-made layout of 390/5/5 shrunk to 100: 97, 1, 1 leaves 1 short.
        {{390, 5, 5}, 400, 100, {97, 1, 2}},
        // Truncation losing a whole share or more gives the default layout.
        {{1, 1, 1}, 3, 5, {2, 1, 2}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RescaleHeights(c.heights, c.from, c.to), c.expected) << c.from << "->" << c.to;
}

TEST(ChartLayout, VisibleRangeFitsBarsAndKeepsTheRightEdge)
{
    // Width 700, right scale 55, Scale 5: (700-55-50)/5 = 119 bars.
    ViewState view;
    view.leftBar = 1001; // as after a tick: BarCount + 1
    EXPECT_EQ(UpdateVisibleRange(view, 700, 0, 55, 1000), 119);
    EXPECT_EQ(view.leftBar, 1000 - 119);

    // Scale 200 does not fit four bars: halved to 100, then 645/100 = 6 bars.
    ViewState wide;
    wide.scale = wide.prevScale = 200;
    EXPECT_EQ(UpdateVisibleRange(wide, 700, 0, 55, 1000), 6);
    EXPECT_EQ(wide.scale, 100);

    // Scrolled back to bar 500, then widened: the bar at the right edge stays.
    ViewState scrolled;
    UpdateVisibleRange(scrolled, 700, 0, 55, 1000);
    scrolled.leftBar = scrolled.prevLeftBar = 500;
    const int visible = UpdateVisibleRange(scrolled, 900, 0, 55, 1000);
    EXPECT_EQ(visible, 159);
    EXPECT_EQ(scrolled.leftBar + visible, 500 + (700 - 55) / 5);

    // Zoom in (Scale 5 -> 10) keeps the right edge too.
    scrolled.scale = 10;
    const int left = scrolled.leftBar;
    const int zoomed = UpdateVisibleRange(scrolled, 900, 0, 55, 1000);
    EXPECT_EQ(scrolled.leftBar, left + (900 - 55) / 5 - zoomed);

    // Fewer bars than fit: they start at the left.
    ViewState few;
    few.leftBar = 31;
    UpdateVisibleRange(few, 700, 0, 55, 30);
    EXPECT_EQ(few.leftBar, 0);
}

TEST(ChartLayout, CursorOutsideThePlotIsClearedUnlessItIsTheKeyboardCursor)
{
    struct Case
    {
        int x, y;
        bool cleared;
    } const cases[] = {{10, 5, false}, {644, 5, false}, {646, 5, true},
                       {701, 5, true}, {-1, 5, true},   {701, -2, false}};
    for (const Case &c : cases)
        EXPECT_EQ(CursorOutside(c.x, c.y, 700, 0, 55), c.cleared) << c.x << "," << c.y;
}

TEST(ChartPeriodNames, CaptionsAndPeriodIndices)
{
    struct Case
    {
        int minutes;
        QString caption;
        TWeekStyle style;
    } const cases[] = {
        {1, u"M1"_s, TWeekStyle::wsMin1},      {5, u"M5"_s, TWeekStyle::wsMin5},
        {10, u"M10"_s, TWeekStyle::wsMin10},   {15, u"M15"_s, TWeekStyle::wsMin15},
        {30, u"M30"_s, TWeekStyle::wsMin30},   {60, u"H1"_s, TWeekStyle::wsH1},
        {120, u"H2"_s, TWeekStyle::wsMin30},   {240, u"H4"_s, TWeekStyle::wsH4},
        {1440, u"D1"_s, TWeekStyle::wsDay},    {10080, u"W1"_s, TWeekStyle::wsWeek},
        {43200, u"MN"_s, TWeekStyle::wsMonth}, {7, QString(), TWeekStyle::wsMin30},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ChartPeriodNames::TabCaption(c.minutes), c.caption) << c.minutes;
        EXPECT_EQ(ChartPeriodNames::WeekStyleOf(c.minutes), c.style) << c.minutes;
    }
    EXPECT_EQ(ChartPeriodNames::WeekCaption(TWeekStyle::wsH1), u"1小时"_s);
    EXPECT_EQ(ChartPeriodNames::WeekCaption(TWeekStyle::wsFenBi), u"分笔线"_s);
    EXPECT_EQ(ChartPeriodNames::WeekCaption(TWeekStyle::wsNone), QString());
}

TEST(ChartTemplateFile, WrittenWithCrLfAndReadBackWithMaAsTheDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chartind.dat"_s);
    EXPECT_EQ(ChartTemplateFile::Read(path), QStringList{u"MA"_s});

    ASSERT_TRUE(ChartTemplateFile::Write(path, {u"macd"_s, u"KDJ"_s}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("MACD\r\nKDJ\r\n"));
    EXPECT_EQ(ChartTemplateFile::Read(path), (QStringList{u"MACD"_s, u"KDJ"_s}));

    ASSERT_TRUE(ChartTemplateFile::Write(path, {}));
    EXPECT_EQ(ChartTemplateFile::Read(path), QStringList{u"MA"_s});
}

TEST(ChartHint, PricesWithThePageDecimalsAndTheBarTime)
{
    const QDateTime t(QDate(2026, 3, 4), QTime(9, 30));
    EXPECT_EQ(KLineHintText(KLineHintFormat, 2001.5, 2010.25, 1999, 2005.125, t, 2),
              u"开:<b>2001.50</B>&nbsp;&nbsp;&nbsp;&nbsp;高:<b>2010.25</B>&nbsp;&nbsp;&nbsp;&nbsp;"
              u"低:<b>1999.00</B>&nbsp;&nbsp;&nbsp;&nbsp;收:<b>2005.13</B>&nbsp;&nbsp;&nbsp;&nbsp;"
              u"时间:<b>2026.03.04 09:30</B>"_s);
    EXPECT_TRUE(
        KLineHintText(KLineHintFormat, 1, 1, 1, 1, QDateTime(), 99).endsWith(u"时间:<b></B>"_s));
}

TEST(ChartHint, TheLanguageTablesTextOrdersTheValues)
{
    const QDateTime t(QDate(2026, 3, 4), QTime(9, 30));
    struct Case
    {
        QString format, expected;
    } cases[] = {
        {u"O:<b>%1</B> H:<b>%2</B> L:<b>%3</B> C:<b>%4</B> Time:<b>%5</B>"_s,
         u"O:<b>1.10000</B> H:<b>1.20000</B> L:<b>1.00000</B> C:<b>1.15000</B> "
         u"Time:<b>2026.03.04 09:30</B>"_s},
        // A translation may put the time first.
        {u"%5 %4/%3/%2/%1"_s, u"2026.03.04 09:30 1.15000/1.00000/1.20000/1.10000"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KLineHintText(c.format, 1.1, 1.2, 1.0, 1.15, t, 5), c.expected)
            << c.format.toStdString();
}
