// Panes painted offscreen: pixels checked at the places the pane arithmetic gives.
#include "charts/PaintRoutines.h"
#include "charts/PaneGeometry.h"
#include "charts/PaneIcons.h"
#include "charts/PanePainter.h"
#include "charts/PaneTextCache.h"
#include "formula/gongsi.h"

#include <QFontMetrics>
#include <QImage>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int W = 400, H = 240;

struct Bars
{
    std::vector<double> open, high, low, close, date;
};

// Alternating up and down bars around 100.
Bars alternating(int n)
{
    Bars b;
    for (int i = 0; i < n; ++i) {
        const bool up = i % 2 == 0;
        const double base = 100 + i % 7;
        b.open.push_back(up ? base : base + 4);
        b.close.push_back(up ? base + 4 : base);
        b.high.push_back(base + 6);
        b.low.push_back(base - 2);
        b.date.push_back(20260100 + 1 + i % 28);
    }
    return b;
}

void feed(TGS &gs, const Bars &b)
{
    const int n = int(b.close.size());
    gs.AddSeriesData(u"date"_s, b.date.data(), n);
    gs.AddSeriesData(u"open"_s, b.open.data(), n);
    gs.AddSeriesData(u"high"_s, b.high.data(), n);
    gs.AddSeriesData(u"low"_s, b.low.data(), n);
    gs.AddSeriesData(u"close"_s, b.close.data(), n);
}

QImage blank()
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

int th(const QImage &image)
{
    return QFontMetrics(QFont(u"Tahoma"_s, 8), &image).height() + 2;
}

QColor at(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y));
}

// Pixels of colour inside the rectangle.
int count(const QImage &image, const QRect &r, const QColor &colour)
{
    int found = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            found += at(image, x, y) == colour;
    return found;
}

} // namespace

TEST(PanePainter, UpAndDownCandlesInTheirColoursAtTheComputedPixels)
{
    TGS gs;
    const Bars bars = alternating(20);
    feed(gs, bars);
    PaneFlags flags;
    flags.pricePane = true;
    QImage image = blank();
    const PaneResult r = PaintPane(image, gs, flags, 0, -1, -1, 12);
    ASSERT_TRUE(r.drawn);

    const PaneLayout l = MakePaneLayout(W, H, th(image), true, false, false, true, 12, 0, 20);
    ValueRange range;
    range.setBounds(r.high, r.low);
    EXPECT_DOUBLE_EQ(r.high, 112 * 1.005);
    EXPECT_DOUBLE_EQ(r.low, 98);
    // Bar 2 rises: red outline, body filled with the background.
    const int x2 = l.x(2), b = l.bodyWidth();
    const int open2 = range.y(l, bars.open[2]), close2 = range.y(l, bars.close[2]);
    EXPECT_EQ(at(image, x2, (open2 + close2) / 2), QColor(Qt::red));
    EXPECT_EQ(at(image, x2 + 2, (open2 + close2) / 2), QColor(Qt::black));
    EXPECT_EQ(at(image, l.centre(2), range.y(l, bars.high[2]) + 1), QColor(Qt::red));
    // Bar 3 falls: a green body.
    const int open3 = range.y(l, bars.open[3]), close3 = range.y(l, bars.close[3]);
    EXPECT_EQ(at(image, l.x(3) + b / 2 - 2, (open3 + close3) / 2), QColor(Qt::green));
    // A bar that closes where it opened still shows its body, one pixel high.
    TGS doji;
    Bars flat = bars;
    flat.close[4] = flat.open[4];
    feed(doji, flat);
    QImage dojiImage = blank();
    PaintPane(dojiImage, doji, flags, 0, -1, -1, 12);
    EXPECT_EQ(at(dojiImage, l.x(4) + 1, range.y(l, flat.open[4])), QColor(Qt::green));
    // Nothing right of the last bar's body in the plot.
    EXPECT_EQ(count(image, QRect(l.x(20) + 1, l.T + 1, 20, l.plotHeight() - 2), Qt::red), 0);
}

