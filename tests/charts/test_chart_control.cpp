// The chart control and its pages offscreen: panes from templates, errors in the
// title instead of boxes, the page rules.
#include "ChartFixture.h"
#include "charts/UKWChartXMng.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "model/USYSResources.h"
#include "net/NetWait.h"
#include "quotes/UTickContainer.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool tabCloseVisible(const TKWChartXMng &m, int index)
{
    const QWidget *button = m.tabBar()->tabButton(index, QTabBar::RightSide);
    return button && !button->isHidden();
}

} // namespace

TEST(ChartControl, TemplateMakesOnePanePerIndicatorAndSharesThePricePane)
{
    TIndicators library;
    ASSERT_TRUE(library.LoadFromFile(LibraryFile));
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    chart.SetIndicators(&library);
    feedBars(chart, 300);
    ASSERT_EQ(chart.BarCount(), 300);

    // Two price-pane indicators share pane 0; MACD gets a pane of its own.
    chart.SetTemplate({u"ma"_s, u"BOLL"_s, u"MACD"_s});
    chart.ApplyTemplate();
    EXPECT_EQ(chart.TechWindows(), 2);
    EXPECT_TRUE(chart.Engine(0).FindSeries(u"ma1"_s));
    EXPECT_TRUE(chart.Engine(0).FindSeries(u"mid"_s) || chart.Engine(0).FindSeries(u"boll"_s));
    EXPECT_TRUE(chart.Engine(1).FindSeries(u"dif"_s));

    chart.SetTemplate({u"MACD"_s, u"KDJ"_s, u"NOSUCH"_s});
    chart.ApplyTemplate();
    ASSERT_EQ(chart.TechWindows(), 3);
    const QImage picture = chart.RenderImage();
    EXPECT_EQ(chart.PaneHeights(), (QVector<int>{208, 104, 106})); // 418 = 4 shares of 104 + 2
    EXPECT_FALSE(picture.isNull());
    // A fourth pane is refused once four are shown.
    chart.SetTechWindows(4);
    chart.AddIndicator(u"RSI"_s, true);
    EXPECT_FALSE(chart.Template().contains(u"RSI"_s));

    // A tick folds into the last bar: every pane runs again and the newest bar shows.
    chart.PutValue(u"close"_s, false, 2500, true);
    EXPECT_EQ(chart.LeftBar(), 301);
    chart.RenderImage();
    EXPECT_LT(chart.LeftBar(), 300);
    EXPECT_GT(chart.LeftBar(), 0);
}

// The title names the period in the table's language; saved file names keep the
// built-in caption.
TEST(ChartControl, ThePeriodInTheTitleComesFromTheLanguageTable)
{
    TSYSResources table;
    table.AddText(u"TGP"_s, u"PeriodCaption(4)"_s, true, u"30 min"_s);
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 100);
    chart.SetZhouQi(TWeekStyle::wsMin30);
    chart.RenderImage();
    EXPECT_EQ(chart.Engine(0).PeriodCaption(), u"30分钟"_s);
    chart.SetResources(&table);
    chart.RenderImage();
    EXPECT_EQ(chart.Engine(0).PeriodCaption(), u"30 min"_s);
    EXPECT_EQ(chart.Week(), u"30分钟"_s);
}

TEST(ChartControl, ErrorsGoToThePaneTitleOnceWithoutAMessageBox)
{
    TIndicators library;
    ASSERT_TRUE(library.LoadFromFile(LibraryFile));
    library.AddIndicator(u"BROKEN"_s, u"X:NOSUCHNAME+1;"_s);
    TGP chart;
    chart.resize(600, 400);
    chart.SetIndicators(&library);
    feedBars(chart, 50);
    chart.SetTemplate({u"BROKEN"_s});
    chart.ApplyTemplate();
    ASSERT_EQ(chart.TechWindows(), 2);
    EXPECT_FALSE(chart.PaneError(1).isEmpty());
    const QString error = chart.PaneError(1);
    // Ticks keep running the broken pane: the same error stays, no box appears.
    for (int i = 0; i < 5; ++i)
        chart.PutValue(u"close"_s, false, 2000 + i, true);
    chart.RenderImage();
    EXPECT_EQ(chart.PaneError(1), error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QApplication::topLevelWidgets().size() <= 1);
}

