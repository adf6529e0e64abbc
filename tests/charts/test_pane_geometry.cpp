#include "../formula/FormulaFixture.h"
#include "charts/PaneGeometry.h"
#include "formula/DrawingItems.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// A 600 x 300 pane with title and right scale, no date axis, th = 14.
PaneLayout pane(double spacing = 5, int first = 0, int bars = 200)
{
    return MakePaneLayout(600, 300, 14, true, false, false, true, spacing, first, bars);
}

ValueRange rangeOf(std::vector<double> values, bool stick = false)
{
    ValueRange r;
    r.add(values.data(), int(values.size()), 0, int(values.size()));
    if (stick)
        r.pullLowToZero();
    r.finish();
    return r;
}

} // namespace

TEST(PaneGeometry, LayoutAndBarPositions)
{
    const PaneLayout p = pane(5, 10, 200);
    EXPECT_EQ(p.T, 14);
    EXPECT_EQ(p.Bm, 7);
    EXPECT_EQ(p.g, 55);
    EXPECT_EQ(p.V, 109); // (600 - 55) / 5
    EXPECT_EQ(p.L, 119);
    EXPECT_EQ(p.x(10), 0);
    EXPECT_EQ(p.x(12), 10);
    EXPECT_EQ(p.centre(12), 12);

    const PaneLayout withAxis = MakePaneLayout(600, 300, 14, false, true, true, true, 2.5, 0, 10);
    EXPECT_EQ(withAxis.T, 7);
    EXPECT_EQ(withAxis.Bm, 18);
    EXPECT_EQ(withAxis.L, 10); // fewer bars than fit
    EXPECT_EQ(withAxis.x(3), 55 + 7);

    struct Body
    {
        double s;
        int b;
    } const bodies[] = {{1, 1}, {2, 2}, {3, 2}, {8, 7}, {9, 7}, {20, 18}};
    for (const Body &c : bodies)
        EXPECT_EQ(pane(c.s).bodyWidth(), c.b) << c.s;
}

TEST(PaneGeometry, ValueRangeRules)
{
    struct Case
    {
        const char *what;
        std::vector<double> values;
        bool stick;
        bool valid;
        double high, low;
    } const cases[] = {
        {"plain", {10, 20, 15}, false, true, 20.1, 10},
        {"missing values are skipped", {-10000000.0, 4, 2}, false, true, 4.02, 2},
        // ...and rule 5 then lowers that 0 to -0.001.
        {"a stick pulls a positive low to 0", {3, 5}, true, true, 5.025, -0.001},
        {"a stick leaves a negative low", {-3, 5}, true, true, 5.025, -3},
        {"a tiny high becomes 0, a tiny low -0.001", {0.00001, 0.00002}, false, true, 0, -0.001},
        {"a flat positive series is widened by the high", {5, 5}, false, true, 5.025, 5},
        {"a flat negative series is lowered below its low", {-5, -5}, false, false, -5.025, -5},
        {"nothing collected", {}, false, false, -1.005e10, 1e10},
    };
    for (const Case &c : cases) {
        const ValueRange r = rangeOf(c.values, c.stick);
        EXPECT_EQ(r.valid(), c.valid) << c.what;
        EXPECT_DOUBLE_EQ(r.high(), c.high) << c.what;
        EXPECT_DOUBLE_EQ(r.low(), c.low) << c.what;
    }
}

TEST(PaneGeometry, PixelScaleAndItsClamping)
{
    const PaneLayout p = pane();
    ValueRange r;
    r.setBounds(200, 100); // plot 279 px high: k = 2.79
    EXPECT_EQ(r.y(p, 100), 293);
    EXPECT_EQ(r.y(p, 200), 14);
    EXPECT_EQ(r.y(p, 150), 300 - 139 - 7);
    EXPECT_NEAR(r.valueAt(p, 14), 200, 1e-9);
    // Wild values never overflow the conversion.
    EXPECT_EQ(r.y(p, 1e300), 293 - 1000000);
    EXPECT_EQ(r.y(p, -1e300), 293 + 1000000);
    EXPECT_EQ(r.y(p, std::numeric_limits<double>::quiet_NaN()), 293);
    // No range: every value at the bottom, no division by zero.
    ValueRange flat;
    flat.setBounds(5, 5);
    EXPECT_EQ(flat.y(p, 5), 293);
}