TEST(PanePainter, LocalHighsAndLowsAreLabelled)
{
    TGS gs;
    Bars bars = alternating(60);
    bars.high[30] = 130;
    bars.low[45] = 80;
    feed(gs, bars);
    PaneFlags flags;
    flags.pricePane = true;
    flags.showHighLow = true;
    QImage image = blank();
    PaintPane(image, gs, flags, 0, -1, -1, 6);
    const PaneLayout l = MakePaneLayout(W, H, th(image), true, false, false, true, 6, 0, 60);
    // The peak is pushed against the top of the plot: its label sits right of the bar.
    EXPECT_GT(count(image, QRect(l.centre(30), l.T, 80, 30), QColor(255, 128, 0)), 5);
    EXPECT_GT(count(image, QRect(l.centre(45), l.bottom() - 30, 80, 30), QColor(0, 128, 0)), 5);
    flags.showHighLow = false;
    QImage plain = blank();
    PaintPane(plain, gs, flags, 0, -1, -1, 6);
    EXPECT_EQ(count(plain, plain.rect(), QColor(255, 128, 0)), 0);
}

TEST(PanePainter, OpenHighLowCloseBarsAndCloseDots)
{
    TGS gs;
    feed(gs, alternating(10));
    PaneFlags flags;
    flags.pricePane = true;
    flags.candleStyle = 1;
    QImage image = blank();
    PaintPane(image, gs, flags, 0, -1, -1, 12);
    EXPECT_GT(count(image, image.rect(), PaintRoutines::FromBgr(0xFF0000)), 0); // blue up bars
    EXPECT_GT(count(image, image.rect(), PaintRoutines::FromBgr(0x804000)), 0);

    // Only a close series: dots, red when rising, aqua otherwise.
    TGS closes;
    const std::vector<double> c = {10, 11, 10, 12};
    closes.AddSeriesData(u"close"_s, c.data(), 4);
    QImage dots = blank();
    PaintPane(dots, closes, flags, 0, -1, -1, 12);
    EXPECT_GT(count(dots, dots.rect(), Qt::red), 0);
    EXPECT_GT(count(dots, dots.rect(), Qt::cyan), 0);
}

TEST(PanePainter, MacdPaneHasItsZeroLineAndColouredSticks)
{
    TGS price;
    feed(price, alternating(120));
    TGS pane(&price);
    ASSERT_TRUE(pane.CompileText(
        u"TECHNAME:=MACD;\nDIF:EMA(CLOSE,12)-EMA(CLOSE,26);\nDEA:EMA(DIF,9);\n"
        u"MACD:(DIF-DEA)*2,COLORMAGENTA;\nCOLORSTICK(MACD,COLORRED,COLORCYAN);"_s));
    PaneFlags flags;
    QStringList texts;
    flags.texts = &texts;
    QImage image = blank();
    const PaneResult r = PaintPane(image, pane, flags, 0, -1, -1, 3);
    ASSERT_TRUE(r.drawn);
    // The title begins with the name, and the sticks of MACD repeat no value.
    const QStringList titles = texts.filter(QRegularExpression(u"^title\t"_s));
    ASSERT_EQ(titles.size(), 4) << texts.join(u'|').toStdString();
    EXPECT_EQ(titles[0], u"title\t0\tMACD "_s);
    EXPECT_TRUE(titles[1].startsWith(u"title\t0\tDIF:"_s));
    EXPECT_TRUE(titles[2].startsWith(u"title\t0\tDEA:"_s));
    EXPECT_TRUE(titles[3].startsWith(u"title\t0\tMACD:"_s));
    ASSERT_LT(r.low, 0);
    ASSERT_GT(r.high, 0);
    const PaneLayout l = MakePaneLayout(W, H, th(image), true, false, false, true, 3, 0, 120);
    ValueRange range;
    range.setBounds(r.high, r.low);
    const int zero = range.y(l, 0);
    // The white zero line runs across the plot, between the sticks.
    int white = 0;
    for (int x = l.f; x < l.right(); ++x)
        white += at(image, x, zero) == QColor(Qt::white);
    EXPECT_GT(white, (l.right() - l.f) / 4);
    EXPECT_GT(count(image, QRect(l.f, l.T, l.right() - l.f, zero - l.T), Qt::red), 0);
    EXPECT_GT(count(image, QRect(l.f, zero + 1, l.right() - l.f, l.bottom() - zero - 1), Qt::cyan),
              0);
    EXPECT_GT(count(image, l.f > 0 ? image.rect() : QRect(0, l.T, l.right(), l.plotHeight()),
                    Qt::magenta),
              0);
}