TEST(ChartControl, ZoomKeepsItsLimitsAndTheCursorReportsTheBar)
{
    TGP chart;
    chart.resize(590, 300);
    feedBars(chart, 200);
    chart.SetScale(100);
    chart.ZoomIn(); // 600 is not below 590
    EXPECT_EQ(chart.Scale(), 100);
    chart.ZoomOut();
    EXPECT_EQ(chart.Scale(), 50);
    chart.SetScale(2);
    chart.ZoomOut();
    chart.ZoomOut();
    EXPECT_EQ(chart.Scale(), 1);
    chart.ZoomOut();
    EXPECT_EQ(chart.Scale(), 1);

    chart.SetScale(5);
    QList<double> closes;
    QObject::connect(&chart, &TGP::OnShowKLineEvent, &chart,
                     [&](double, double, double, double close, const QDateTime &time) {
                         closes << close;
                         EXPECT_TRUE(time.isValid());
                     });
    chart.SetShowCursor(true);
    chart.RenderImage();
    const int paints = chart.PanePaints();
    chart.SetCursorPos(12, 40); // bar LeftBar + 2
    chart.RenderImage();
    ASSERT_FALSE(closes.isEmpty());
    // The cross-hair is written over the panes as painted: none is painted again.
    EXPECT_EQ(chart.PanePaints(), paints);
    EXPECT_DOUBLE_EQ(closes.last(), *std::prev(chart.Engine(0).FindSeries(u"close"_s)->data() +
                                               chart.LeftBar() + 3));
}

TEST(ChartControl, BoardBoxesAskForOrders)
{
    TGP chart;
    chart.resize(700, 400);
    feedBars(chart, 60);
    chart.SetShowBoard(true);
    chart.SetBoradWidth(100);
    TTickData tick;
    tick.Bid = 2001.5;
    tick.Ask = 2002;
    chart.SetLastTick(tick);
    const QImage picture = chart.RenderImage();
    ASSERT_TRUE(chart.SellBox().left() >= 600 && chart.BuyBox().top() > chart.SellBox().bottom());
    QList<int> sides;
    QObject::connect(&chart, &TGP::OnTradeEvent, &chart, [&](int side) { sides << side; });
    for (const QRect &box : {chart.BuyBox(), chart.SellBox(), QRect(10, 10, 5, 5)}) {
        QMouseEvent press(QEvent::MouseButtonPress, box.center(), chart.mapToGlobal(box.center()),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&chart, &press);
    }
    EXPECT_EQ(sides, (QList<int>{1, 0}));
    // The plot is narrower by the board: its grey box sits left of x = 600.
    EXPECT_EQ(QColor(picture.pixel(650, 2)), QColor(Qt::black));
}

class ChartPagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A chart data server that accepts and never answers: pages ask and wait.
        ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
        pages = std::make_unique<TKWChartXMng>(program.dir.path());
        // The pages' bar stores observe this quote store.
        quotes.AddSymbol(u"XAUUSD"_s, u"XAUUSD"_s, 0.01, 50);
        quotes.SetActive(true);
        pages->Ticks = &quotes;
        pages->Connection.Host = u"127.0.0.1"_s;
        pages->Connection.Port = silent.serverPort();
        pages->resize(800, 500);
    }
    ChartProduct product(const QString &symbol) const
    {
        return {symbol + u"名"_s, symbol, symbol, 2};
    }

    ProgramDir program{{u"MACD"_s, u"KDJ"_s}};
    QTcpServer silent;
    TTickContainer quotes;
    std::unique_ptr<TKWChartXMng> pages;
};

TEST_F(ChartPagesTest, PageRules)
{
    pages->AddEmptyPage();
    ASSERT_EQ(pages->count(), 1);
    EXPECT_FALSE(tabCloseVisible(*pages, 0));

    // The empty start page is filled, not added to.
    ASSERT_TRUE(pages->OpenSymbolChart(product(u"XAUUSD"_s), 30));
    EXPECT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), u"XAUUSD名,M30"_s);

    ASSERT_TRUE(pages->OpenSymbolChart(product(u"EURUSD"_s), 120));
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->tabText(1), u"EURUSD名,H2"_s);
    EXPECT_TRUE(tabCloseVisible(*pages, 0));
    EXPECT_TRUE(tabCloseVisible(*pages, 1));

    // The same symbol (any case) and period: that page becomes active.
    ASSERT_TRUE(pages->OpenSymbolChart(product(u"xauusd"_s), 30));
    EXPECT_EQ(pages->count(), 2);
    EXPECT_EQ(pages->currentIndex(), 0);

    for (const QString &s : {u"GBPUSD"_s, u"USDJPY"_s, u"XAGUSD"_s})
        ASSERT_TRUE(pages->OpenSymbolChart(product(s), 60));
    ASSERT_EQ(pages->count(), 5);
    QStringList refused;
    QObject::connect(pages.get(), &TKWChartXMng::PageRefused, pages.get(),
                     [&](const QString &text) { refused << text; });
    EXPECT_FALSE(pages->OpenSymbolChart(product(u"AUDUSD"_s), 60));
    EXPECT_EQ(pages->count(), 5);
    ASSERT_EQ(refused.size(), 1);
    auto *box = pages->findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), refused.first());
    box->close();

    // Closing down to one page hides the last close button; the last page stays.
    while (pages->count() > 1)
        Q_EMIT pages->tabCloseRequested(pages->count() - 1);
    EXPECT_FALSE(tabCloseVisible(*pages, 0));
    Q_EMIT pages->tabCloseRequested(0);
    EXPECT_EQ(pages->count(), 1);
}