TEST(PaneGeometry, LabelFormatAndMultiplier)
{
    struct Case
    {
        double high;
        int width, decimals;
        qint64 multiplier;
        QString text;
        QString label; // of the value 1234.5678
    } const cases[] = {
        {123456.789, 7, 0, 1, QString(), u"   1235"_s},
        {12345678, 7, 0, 10, u"×10"_s, u"   1235"_s},
        {123456789012., 7, 0, 100000, u"×10万"_s, u"   1235"_s},
        {1234567890123., 8, 2, 1, QString(), u" 1234.57"_s},
        {1.2345, 1, 2, 1, QString(), u"1234.57"_s},
        {12345, 5, 2, 1, QString(), u"1234.57"_s},
        {1234, 4, 2, 1, QString(), u"1234.57"_s},
        {-12345, 7, 0, 1, QString(), u"   1235"_s}, // the sign counts
    };
    for (const Case &c : cases) {
        const LabelFormat f = LabelFormat::fromHigh(c.high);
        EXPECT_EQ(f.width, c.width) << c.high;
        EXPECT_EQ(f.decimals, c.decimals) << c.high;
        EXPECT_EQ(f.multiplier, c.multiplier) << c.high;
        EXPECT_EQ(f.multiplierText(), c.text) << c.high;
        EXPECT_EQ(f.format(1234.5678), c.label) << c.high;
    }
}

// Scale and cursor labels keep their sign and are divided by the multiplier.
TEST(PaneGeometry, ScaleLabelsKeepTheirSign)
{
    EXPECT_EQ(LabelFormat::fromHigh(7.41).scaleLabel(-3.76), u"-3.76"_s);
    EXPECT_EQ(LabelFormat::fromHigh(7.41).scaleLabel(3.76), u"3.76"_s);
    EXPECT_EQ(LabelFormat::fromHigh(12345678).scaleLabel(-12345670), u"-1234567"_s);
}

// A price pane reads the product's decimals, more only where two divisions would
// read alike; an indicator pane as many as its divisions need.
TEST(PaneGeometry, PaneLabelsReadDistinctDivisions)
{
    auto divisions = [](double high, double low) {
        ValueRange r;
        r.setBounds(high, low);
        return Divisions(pane(), r);
    };
    auto labels = [](const QVector<Division> &d, const LabelFormat &f) {
        QStringList out;
        for (const Division &x : d)
            out << f.scaleLabel(x.value);
        return out;
    };
    struct Case
    {
        double high, low;
        int digits, decimals;
        double value;
        const char *title;
    } const cases[] = {
        {1.1520, 1.1390, 5, 5, 1.14567, "1.14567"},          // EURUSD: the product's five
        {1.15002, 1.15000, 5, 6, 1.150013, "1.150013"},      // a flat spell: one more
        {2412.5, 2380.1, 2, 2, 2401.257, "2401.26"},         // gold
        {0.00052, -0.00031, -1, 4, -0.0000421, "-0.000042"}, // MACD on a pair
        {95.3, 4.1, -1, 2, 45.1234, "45.12"},                // KDJ
    };
    for (const Case &c : cases) {
        const QVector<Division> d = divisions(c.high, c.low);
        const LabelFormat f = LabelFormat::forPane(c.high, d, c.digits);
        EXPECT_EQ(f.decimals, c.decimals) << c.high;
        EXPECT_EQ(f.titleValue(c.value), QString::fromLatin1(c.title)) << c.high;
        const QStringList l = labels(d, f);
        EXPECT_EQ(QSet<QString>(l.begin(), l.end()).size(), l.size()) << l.join(u' ').toStdString();
    }
}

// Divisions at round values from the top down, a step of 1, 2 or 5 times a power
// of ten for about one division per 35 pixels, each at its value's height.
TEST(PaneGeometry, DivisionsLieAtRoundValuesInsideTheRange)
{
    const struct
    {
        double high, low;
        std::vector<double> values;
    } cases[] = {
        {200, 100, {200, 180, 160, 140, 120, 100}}, // 279 / 35 = 7: 100 / 7 gives 20
        {1.15213, 1.13897, {1.152, 1.15, 1.148, 1.146, 1.144, 1.142, 1.14}},
        {0.00052, -0.00031, {0.0004, 0.0002, 0, -0.0002}}, // zero without a sign
        {2412.5, 2380.1, {2410, 2405, 2400, 2395, 2390, 2385}},
    };
    for (const auto &c : cases) {
        ValueRange r;
        r.setBounds(c.high, c.low);
        const QVector<Division> d = Divisions(pane(), r);
        ASSERT_EQ(size_t(d.size()), c.values.size()) << c.high;
        for (qsizetype j = 0; j < d.size(); ++j) {
            EXPECT_NEAR(d[j].value, c.values[size_t(j)], 1e-12) << c.high << " " << j;
            EXPECT_EQ(d[j].y, r.y(pane(), d[j].value));
            if (c.values[size_t(j)] == 0)
                EXPECT_FALSE(std::signbit(d[j].value)) << c.high;
        }
    }
    ValueRange r;
    r.setBounds(200, 100);
    EXPECT_EQ(Divisions(pane(), r).first().y, 14); // the high on the plot's top
    EXPECT_EQ(Divisions(pane(), r).last().y, 14 + 279);

    // A pane lower than 35 pixels: min(8, plot / (th + 6) + 1) = 2 steps of 50.
    const PaneLayout low = MakePaneLayout(600, 50, 14, true, false, false, true, 5, 0, 10);
    EXPECT_EQ(Divisions(low, r).size(), 3);
    EXPECT_TRUE(Divisions(pane(), ValueRange()).isEmpty());
}