TEST(PanePainter, AFlatNegativeSeriesLeavesThePaneEmpty)
{
    TGS price;
    feed(price, alternating(30));
    TGS pane(&price);
    ASSERT_TRUE(pane.CompileText(u"X:CLOSE*0-5;"_s));
    QImage image = blank();
    const PaneResult r = PaintPane(image, pane, PaneFlags(), 0, -1, -1, 5);
    EXPECT_FALSE(r.drawn);
    const PaneLayout l = MakePaneLayout(W, H, th(image), true, false, false, true, 5, 0, 30);
    // Plot untouched: no line, no scale labels.
    EXPECT_EQ(
        count(image, QRect(l.f + 1, l.T + 1, l.right() - l.f - 2, l.plotHeight() - 2), Qt::black),
        (l.right() - l.f - 2) * (l.plotHeight() - 2));
}

TEST(PanePainter, TitleShowsTheErrorTextOfABrokenFormula)
{
    TGS pane;
    feed(pane, alternating(30));
    PaneFlags flags;
    QImage clean = blank();
    PaintPane(clean, pane, flags, 0, -1, -1, 5);
    flags.error = u"第1行发现错误:X:=NOSUCH+1"_s;
    QImage broken = blank();
    PaintPane(broken, pane, flags, 0, -1, -1, 5);
    // Text is anti-aliased: count the reddish pixels of the title row.
    auto reddish = [](const QImage &image) {
        int found = 0;
        for (int y = 0; y < th(image); ++y)
            for (int x = 0; x < W - 55; ++x)
                found += at(image, x, y).red() > 120 &&
                         at(image, x, y).green() < 0.7 * at(image, x, y).red();
        return found;
    };
    EXPECT_EQ(reddish(clean), 0);
    EXPECT_GT(reddish(broken), 40);
}

TEST(PanePainter, LineColoursAndTheMessageForATextWithoutPrice)
{
    TGS price;
    feed(price, alternating(30));
    TGS pane(&price);
    QStringList messages;
    PaneFlags flags;
    flags.message = [&](const QString &text) { messages << text; };
    ASSERT_TRUE(pane.CompileText(u"A:CLOSE,COLOR00FFFF;\nB:CLOSE+3,COLORFF0000;\n"
                                 u"DRAWTEXT(CLOSE>0,5,'HI');"_s));
    QImage image = blank();
    PaintPane(image, pane, flags, 0, -1, -1, 8);
    EXPECT_GT(count(image, image.rect(), Qt::yellow), 30);
    EXPECT_GT(count(image, image.rect(), Qt::blue), 30);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first(), u"变量名: 5 没有定义!"_s);
}

TEST(PanePainter, CursorBarFollowsTheCursorAndStaysInsideThePane)
{
    TGS gs;
    feed(gs, alternating(40));
    PaneFlags flags;
    flags.pricePane = true;
    flags.showCursor = true;
    flags.dateAxis = true;
    QImage image = blank();
    PaneResult r = PaintPane(image, gs, flags, 0, 100, 5 * 10 + 2, 5);
    EXPECT_EQ(r.cursorBar, 10);
    EXPECT_NE(r.cursorValue, PaneResult::NoValue);
    // Above the plot: no horizontal line, no value.
    r = PaintPane(image, gs, flags, 0, 2, 52, 5);
    EXPECT_EQ(r.cursorValue, PaneResult::NoValue);
    // Keyboard cursor: the bar number, clamped to the visible bars.
    r = PaintPane(image, gs, flags, 0, -2, 500, 5);
    EXPECT_EQ(r.cursorBar, 39);
}