TEST_F(ChartPagesTest, APageAppliesChartindDatOnceItsBarsArrive)
{
    pages->AddEmptyPage();
    ASSERT_TRUE(pages->OpenSymbolChart(product(u"XAUUSD"_s), 120));
    TfrmStockChart *frame = pages->ActiveFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Chart()->Template(), (QStringList{u"MACD"_s, u"KDJ"_s}));
    EXPECT_EQ(frame->Chart()->TechWindows(), 1);
    frame->Store()->HandleReply(chartReply(frame->Store()->Request(), 120));
    EXPECT_TRUE(frame->Loaded());
    EXPECT_EQ(frame->Chart()->TechWindows(), 3);
    EXPECT_EQ(frame->Chart()->ZhouQi(), TWeekStyle::wsMin30); // 120 has no period index of its own
    EXPECT_EQ(frame->Chart()->BarCount(), 120);

    // Quotes of the page's symbol renew the sell and buy captions.
    QStringList captions;
    QObject::connect(pages.get(), &TKWChartXMng::TradeCaptionsChanged, pages.get(),
                     [&](const QString &sell, const QString &buy) { captions << sell << buy; });
    TTickData tick;
    tick.setSymbol(u"XAUUSD"_s);
    tick.Bid = 2010.5;
    tick.Ask = 2011.25;
    tick.Time = qint32(QDateTime::currentSecsSinceEpoch());
    quotes.ProcessTick(tick);
    EXPECT_EQ(captions, (QStringList{u"卖出 2010.50"_s, u"买入 2011.25"_s}));
    const Tbian *close = frame->Chart()->Engine(0).FindSeries(u"close"_s);
    EXPECT_DOUBLE_EQ((*close)[close->count() - 1], 2010.5);

    // The library saved and applied again to the open pages.
    ASSERT_TRUE(pages->SaveIndicators());
    EXPECT_TRUE(QFile::exists(program.dir.filePath(u"Chart.ind"_s)));
    EXPECT_EQ(frame->Chart()->TechWindows(), 3);
}

TEST_F(ChartPagesTest, QuotesReachEveryPageButOnlyTheShownOnePaints)
{
    pages->show();
    pages->AddEmptyPage();
    ASSERT_TRUE(pages->OpenSymbolChart(product(u"XAUUSD"_s), 60));
    TfrmStockChart *hidden = pages->ActiveFrame();
    hidden->Store()->HandleReply(chartReply(hidden->Store()->Request(), 80));
    ASSERT_TRUE(pages->OpenSymbolChart(product(u"XAUUSD"_s), 240));
    TfrmStockChart *shown = pages->ActiveFrame();
    shown->Store()->HandleReply(chartReply(shown->Store()->Request(), 80));
    ASSERT_NE(hidden, shown);
    QApplication::processEvents();
    const int hiddenPaints = hidden->Chart()->PanePaints();
    const int shownPaints = shown->Chart()->PanePaints();

    TTickData tick;
    tick.setSymbol(u"XAUUSD"_s);
    tick.Ask = 2101;
    tick.Time = qint32(QDateTime::currentSecsSinceEpoch());
    for (int i = 0; i < 3; ++i) {
        tick.Bid = 2100 + i;
        quotes.ProcessTick(tick);
        QApplication::processEvents();
    }
    for (const TfrmStockChart *frame : {hidden, shown}) {
        const Tbian *close = frame->Chart()->Engine(0).FindSeries(u"close"_s);
        EXPECT_DOUBLE_EQ((*close)[close->count() - 1], 2102);
    }
    EXPECT_EQ(hidden->Chart()->PanePaints(), hiddenPaints);
    EXPECT_GT(shown->Chart()->PanePaints(), shownPaints);
}
