// The chart control and its pages offscreen: panes from templates, errors in the
// title instead of boxes, the page rules.
#include "ChartFixture.h"
#include "charts/UKWChartXMng.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/UCustBillItem.h"
#include "model/USYSResources.h"
#include "net/NetWait.h"
#include "quotes/UTickContainer.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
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
    // A fourth indicator pane is refused, and the price pane's title says why; an
    // overlay of the price pane still joins.
    chart.SetTechWindows(4);
    chart.AddIndicator(u"RSI"_s, true);
    EXPECT_FALSE(chart.Template().contains(u"RSI"_s));
    EXPECT_TRUE(chart.PaneError(0).contains(u"RSI"_s));
    chart.AddIndicator(u"BOLL"_s, true);
    EXPECT_TRUE(chart.Template().contains(u"BOLL"_s));

    // A tick folds into the last bar: every pane runs again and the newest bar shows.
    chart.PutValue(u"close"_s, false, 2500, true);
    EXPECT_EQ(chart.LeftBar(), 301);
    chart.RenderImage();
    EXPECT_LT(chart.LeftBar(), 300);
    EXPECT_GT(chart.LeftBar(), 0);
}

// A quote moves the view only when the newest bar was in it: a trader browsing
// history keeps his place while the newest bar goes on updating off-screen.
TEST(ChartControl, AQuoteKeepsABrowsedViewAndEndReturnsToTheNewestBar)
{
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 300);
    chart.RenderImage();
    ASSERT_TRUE(chart.NewestInView());
    auto quote = [&chart](bool newBar, double close) {
        if (newBar) {
            for (const QString &name : {u"date"_s, u"time"_s, u"open"_s})
                chart.PutValue(name, true, name == u"open"_s ? close : 0, false);
        }
        for (const QString &name : {u"high"_s, u"low"_s})
            chart.PutValue(name, newBar, close, false);
        chart.PutValue(u"close"_s, newBar, close, true);
        chart.RenderImage();
    };
    chart.SetLeftBar(100);
    chart.RenderImage();
    EXPECT_FALSE(chart.NewestInView());
    EXPECT_FALSE(chart.NewestButton().isEmpty());
    for (int i = 0; i < 5; ++i)
        quote(i % 2 == 0, 2500 + i);
    EXPECT_EQ(chart.LeftBar(), 100);
    EXPECT_EQ(chart.BarCount(), 303);
    EXPECT_DOUBLE_EQ((*chart.Engine(0).FindSeries(u"close"_s))[302], 2504);

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&chart, &end);
    chart.RenderImage();
    EXPECT_TRUE(chart.NewestInView());
    EXPECT_TRUE(chart.NewestButton().isEmpty());
    const int shown = chart.LeftBar();
    EXPECT_GT(shown, 100);
    // Followed again: a new bar moves the view by one.
    quote(true, 2510);
    EXPECT_EQ(chart.LeftBar(), shown + 1);
    EXPECT_TRUE(chart.NewestInView());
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