TEST(PaneGeometry, LocalExtremesWithinTheWindow)
{
    // 60 bars: one peak at 15, one trough at 40, otherwise a gentle slope.
    std::vector<double> high(60), low(60);
    for (int i = 0; i < 60; ++i) {
        high[size_t(i)] = 100 + (i % 7) * 0.1;
        low[size_t(i)] = 99 - (i % 5) * 0.1;
    }
    high[15] = 120;
    low[40] = 80;
    PaneLayout p = MakePaneLayout(600, 300, 14, true, false, false, true, 5, 0, 60);
    const QVector<Extreme> found = LocalExtremes(p, high.data(), low.data());
    auto has = [&](int bar, bool isHigh) {
        for (const Extreme &e : found) {
            if (e.bar == bar && e.isHigh == isHigh)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(has(15, true));
    EXPECT_TRUE(has(40, false));
    for (const Extreme &e : found) {
        // w = 10: nothing within ten bars of the peak or the trough is labelled.
        if (e.isHigh)
            EXPECT_FALSE(e.bar >= 5 && e.bar <= 25 && e.bar != 15) << e.bar;
        else
            EXPECT_FALSE(e.bar >= 30 && e.bar <= 50 && e.bar != 40) << e.bar;
    }
    // Flat bars: the largest high is not above the smallest low.
    std::vector<double> flat(60, 5.0);
    EXPECT_TRUE(LocalExtremes(p, flat.data(), flat.data()).isEmpty());
}

TEST(PaneGeometry, CursorBarIsClampedToTheBars)
{
    const PaneLayout p = pane(10, 50, 100); // 54 fit, visible 50..99
    struct Case
    {
        int y, x;
        int bar, pixel;
    } const cases[] = {
        {20, 25, 52, 25},   // (25 - 0) / 10 + 50
        {20, -40, 50, -40}, // left of the plot: the first visible bar
        {20, 900, 99, 900}, // beyond the last bar: the newest
        {-2, 60, 60, 104},  // keyboard cursor: 10 * 10 + 5 - 1
        {-2, 10, 50, 4},    // kept within the visible bars
        {-2, 500, 99, 494},
    };
    for (const Case &c : cases) {
        const CursorBar bar = CursorBarAt(p, c.y, c.x);
        EXPECT_EQ(bar.bar, c.bar) << c.y << "," << c.x;
        EXPECT_EQ(bar.pixel, c.pixel) << c.y << "," << c.x;
    }
    EXPECT_EQ(CursorBarAt(pane(10, 0, 0), 20, 25).bar, -1);
    // Boxes stay inside their span.
    EXPECT_EQ(ClampSpan(-5, 40, 0, 545), 0);
    EXPECT_EQ(ClampSpan(530, 40, 0, 545), 505);
    EXPECT_EQ(ClampSpan(100, 40, 0, 545), 100);
}

TEST(PaneGeometry, HourMarksWhereTheHourStepsByOne)
{
    const std::vector<double> times = {930, 959, 1000, 1001, 1100, 1300, 1400};
    const PaneLayout p = MakePaneLayout(600, 300, 14, true, true, false, true, 5, 0, 7);
    EXPECT_EQ(HourMarks(p, times.data(), 7), (QVector<int>{2, 4, 6})); // 11:00 -> 13:00 skips
    const PaneLayout later = MakePaneLayout(600, 300, 14, true, true, false, true, 5, 3, 7);
    EXPECT_EQ(HourMarks(later, times.data(), 7), (QVector<int>{4, 6}));
}

TEST(DrawingItems, ParsingAndRangeArguments)
{
    const DrawingItem line = DrawingItem::parse(u"syline=macd::colormagenta,linethick2"_s);
    EXPECT_EQ(line.kind, u"syline"_s);
    EXPECT_EQ(line.args, QStringList{u"macd"_s});
    EXPECT_EQ(line.style, u"colormagenta,linethick2"_s);
    EXPECT_EQ(line.rangeArguments(), QVector<int>{0});

    const DrawingItem stick = DrawingItem::parse(u"stickline=c>o,high,low,colorred,colorgreen"_s);
    EXPECT_EQ(stick.args.size(), 5);
    EXPECT_EQ(stick.rangeArguments(), (QVector<int>{0, 1}));
    EXPECT_EQ(DrawingItem::parse(u"drawtext=c>o,low,'up'"_s).rangeArguments(), QVector<int>{1});
    EXPECT_EQ(DrawingItem::parse(u"drawkline=h,l,o,c"_s).rangeArguments(),
              (QVector<int>{0, 1, 2, 3}));
    EXPECT_EQ(DrawingItem::parse(u"colorstick=macd,colorred,colorcyan"_s).rangeArguments(),
              QVector<int>{0});

    EXPECT_TRUE(
        DrawingItem::parse(u"volstick=vol,open,close,colorred,colorgreen"_s).pullsLowToZero());
    EXPECT_TRUE(DrawingItem::parse(u"syline=vol::coloryellow,stick,linethick2"_s).pullsLowToZero());
    EXPECT_FALSE(DrawingItem::parse(u"syline=ma5::colorwhite"_s).pullsLowToZero());
}

TEST(DrawingItems, ColourNamesHexAndParameters)
{
    const ParameterLookup parameters = [](const QString &name, QString &value) {
        if (name.compare(u"up"_s, Qt::CaseInsensitive) != 0)
            return false;
        value = u"colorred"_s;
        return true;
    };
    struct Case
    {
        QString text;
        quint32 colour;
    } const cases[] = {
        {u"COLORRED"_s, 0x0000FF},       {u"colorblue"_s, 0xFF0000},
        {u"COLORLIGHTBLUE"_s, 0x800000}, {u"COLORYELLOW"_s, 0x00FFFF},
        {u"COLOR00FFFF"_s, 0x00FFFF},    {u"colorff0000"_s, 0xFF0000},
        {u"COLOR0000FF"_s, 0x0000FF},    {u"COLORZZZZZZ"_s, 0xFFFFFF},
        {u"COLOR12345"_s, 0xFFFFFF},     {u"up"_s, 0x0000FF},
        {u"down"_s, 0xFFFFFF},           {u"COLORNOTACOLOUR"_s, 0xFFFFFF},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ColorOf(c.text, parameters), c.colour) << c.text.toStdString();
}

TEST(DrawingItems, LineStyleTokens)
{
    struct Case
    {
        QString style;
        PenKind pen;
        quint32 colour;
        int width;
    } const cases[] = {
        {u"colorwhite"_s, PenKind::Solid, 0xFFFFFF, 1},
        {u"linedash"_s, PenKind::Dash, 0xFFFFFF, 1},
        {u"linedot"_s, PenKind::Dot, 0xFFFFFF, 1},
        {u"linedashdot"_s, PenKind::DashDot, 0xFFFFFF, 1},
        {u"linedashdotdot"_s, PenKind::DashDotDot, 0xFFFFFF, 1},
        {u"color00ffff,linethick3"_s, PenKind::Solid, 0x00FFFF, 3},
        {u"linethick0"_s, PenKind::Solid, 0xFFFFFF, 1},
        {u"linethick10"_s, PenKind::Solid, 0xFFFFFF, 1},
        {u"linethick9,colorred,unknown"_s, PenKind::Solid, 0x0000FF, 9},
    };
    for (const Case &c : cases) {
        const LineStyle s = LineStyle::parse(c.style);
        EXPECT_EQ(s.pen, c.pen) << c.style.toStdString();
        EXPECT_EQ(s.colour, c.colour) << c.style.toStdString();
        EXPECT_EQ(s.width, c.width) << c.style.toStdString();
    }
}

TEST(DumpData, ProgramThenATableOfEverySeries)
{
    FormulaEngine e;
    e.feed(u"close"_s, {1.5, 2.5});
    ASSERT_TRUE(e.gs->CompileText(u"M:C*2;"_s));
    const QStringList lines = e.gs->DumpText().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 2 + 2);
    EXPECT_EQ(lines[0], e.gs->TranslatedProgram().first());
    const QString header =
        u"序号    |"_s + u"close"_s.rightJustified(20) + u'|' + u"m"_s.rightJustified(20) + u'|';
    EXPECT_EQ(lines[1], QString(header.size(), u'-'));
    EXPECT_EQ(lines[2], header);
    EXPECT_EQ(lines[4], u"2     |            2.500000|            5.000000|"_s);

    QTemporaryDir dir;
    ASSERT_TRUE(e.gs->DumpData(dir.filePath(u"pane.txt"_s)));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"pane.txt"_s)));
    EXPECT_FALSE(e.gs->DumpData(dir.filePath(u"missing/pane.txt"_s)));
}
