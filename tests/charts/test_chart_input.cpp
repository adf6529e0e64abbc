// The chart under the mouse and the keyboard, offscreen: dragging, zoom keys,
// pane count keys, drawing a trend line, the menu's file commands.
#include "ChartFixture.h"
#include "formula/EditFunc.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void mouse(TGP &chart, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, chart.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&chart, &event);
}

void drag(TGP &chart, QPoint from, QPoint to)
{
    mouse(chart, QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(chart, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    mouse(chart, QEvent::MouseMove, to, Qt::LeftButton);
    mouse(chart, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

void key(TGP &chart, int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(&chart, &event);
}

// A chart of 300 hourly bars, shown, with MACD under the price pane.
struct Chart
{
    Chart()
    {
        library.LoadFromFile(LibraryFile);
        chart.resize(800, 500);
        chart.SetIndicators(&library);
        chart.SetProgramDir(dir.dir.path());
        feedBars(chart, 300);
        chart.SetTemplate({u"MACD"_s});
        chart.ApplyTemplate();
        chart.show();
        chart.RenderImage();
    }
    // The time of the bar the bar-information label shows for the cursor at.
    QDateTime barUnder(QPoint at)
    {
        QDateTime shown;
        const auto c = QObject::connect(
            &chart, &TGP::OnShowKLineEvent, &chart,
            [&](double, double, double, double, const QDateTime &t) { shown = t; });
        mouse(chart, QEvent::MouseMove, at, Qt::NoButton);
        chart.RenderImage();
        QObject::disconnect(c);
        return shown;
    }
    bool silverNear(QPoint at)
    {
        const QImage picture = chart.RenderImage();
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (picture.pixelColor(at + QPoint(dx, dy)) == QColor(0xC0, 0xC0, 0xC0))
                    return true;
        return false;
    }

    ProgramDir dir;
    TIndicators library;
    TGP chart;
};

} // namespace

// The bars follow the pointer by whole bars, whatever their width.
TEST(ChartInput, DraggingRightBringsEarlierBarsUnderThePointer)
{
    Chart c;
    c.chart.SetShowCursor(true);
    c.chart.SetLeftBar(150);
    const QPoint at(300, 100);
    for (int scale : {5, 10, 20}) {
        c.chart.SetScale(scale);
        c.chart.RenderImage();
        const QDateTime before = c.barUnder(at);
        ASSERT_TRUE(before.isValid());
        drag(c.chart, at, at + QPoint(30, 0));
        EXPECT_EQ(c.barUnder(at), before.addSecs(-(30 / scale) * 3600)) << scale;
    }
}

TEST(ChartInput, KeysZoomWithinLimitsAndSetThePaneCount)
{
    Chart c;
    for (int i = 0; i < 10; ++i)
        key(c.chart, Qt::Key_Up);
    // 5 doubles while scale x 6 < 800: 10, 20, 40, 80, 160 (960 is not below 800).
    EXPECT_EQ(c.chart.Scale(), 160);
    for (int i = 0; i < 10; ++i)
        key(c.chart, Qt::Key_Down);
    EXPECT_EQ(c.chart.Scale(), 1);
    key(c.chart, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(c.chart.TechWindows(), 2);
    key(c.chart, Qt::Key_4, Qt::ControlModifier);
    EXPECT_EQ(c.chart.TechWindows(), 4);
    key(c.chart, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(c.chart.TechWindows(), 10);
}

TEST(ChartInput, LeftAndRightStepTheCrossHair)
{
    Chart c;
    QList<QDateTime> shown;
    QObject::connect(&c.chart, &TGP::OnShowKLineEvent, &c.chart,
                     [&](double, double, double, double, const QDateTime &t) { shown << t; });
    key(c.chart, Qt::Key_Left); // off: the bar before the last
    c.chart.RenderImage();
    EXPECT_TRUE(c.chart.ShowCursor());
    ASSERT_FALSE(shown.isEmpty());
    const QDateTime last = shown.last();
    key(c.chart, Qt::Key_Left);
    c.chart.RenderImage();
    EXPECT_EQ(shown.last(), last.addSecs(-3600));
    key(c.chart, Qt::Key_Right); // two keys without a paint between them
    key(c.chart, Qt::Key_Right);
    c.chart.RenderImage();
    EXPECT_EQ(shown.last(), last.addSecs(3600)); // the last bar
}

TEST(ChartInput, TrendLineFollowsScrollingUntilItIsDeleted)
{
    Chart c;
    c.chart.SetLeftBar(150);
    c.chart.RenderImage();
    c.chart.StartTool(XXLine::TrendLine, 0xC0C0C0);
    ASSERT_TRUE(c.chart.Drawing());
    drag(c.chart, {200, 80}, {400, 160});
    EXPECT_FALSE(c.chart.Drawing());
    const auto &lines = c.chart.Engine(0).ChartLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].tool, XXLine::TrendLine);
    EXPECT_EQ(lines[0].bar[1] - lines[0].bar[0], 200 / c.chart.Scale());
    const QPoint p1 = c.chart.ObjectPoint(0, 0, 0);
    EXPECT_NEAR(p1.x(), 200, c.chart.Scale());
    EXPECT_NEAR(p1.y(), 80, 2);
    EXPECT_TRUE(c.silverNear(p1));

    // A drag of 30 pixels scrolls 30 pixels of bars: the line's points move with them.
    drag(c.chart, {300, 200}, {330, 200});
    c.chart.RenderImage();
    const QPoint moved = c.chart.ObjectPoint(0, 0, 0);
    EXPECT_EQ(moved.x(), p1.x() + 30);
    EXPECT_TRUE(c.silverNear(moved));
    // Hovering within 3 pixels of it shows the hand.
    mouse(c.chart, QEvent::MouseMove, moved + QPoint(0, 2), Qt::NoButton);
    EXPECT_EQ(c.chart.HoveredObject(), QPoint(0, 0));
    EXPECT_EQ(c.chart.cursor().shape(), Qt::PointingHandCursor);

    c.chart.RunCommand(u"删除画线"_s);
    EXPECT_TRUE(c.chart.Engine(0).ChartLines().empty());
    EXPECT_FALSE(c.silverNear(moved));
}

TEST(ChartInput, APressInAnotherPanePlacesNothingAndKeepsTheTool)
{
    Chart c;
    c.chart.StartTool(XXLine::GannFan);
    const int below = c.chart.PaneHeights()[0] + 30;
    drag(c.chart, {200, below}, {300, below + 20});
    EXPECT_TRUE(c.chart.Engine(0).ChartLines().empty());
    EXPECT_TRUE(c.chart.Drawing());
    EXPECT_EQ(c.chart.SelectedPane(), 1);
}

TEST(ChartInput, DataAndSnapshotFilesHaveSafeNamesAndLoadBack)
{
    Chart c;
    c.chart.SetStkLabel(u"XAU/USD"_s);
    const QString data = c.chart.SaveIndicatorData(1);
    ASSERT_FALSE(data.isEmpty());
    EXPECT_EQ(QFileInfo(data).absolutePath(), QDir(c.dir.dir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(data).fileName(), u"XAU_USD_1小时_MACD.txt"_s);
    QFile dump(data);
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dump.readAll().contains("|"));

    const QString raw = c.chart.SaveRawData(0);
    ASSERT_FALSE(raw.isEmpty());
    EXPECT_EQ(QFileInfo(raw).fileName(), u"XAU_USD_1小时.bin"_s);
    QFile snapshot(raw);
    ASSERT_TRUE(snapshot.open(QIODevice::ReadOnly));
    EXPECT_TRUE(snapshot.read(9) == "MORVANTIX");
    snapshot.close();

    TGP other;
    other.resize(600, 400);
    other.SetProgramDir(c.dir.dir.path());
    EXPECT_TRUE(other.LoadRawData(0, raw));
    EXPECT_EQ(other.BarCount(), 300);
    EXPECT_DOUBLE_EQ((*other.Engine(0).FindSeries(u"close"_s))[299],
                     (*c.chart.Engine(0).FindSeries(u"close"_s))[299]);
    EXPECT_FALSE(other.LoadRawData(0, c.dir.dir.filePath(u"missing.bin"_s)));

    const QString whole = c.chart.SaveImage(true);
    EXPECT_EQ(QFileInfo(whole).fileName(), u"伦敦金_XAU_USD_ALL.BMP"_s);
    EXPECT_EQ(QImage(whole).size(), c.chart.size());
}

TEST(ChartInput, PopupMenuListsCommandsAndIndicatorGroups)
{
    Chart c;
    QMenu *menu = c.chart.PopupMenu();
    QStringList captions;
    for (const QAction *a : menu->actions())
        captions << (a->isSeparator() ? u"-"_s : a->text());
    EXPECT_EQ(
        captions.mid(0, 14),
        (QStringList{u"删除指标"_s, u"删除画线"_s, u"-"_s, u"缩进"_s, u"-"_s, u"放大"_s, u"缩小"_s,
                     u"-"_s, u"蜡烛图"_s, u"美国线"_s, u"高清图像"_s, u"-"_s, u"画线"_s, u"-"_s}));
    EXPECT_EQ(captions.value(14), u"常用指标"_s);
    EXPECT_EQ(captions.value(21), u"保存模板"_s);
    // Every group of the shipped library has indicators; "&" reads as written.
    QStringList listed;
    for (int g = 14; g < 20; ++g) {
        const QMenu *group = menu->actions()[g]->menu();
        ASSERT_TRUE(group);
        EXPECT_FALSE(group->actions().isEmpty()) << captions.value(g).toStdString();
        for (const QAction *a : group->actions())
            listed << a->text();
    }
    EXPECT_TRUE(listed.contains(u"W&&R 威廉指标"_s)) << listed.join(u' ').toStdString();
    // The smoothed-line switch shows its state.
    QAction *smooth = menu->actions()[10];
    smooth->trigger();
    EXPECT_TRUE(c.chart.SmoothLines());
    // Buy and sell from the chart open the order ticket, as the board's boxes do.
    QList<int> sides;
    QObject::connect(&c.chart, &TGP::OnTradeEvent, [&sides](int side) { sides << side; });
    for (QAction *a : menu->actions()) {
        if (a->text() == u"买入"_s || a->text() == u"卖出"_s)
            a->trigger();
    }
    EXPECT_EQ(sides, (QList<int>{1, 0}));
    const QMenu *common = menu->actions()[14]->menu();
    ASSERT_TRUE(common);
    ASSERT_FALSE(common->actions().isEmpty());
    EXPECT_TRUE(common->actions().first()->text().startsWith(u"BOLL "_s));
    // An indicator item adds its indicator to the chart.
    for (QAction *a : common->actions()) {
        if (a->text().startsWith(u"KDJ "_s))
            a->trigger();
    }
    EXPECT_TRUE(c.chart.Template().contains(u"KDJ"_s));
    EXPECT_EQ(c.chart.TechWindows(), 3);
}

// The last item of the menu asks for a pending order at the price under the
// pointer; opened on a pane without prices it is off.
TEST(ChartInput, PendingOrderAtThisPriceAsksWithThePriceUnderThePointer)
{
    Chart c;
    QList<double> asked;
    QObject::connect(&c.chart, &TGP::PendingOrderRequested,
                     [&asked](double price) { asked << price; });
    const auto openAt = [&c](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, c.chart.mapToGlobal(at));
        QApplication::sendEvent(&c.chart, &event);
        c.chart.PopupMenu()->hide();
        return c.chart.PopupMenu()->actions().last();
    };
    const QPoint inPrices(300, c.chart.PaneHeights()[0] / 2);
    QAction *item = openAt(inPrices);
    EXPECT_EQ(item->text(), u"在此价格挂单"_s);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    const double price = c.chart.PriceAt(inPrices.y());
    EXPECT_GT(price, 0);
    EXPECT_EQ(asked, QList<double>{price});
    item = openAt(QPoint(300, c.chart.PaneHeights()[0] + 40)); // the MACD pane
    EXPECT_FALSE(item->isEnabled());
}

TEST(ChartInput, AnEditedFormulaThatFailsAtRunTimeGivesOneNoticeAndTheChartRuns)
{
    Chart c;
    // Right-click the MACD pane: the editor opens on its program; OK compiles the edit.
    const QPoint inPane(200, c.chart.PaneHeights()[0] + 40);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, inPane, c.chart.mapToGlobal(inPane));
    QApplication::sendEvent(&c.chart, &menuEvent);
    c.chart.PopupMenu()->hide();
    ASSERT_EQ(c.chart.TargetPane(), 1);
    QString shownProgram;
    QTimer::singleShot(0, &c.chart, [&shownProgram] {
        auto *editor = qobject_cast<TEditFunc1 *>(QApplication::activeModalWidget());
        ASSERT_TRUE(editor);
        shownProgram = editor->Program();
        editor->SetProgram(u"A:C;\nX:WINNER(C);"_s);
        editor->accept();
    });
    c.chart.RunCommand(u"修改指标公式"_s);
    EXPECT_TRUE(shownProgram.contains(u"DIF"_s)); // upper-cased
    EXPECT_FALSE(c.chart.PaneError(1).isEmpty());
    const QString error = c.chart.PaneError(1);
    for (int i = 0; i < 5; ++i)
        c.chart.PutValue(u"close"_s, false, 2000 + i, true);
    c.chart.RenderImage();
    EXPECT_EQ(c.chart.PaneError(1), error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_DOUBLE_EQ((*c.chart.Engine(1).FindSeries(u"a"_s))[299], 2004);
}

TEST(ChartInput, EveryToolDrawsOnThePricePane)
{
    const int tools[] = {XXLine::TrendLine,
                         XXLine::FibonacciArcs,
                         XXLine::FibonacciRetracement,
                         XXLine::GoldenSection,
                         XXLine::RegressionChannel,
                         XXLine::SpeedResistance,
                         XXLine::GannFan,
                         XXLine::Text,
                         XXLine::HorizontalLine,
                         XXLine::VerticalLine};
    const QString shots = qEnvironmentVariable("QVX_SHOT_DIR"); // pictures to look at
    for (int tool : tools) {
        Chart c;
        const QImage before = c.chart.RenderImage();
        c.chart.StartTool(tool, 0xC0C0C0);
        if (tool == XXLine::Text) {
            QTimer::singleShot(0, &c.chart, [] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                dialog->findChild<QPlainTextEdit *>()->setPlainText(u"突破 2050"_s);
                dialog->accept();
            });
        }
        drag(c.chart, {250, 200}, {450, 90});
        ASSERT_EQ(c.chart.Engine(0).ChartLines().size(), 1u) << tool;
        const QImage after = c.chart.RenderImage();
        // Text is smoothed: count what changed, and that the figure is grey.
        int changed = 0, grey = 0;
        for (int y = 0; y < c.chart.PaneHeights()[0]; ++y)
            for (int x = 0; x < after.width(); ++x) {
                const QColor now = after.pixelColor(x, y);
                if (now == before.pixelColor(x, y))
                    continue;
                ++changed;
                grey += now.red() == now.green() && now.green() == now.blue() && now.red() > 40;
            }
        EXPECT_GT(changed, 20) << tool;
        EXPECT_GT(grey * 2, changed) << tool;
        if (!shots.isEmpty())
            after.save(QDir(shots).filePath(u"tool-%1.png"_s.arg(tool)));
    }
}