// No dynamic, financial or index data in the terminal: the functions read 0.
TEST(ChartControl, InformationFunctionsReadZero)
{
    TIndicators library;
    ASSERT_TRUE(library.LoadFromFile(LibraryFile));
    library.AddIndicator(u"INFO"_s, u"A:=DYNAINFO(3);B:=FINANCE(1);Y:C*0+CAPITAL+TOTALCAPITAL;"
                                    "Z:ADVANCE+DECLINE+INDEXA+INDEXADV+INDEXDEC+INDEXC+INDEXH+"
                                    "INDEXL+INDEXO+INDEXV;"_s);
    TGP chart;
    chart.resize(600, 400);
    chart.SetIndicators(&library);
    feedBars(chart, 50);
    chart.SetTemplate({u"INFO"_s});
    chart.ApplyTemplate();
    chart.RenderImage();
    EXPECT_TRUE(chart.PaneError(1).isEmpty()) << chart.PaneError(1).toStdString();
    EXPECT_EQ(chart.Engine(1).ParameterLines(), (QStringList{u"a=  0.000"_s, u"b=  0.000"_s}));
    const Tbian *y = chart.Engine(1).FindSeries(u"y"_s);
    ASSERT_TRUE(y && y->count() == 50);
    EXPECT_EQ((*y)[49], 0.0);
    const Tbian *z = chart.Engine(1).FindSeries(u"z"_s);
    ASSERT_TRUE(z && z->count() == 50);
    EXPECT_EQ((*z)[0], 0.0);
    EXPECT_EQ((*z)[49], 0.0);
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

// The board's labels and the tab strip's heading speak the table's language; the
// texts dump lists each once however often the chart is drawn.
TEST(ChartControl, TheBoardAndTheTabStripTakeTheirTextsFromTheLanguageTable)
{
    TSYSResources english;
    const std::pair<QString, QString> entries[] = {
        {u"BoardSell"_s, u"Sell:"_s}, {u"BoardBuy"_s, u"Buy:"_s},
        {u"BoardHigh"_s, u"High:"_s}, {u"BoardLow"_s, u"Low:"_s},
        {u"BoardTime"_s, u"Time:"_s}, {u"TabHeading"_s, u"Indicators"_s}};
    for (const auto &[id, text] : entries)
        english.AddText(u"TGP"_s, id, true, text);
    TGP chart;
    chart.resize(900, 400);
    feedBars(chart, 60);
    chart.SetShowBoard(true);
    chart.SetShowTab(true);
    TTickData tick;
    tick.Bid = 2001.5;
    tick.Ask = 2002;
    tick.High = 2010;
    tick.Low = 1990;
    chart.SetLastTick(tick);
    QStringList texts;
    chart.RecordTexts(&texts);
    chart.RenderImage();
    EXPECT_TRUE(texts.contains(u"board\t-1\t卖出:"_s)) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(u"tab\t-1\t指标"_s)) << texts.join(u'\n').toStdString();

    chart.SetResources(&english);
    chart.RenderImage();
    const QImage shown = chart.RenderImage();
    if (const QString dir = qEnvironmentVariable("QVX_SHOT_DIR"); !dir.isEmpty())
        shown.save(dir + u"/chart-board-english.png"_s);
    static const QRegularExpression han(u"\\p{Han}"_s);
    for (const auto &[id, text] : entries) {
        const QString kind = id == u"TabHeading"_s ? u"tab"_s : u"board"_s;
        EXPECT_EQ(texts.count(kind + u"\t-1\t"_s + text), 1) << text.toStdString();
    }
    for (const QString &t : std::as_const(texts))
        EXPECT_FALSE(t.startsWith(u"board"_s) && t.contains(han)) << t.toStdString();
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
    // The shown page repaints within its live frame; the hidden one never.
    EXPECT_TRUE(waitUntil(20 * TGP::LiveFrameMs,
                          [&] { return shown->Chart()->PanePaints() > shownPaints; }));
    EXPECT_EQ(hidden->Chart()->PanePaints(), hiddenPaints);
}

// A page's state as the workspace keeps it: written, read back and put on another
// page, whose bar set reaches further back; the drawing finds its bars by time.
TEST(ChartControl, APageStateRoundTripsAndItsDrawingsFindTheirBars)
{
    TIndicators library;
    ASSERT_TRUE(library.LoadFromFile(LibraryFile));
    const QByteArray request = TChartDataContainer::MakeRequest(u"XAUUSD"_s, 60, 2, 8);
    auto page = [&](TfrmStockChart &frame, int bars) {
        frame.resize(800, 418);
        frame.Chart()->resize(800, 418);
        frame.Chart()->SetIndicators(&library);
        frame.Store()->SymbolCode = u"XAUUSD"_s;
        frame.Store()->SetRequest(request);
        frame.Store()->HandleReply(chartReply(request, bars));
        frame.Chart()->RenderImage();
    };
    TfrmStockChart saved;
    page(saved, 300);
    saved.Chart()->SetTemplate({u"MA"_s, u"MACD"_s});
    saved.Chart()->ApplyTemplate();
    saved.Chart()->SetScale(10);
    saved.Chart()->SetPaneHeights({300, 118});
    XXLine line;
    line.tool = XXLine::GoldenSection;
    line.text = u"note"_s;
    line.bar = {100, 200, 0};
    line.price = {1990.5f, 2010.25f, 0};
    saved.Chart()->Engine(0).ChartLines().push_back(line);

    const std::optional<ChartPageState> state = ChartPageState::fromBytes(saved.State().toBytes());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->indicators, (QStringList{u"MA"_s, u"MACD"_s}));
    EXPECT_EQ(state->paneHeights, (QVector<int>{300, 118}));
    EXPECT_EQ(state->scale, 10);
    ASSERT_EQ(state->drawings.size(), 1);
    EXPECT_FALSE(ChartPageState::fromBytes(saved.State().toBytes().left(20)));
    EXPECT_FALSE(ChartPageState::fromBytes("not a page"));

    TfrmStockChart restored;
    page(restored, 320); // 20 older bars first
    restored.RestoreState(*state);
    EXPECT_EQ(restored.Chart()->Template(), state->indicators);
    EXPECT_EQ(restored.Chart()->PaneHeights(), state->paneHeights);
    EXPECT_EQ(restored.Chart()->Scale(), 10);
    const auto &lines = restored.Chart()->Engine(0).ChartLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].bar[0], 120);
    EXPECT_EQ(lines[0].bar[1], 220);
    EXPECT_EQ(lines[0].price, line.price);
    EXPECT_EQ(lines[0].text, u"note"_s);
    // A new bar set of the same symbol keeps the drawing on its bars.
    restored.Store()->HandleReply(chartReply(request, 310));
    ASSERT_EQ(restored.Chart()->Engine(0).ChartLines().size(), 1u);
    EXPECT_EQ(restored.Chart()->Engine(0).ChartLines()[0].bar[0], 110);
}