TEST(PaintRoutines, GradientsIconsAndSmoothLines)
{
    QImage image(100, 50, QImage::Format_RGB32);
    PaintRoutines::GradientFill(image, Qt::red, Qt::blue, 0);
    EXPECT_EQ(at(image, 99, 49), QColor(Qt::red));
    PaintRoutines::GradientFill(image, Qt::red, Qt::blue, 1);
    EXPECT_EQ(at(image, 0, 10), QColor(Qt::red));
    EXPECT_EQ(at(image, 50, 10), QColor(128, 0, 128)); // halfway, rounded
    PaintRoutines::GradientFill(image, Qt::red, Qt::blue, 2);
    EXPECT_EQ(at(image, 99, 10), QColor(Qt::red));
    PaintRoutines::GradientFill(image, Qt::red, Qt::blue, 4);
    EXPECT_EQ(at(image, 10, 49), QColor(Qt::red));
    PaintRoutines::GradientFill(image, Qt::red, Qt::blue, 8);
    EXPECT_EQ(at(image, 99, 49), QColor(Qt::red));
    PaintRoutines::GradientFill(image, Qt::white, Qt::black, 9);
    EXPECT_GT(at(image, 50, 25).red(), 240);
    EXPECT_LT(at(image, 0, 0).red(), 10);

    for (int i = 1; i <= PaneIcons::Count; ++i)
        EXPECT_FALSE(PaneIcons::Icon(i).isNull()) << i;
    EXPECT_TRUE(PaneIcons::Icon(0).isNull());
    EXPECT_TRUE(PaneIcons::Icon(22).isNull());

    image.fill(Qt::black);
    PaintRoutines::DrawSmoothLine(image, 0, 0, 99, 49, Qt::white);
    EXPECT_GT(at(image, 50, 25).red(), 100);
    EXPECT_EQ(at(image, 50, 5), QColor(Qt::black));
    PaintRoutines::DrawSmoothLine(image, 10.5, 10, 10.5, 40, Qt::green); // vertical: plain
    EXPECT_EQ(at(image, 10, 20), QColor(Qt::green));
}

TEST(PanePainter, ADeferredCursorPaintsTheSamePictureAsAWholePaint)
{
    TGS gs;
    const Bars b = alternating(60);
    feed(gs, b);
    ASSERT_TRUE(gs.CompileText(u"MA5:MA(CLOSE,5);\r\nMA10:MA(CLOSE,10),COLORRED;"_s));
    PaneFlags flags;
    flags.pricePane = true;
    flags.showCursor = true;
    flags.dateAxis = true;
    for (const auto &[cursorY, cursorX] :
         {std::pair{80, 120}, std::pair{-2, 30}, std::pair{-1, -1}}) {
        QImage whole = blank();
        const PaneResult direct = PaintPane(whole, gs, flags, 0, cursorY, cursorX, 6);
        PaneFlags deferred = flags;
        deferred.deferCursor = true;
        QImage base = blank();
        PaneResult result = PaintPane(base, gs, deferred, 0, cursorY, cursorX, 6);
        EXPECT_EQ(result.titles.size(), 2);
        QImage overlay = base;
        PaintPaneCursor(overlay, gs, flags, result, cursorY, cursorX);
        EXPECT_EQ(overlay, whole) << cursorY << "," << cursorX;
        EXPECT_EQ(result.cursorBar, direct.cursorBar);
        EXPECT_EQ(result.cursorValue, direct.cursorValue);
        if (cursorX >= 0) {
            EXPECT_NE(base, whole); // the cursor and its values are not in the base
        }
    }
}

// Texts laid out once and drawn from the cache look as texts drawn afresh: the
// title, its values, the scales, the date axis, the last close and the cursor.
TEST(PanePainter, TextsFromTheCacheLookAsTextsDrawnAfresh)
{
    TGS gs;
    const Bars b = alternating(60);
    feed(gs, b);
    ASSERT_TRUE(gs.CompileText(u"MA5:MA(CLOSE,5);\r\nMA10:MA(CLOSE,10),COLORRED;"_s));
    gs.SetSymbol(u"伦敦金"_s, u"XAUUSD"_s);
    PaneFlags flags;
    flags.pricePane = true;
    flags.showCursor = true;
    flags.dateAxis = true;
    flags.periodMinutes = 1440;
    flags.digits = 2;
    QImage fresh = blank();
    PaintPane(fresh, gs, flags, 0, 80, 120, 6);
    PaneTextCache cache;
    flags.textCache = &cache;
    for (int paint = 0; paint < 2; ++paint) { // laid out, then read back
        QImage cached = blank();
        PaintPane(cached, gs, flags, 0, 80, 120, 6);
        EXPECT_EQ(cached, fresh) << paint;
    }
    const QFont font(u"Tahoma"_s, 8);
    EXPECT_EQ(cache.Get(u"2026.12.30"_s, font).width,
              QFontMetrics(font).horizontalAdvance(u"2026.12.30"_s));
}