// The account on the chart: each position of the page's symbol at its opening
// price with side, lots and profit, its stop and limit, each pending order at its
// entry; the lines are painted on the price pane.
TEST(ChartControl, AccountLinesFromTheListsArePaintedOnThePricePane)
{
    TCustBills positions(TCustBills::OpenPositions), pending(TCustBills::PendingOrders);
    auto add = [](TCustBills &list, const QString &id, const QString &symbol, bool buy, double open,
                  double stop, double limit) {
        TCustBillItem *b = list.Add();
        b->BillId = id;
        b->Symbol = symbol;
        b->itype = buy ? TCustBillItem::Buy : TCustBillItem::Sell;
        b->Qty = 3;
        b->CloseQty = 1;
        b->Amount = 30;
        b->CloseAmount = 10;
        b->OpenPrice = open;
        b->Stop = stop;
        b->Limit = limit;
        b->MTMpl = buy ? 12.5 : -3;
    };
    add(positions, u"P1"_s, u"XAUUSD"_s, true, 2000.5, 1990, 2020);
    add(positions, u"P2"_s, u"EURUSD"_s, false, 1.1, 0, 0); // another symbol
    add(pending, u"E1"_s, u"xauusd"_s, false, 2010, 2015, 0);
    // 20 units of 100 a lot left: 0.2 lots, not the 2 quantity steps
    const QVector<AccountLine> lines = AccountLinesOf(&positions, &pending, u"XAUUSD"_s, 2, 100);
    struct Expected
    {
        AccountLine::Kind kind;
        QString bill;
        double price;
        QString text;
    } const expected[] = {
        {AccountLine::Position, u"P1"_s, 2000.5, u"买 0.2手 +12.50"_s},
        {AccountLine::Stop, u"P1"_s, 1990, u"止损 1990.00"_s},
        {AccountLine::Limit, u"P1"_s, 2020, u"止盈 2020.00"_s},
        {AccountLine::Pending, u"E1"_s, 2010, u"挂单 卖 0.2手 @2010.00"_s},
        {AccountLine::Stop, u"E1"_s, 2015, u"止损 2015.00"_s},
    };
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(lines[qsizetype(i)].kind, expected[i].kind) << i;
        EXPECT_EQ(lines[qsizetype(i)].billId, expected[i].bill) << i;
        EXPECT_EQ(lines[qsizetype(i)].price, expected[i].price) << i;
        EXPECT_EQ(lines[qsizetype(i)].text, expected[i].text) << i;
    }

    // The stop line, red and dashed, crosses the price pane at its price.
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 300);
    const QImage before = chart.RenderImage();
    chart.SetAccountLines({lines[1]});
    const QImage after = chart.RenderImage();
    int red = 0, changed = 0;
    for (int y = 0; y < chart.PaneHeights()[0]; ++y) {
        for (int x = 0; x < 700; ++x) {
            changed += after.pixel(x, y) != before.pixel(x, y);
            red += after.pixel(x, y) == qRgb(255, 70, 70);
        }
    }
    EXPECT_GT(red, 200);
    EXPECT_GT(changed, red); // and its label

    // The position's line, solid, is one pixel row of the buy colour across the pane.
    chart.SetAccountLines({lines[0]});
    const QImage position = chart.RenderImage();
    int rows = 0;
    for (int y = 0; y < chart.PaneHeights()[0]; ++y) {
        int blue = 0;
        for (int x = 0; x < 700; ++x)
            blue += position.pixel(x, y) == qRgb(60, 160, 255);
        rows += blue > 600;
    }
    EXPECT_EQ(rows, 1);
}

// Two hundred positions at one price are one line with one label; a position far
// from them keeps its own.
TEST(ChartControl, AccountLinesOnOneRowShareALineAndALabel)
{
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 300);
    QStringList texts;
    chart.RecordTexts(&texts);
    chart.RenderImage();
    const auto accountTexts = [&] {
        texts.clear();
        chart.RenderImage();
        return texts.filter(QRegularExpression(u"^account\t"_s));
    };
    ASSERT_TRUE(accountTexts().isEmpty());
    // The lowest low and highest high of the newest bars: both inside the plot.
    const Tbian &lows = *chart.Engine(0).FindSeries(u"low"_s);
    const Tbian &highs = *chart.Engine(0).FindSeries(u"high"_s);
    double low = lows[299], high = highs[299];
    for (int i = 250; i < 300; ++i) {
        low = qMin(low, lows[i]);
        high = qMax(high, highs[i]);
    }
    QVector<AccountLine> lines;
    for (int i = 0; i < 200; ++i)
        lines.append({AccountLine::Position, u"P%1"_s.arg(i), low, true, u"buy %1"_s.arg(i)});
    lines.append({AccountLine::Position, u"Q"_s, high, false, u"far"_s});
    chart.SetAccountLines(lines);
    const QStringList labels = accountTexts();
    ASSERT_EQ(labels.size(), 2) << labels.join(u'|').toStdString();
    EXPECT_TRUE(labels[0].endsWith(u"\tfar"_s)); // the higher price is nearer the top
    EXPECT_TRUE(labels[1].endsWith(u"\tbuy 0"_s));
}

// The page's lines follow the lists' change notices, never a poll.
TEST(ChartControl, APageRedrawsItsAccountLinesOnTheListsNotices)
{
    TCustBills positions(TCustBills::OpenPositions), pending(TCustBills::PendingOrders);
    TfrmStockChart frame;
    frame.Load({u"伦敦金"_s, u"XAUUSD"_s, u"XAUUSD"_s, 2}, 60); // no server: no bars
    frame.ObserveAccount(&positions, &pending);
    EXPECT_TRUE(frame.Chart()->AccountLines().isEmpty());
    TCustBillItem *b = pending.Add();
    b->BillId = u"E1"_s;
    b->Symbol = u"XAUUSD"_s;
    b->OpenPrice = 2010;
    pending.InvalidateIndex();
    EXPECT_TRUE(frame.Chart()->AccountLines().isEmpty()); // written, not yet announced
    pending.Announce(ListChange::Kind::Added, {u"E1"_s});
    ASSERT_EQ(frame.Chart()->AccountLines().size(), 1);
    EXPECT_EQ(frame.Chart()->AccountLines()[0].kind, AccountLine::Pending);
    pending.Clear();
    EXPECT_TRUE(frame.Chart()->AccountLines().isEmpty());
}

// Dragging a stop line asks for the change with the price it was dropped at; a
// position's own line does not move.
TEST(ChartControl, DraggingAStopLineRequestsTheChangeAtTheDraggedPrice)
{
    TGP chart;
    SetUpTerminalChart(chart);
    chart.resize(800, 418);
    feedBars(chart, 300);
    chart.SetAccountLines({{AccountLine::Position, u"P1"_s, 2000, true, u"P1"_s},
                           {AccountLine::Stop, u"P1"_s, 1990, true, u"stop"_s}});
    chart.RenderImage();
    QString bill;
    AccountLine::Kind kind = AccountLine::Position;
    double price = 0;
    int requests = 0;
    QObject::connect(&chart, &TGP::AccountLineDragged,
                     [&](const QString &b, AccountLine::Kind k, double p) {
                         bill = b;
                         kind = k;
                         price = p;
                         ++requests;
                     });
    const QPoint from = chart.AccountLinePoint(1), to = from + QPoint(0, 30);
    auto send = [&chart](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, chart.mapToGlobal(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&chart, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    ASSERT_EQ(requests, 1);
    EXPECT_EQ(bill, u"P1"_s);
    EXPECT_EQ(kind, AccountLine::Stop);
    EXPECT_NEAR(price, chart.PriceAt(to.y()), 0.006);
    EXPECT_LT(price, 1990); // dragged down
    // The position's line: a press there starts no change.
    const QPoint position = chart.AccountLinePoint(0);
    send(QEvent::MouseButtonPress, position, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, position + QPoint(0, 20), Qt::NoButton);
    EXPECT_EQ(requests, 1);
}
