// The quote views observe the quote store themselves: a quote from the stream
// reaches the grid row, the tile and a chart page's newest bar with no main
// window in the process.
#include "../charts/ChartBars.h"
#include "../model/ModelFixtures.h"
#include "../quotes/QuoteServer.h"
#include "WaitFor.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "charts/UKWChartXMng.h"
#include "charts/UStockChart.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "foundation/UClientConfig.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"
#include "net/UIPServer.h"
#include "quotes/UTickContainer.h"
#include "screens/RateGridView.h"
#include "screens/TileGeometry.h"
#include "screens/TileRenderer.h"
#include "screens/UKWOrderGridS.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/UAppDM.h"
#include "widgets/Palettes.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTableView>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(QuoteViews, OneQuoteReachesTheGridRowTheTileAndTheChartsNewestBar)
{
    QTemporaryDir dir;
    TAppDM dm(dir.path(), LaunchMode{});
    addProduct(*dm.Products, u"XAUUSD"_s, 1, 2, 0.01);
    Q_EMIT dm.Trading->OnProductsChanged(); // the symbol reaches the quote store

    TKWRateGrid grid;
    grid.SetProducts(dm.Products.get());
    TKWRatePanel tiles;
    tiles.SetProducts(dm.Products.get());
    // The order the start timer registers them in: the data module first, then the
    // views; a chart page's bar store joins as its page loads a symbol.
    dm.RegisterQuoteObservers();
    grid.ObserveQuotes(dm.Ticks.get());
    tiles.ObserveQuotes(dm.Ticks.get());
    // A chart data server that never answers: the page's bars are handed over below.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    TKWChartXMng pages(dir.path());
    pages.Connection.Host = u"127.0.0.1"_s;
    pages.Connection.Port = silent.serverPort();
    pages.Ticks = dm.Ticks.get();
    pages.AddEmptyPage();
    ASSERT_TRUE(pages.OpenSymbolChart({u"伦敦金"_s, u"XAUUSD"_s, u"XAUUSD"_s, 2}, 60));
    TfrmStockChart *frame = pages.ActiveFrame();
    frame->Store()->HandleReply(chartReply(frame->Store()->Request(), 40));
    ASSERT_TRUE(frame->Loaded());

    const QList<TTickObserver *> order = dm.Ticks->Observers();
    ASSERT_EQ(order.size(), 8);
    EXPECT_EQ(order[5], static_cast<TTickObserver *>(&grid));
    EXPECT_EQ(order[6], static_cast<TTickObserver *>(&tiles));
    EXPECT_EQ(order[7], static_cast<TTickObserver *>(frame->Store()));

    QuoteServer server;
    dm.ClientConfig->QVX_Host = u"127.0.0.1"_s;
    dm.ClientConfig->Tick_Port = server.port();
    dm.ConnectQuotes(true);
    ASSERT_TRUE(WaitFor([&] { return server.hasClient(); }));
    server.send(MessageCodes::Quotes, makeTick(u"XAUUSD"_s, 2345.67, 2346.17).encoded());

    const int row = grid.FindRow(u"XAUUSD"_s);
    ASSERT_GE(row, 0);
    ASSERT_TRUE(WaitFor([&] {
        return grid.data(grid.index(row, TKWRateGrid::ColBid), Qt::DisplayRole).toString() ==
               u"2345.67"_s;
    }));
    EXPECT_EQ(grid.data(grid.index(row, TKWRateGrid::ColAsk), Qt::DisplayRole).toString(),
              u"2346.17"_s);
    EXPECT_DOUBLE_EQ(tiles.FindTile(u"XAUUSD"_s)->State().last.Bid, 2345.67);
    EXPECT_DOUBLE_EQ(frame->Store()->NewestBar()->Close, 2345.67);
    const Tbian *close = frame->Chart()->Engine(0).FindSeries(u"close"_s);
    ASSERT_NE(close, nullptr);
    EXPECT_DOUBLE_EQ((*close)[close->count() - 1], 2345.67);

    // A view that goes first leaves the store: the next quote finds only the others.
    {
        TKWRateGrid gone;
        gone.ObserveQuotes(dm.Ticks.get());
    }
    EXPECT_EQ(dm.Ticks->Observers().size(), 8);
    dm.ConnectQuotes(false);
}

TEST(QuoteViews, ThePositionsGridFormatsOnlyTheRowsItShows)
{
    TProducts products;
    TProductItem *gold = addProduct(products, u"XAUUSD"_s, 1, 2, 0.01);
    gold->State = 1;
    gold->Rate = 1;
    TCustBills positions(TCustBills::OpenPositions);
    positions.Products = &products;
    for (int i = 0; i < 1000; ++i)
        addBill(positions, {u"P%1"_s.arg(i), u"XAUUSD"_s});
    TKWOrderGridS grid;
    grid.Products = &products;
    grid.SetBills(&positions);
    QTableView view;
    view.setModel(&grid);
    view.resize(900, 300);
    view.show();
    view.grab();

    const TTickData quote = makeTick(u"XAUUSD"_s, 2345.67, 2346.17);
    products.UpdateTick(quote);
    positions.UpdateTick(quote);
    const int before = grid.LiveTextsMade();
    grid.UpdateTick(quote);
    EXPECT_EQ(grid.LiveTextsMade(), before); // a quote keeps figures, it formats nothing
    view.grab();
    const int shown = view.rowAt(view.viewport()->height() - 1) - view.rowAt(0) + 1;
    const int made = grid.LiveTextsMade() - before;
    EXPECT_GT(made, 0);
    EXPECT_LE(made, 3 * (shown + 1)) << shown << " rows shown";
    EXPECT_EQ(grid.CellText(999, TKWOrderGridS::ColClosePrice), u"2345.67"_s);
}

// Money columns start at their default widths and widen to the widest value they
// show: a margin of 1,801.71 in a 50-pixel column, then a quote's wider profit.
TEST(QuoteViews, MoneyColumnsShowTheirWidestValueWhole)
{
    TProducts products;
    TProductItem *gold = addProduct(products, u"XAUUSD"_s, 1, 2, 0.01);
    gold->State = 1;
    gold->Rate = 1;
    gold->DAmount = 100;
    TCustBills positions(TCustBills::OpenPositions);
    positions.Products = &products;
    TCustBillItem *b = addBill(positions, {u"P1"_s, u"XAUUSD"_s, TCustBillItem::Buy, 1940, 100, 0,
                                           TCustBillItem::OpenPosition, u"C1"_s, 0.01});
    b->usedMrg = 1801.71;
    TKWOrderGridS grid;
    grid.Products = &products;
    TKWGridView view;
    view.SetGrid(&grid);
    for (int c = 0; c < grid.columnCount(); ++c)
        view.setColumnWidth(c, 50);
    view.FitColumns();
    grid.SetBills(&positions);
    view.resize(1200, 200);
    view.show();
    const auto shownWhole = [&](int column) {
        const QString text = grid.CellText(0, column);
        // The cell as painted: the column less the grid line.
        const QRect cell = view.visualRect(grid.index(0, column));
        const int room = cell.width() - TKWGridDelegate::TextLeft - TKWGridDelegate::TextRight;
        return view.fontMetrics().horizontalAdvance(text) <= room;
    };
    EXPECT_EQ(grid.CellText(0, TKWOrderGridS::ColMargin), u"1,801.71"_s);
    EXPECT_TRUE(shownWhole(TKWOrderGridS::ColMargin)) << view.columnWidth(TKWOrderGridS::ColMargin);
    const TTickData quote = makeTick(u"XAUUSD"_s, 1825.00, 1825.40); // a loss of 11,500.00
    products.UpdateTick(quote);
    positions.UpdateTick(quote);
    grid.UpdateTick(quote);
    EXPECT_EQ(grid.CellText(0, TKWOrderGridS::ColProfit), u"-11,500.00"_s);
    for (int c :
         {4, TKWOrderGridS::ColClosePrice, TKWOrderGridS::ColMargin, TKWOrderGridS::ColProfit})
        EXPECT_TRUE(shownWhole(c)) << c;
    // The name column keeps its width: only numbers are fitted.
    EXPECT_EQ(view.columnWidth(1), 50);
}

// An untradable product's tile: greyed prices, no direction, "STOP" in place of
// the time, in the grid's stop colour.
TEST(QuoteViews, AnUntradableTileIsGreyedWithStop)
{
    const auto paint = [](bool tradable) {
        TileState s{u"XAUUSD"_s, u"Gold"_s, u"Bid"_s, u"Ask"_s, u"Low"_s,
                    u"High"_s,   2,         tradable, {}};
        s.last.Bid = 2000.10;
        s.last.Ask = 2000.60;
        s.last.Direction = 1;
        QImage image(TileGeometry::Width, TileGeometry::Height, QImage::Format_RGB32);
        QPainter p(&image);
        PaintTile(p, s, image.width(), image.height());
        return image;
    };
    const auto count = [](const QImage &image, const QRect &box, const QColor &colour) {
        int n = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    const int w = TileGeometry::Width;
    const QRect timeBox(w / 2, 7, w / 2 - 2, 13), bidBox(1, 50, w / 2 - 2, 22);
    const QColor stop(0xC0, 0x39, 0x2B), olive(0x80, 0x80, 0x00);
    const QImage live = paint(true), stopped = paint(false);
    EXPECT_EQ(count(live, timeBox, stop), 0);
    EXPECT_GT(count(stopped, timeBox, stop), 0);
    EXPECT_GT(count(live, bidBox, Qt::white), 0);
    EXPECT_EQ(count(stopped, bidBox, Qt::white), 0);
    EXPECT_GT(count(stopped, bidBox, olive), 0);
}

// What a quote paints into the window (only the changed cells) must be what a
// whole repaint of the grid shows: nothing of the neighbouring rows or the empty
// area left unpainted or painted over, in both palettes, fresh, selected and stale.
// The grid paints its cells itself: a plain QTableView with the same delegate must
// show the same picture.
TEST(QuoteViews, AQuotePaintsWhatAWholeRepaintShows)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        ApplyPalette(dark);
        TProducts products;
        for (int i = 0; i < 6; ++i) {
            TProductItem *p = addProduct(products, u"SYM%1"_s.arg(i), 1);
            p->State = i == 4 ? 0 : 1;
            p->Bid = 1.2;
            p->Ask = 1.2002;
        }
        TKWRateGrid grid;
        TKWGridView view;
        view.SetGrid(&grid);
        view.ApplyRateGridLook(false);
        grid.SetProducts(&products);
        view.resize(400, 260); // room below the rows
        view.show();
        QTableView qtView;
        qtView.setItemDelegate(view.itemDelegate());
        qtView.setModel(&grid);
        qtView.setShowGrid(false);
        qtView.setFrameShape(QFrame::NoFrame);
        qtView.setFont(view.font());
        qtView.verticalHeader()->hide();
        qtView.verticalHeader()->setDefaultSectionSize(view.verticalHeader()->defaultSectionSize());
        qtView.horizontalHeader()->setFixedHeight(view.horizontalHeader()->height());
        qtView.horizontalHeader()->restoreState(view.horizontalHeader()->saveState());
        qtView.horizontalHeader()->setHighlightSections(false);
        qtView.setSelectionBehavior(QAbstractItemView::SelectRows);
        qtView.resize(view.size());
        qtView.selectRow(view.currentIndex().row()); // the grid selects its first row
        qtView.show();
        QApplication::processEvents();
        const auto onScreen = [&] {
            QApplication::processEvents();
            return view.screen()
                ->grabWindow(view.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const auto whole = [&] {
            return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        const auto quote = [&](const QString &symbol, double bid, quint8 direction) {
            TTickData t = makeTick(symbol, bid, bid + 0.0002);
            t.Direction = direction; // 1 rising, 2 falling, 0 level
            grid.UpdateTick(t);
        };
        const struct
        {
            const char *step;
            std::function<void()> act;
        } steps[] = {
            {"rising quote", [&] { quote(u"SYM2"_s, 1.20511, 1); }},
            {"falling quote", [&] { quote(u"SYM3"_s, 1.20403, 2); }},
            {"selected row",
             [&] {
                 view.selectRow(2);
                 qtView.selectRow(2);
             }},
            {"quote on the selected row", [&] { quote(u"SYM2"_s, 1.20611, 2); }},
            {"level quote on an untradable row", [&] { quote(u"SYM4"_s, 1.3, 0); }},
            {"last row", [&] { quote(u"SYM5"_s, 1.3, 1); }},
            {"flicker ends",
             [&] {
                 for (int i = 0; i < 12; ++i)
                     grid.FlickerTimer();
             }},
            {"stale", [&] { grid.SetStale(true); }},
            {"quote while stale", [&] { quote(u"SYM1"_s, 1.1, 1); }},
        };
        for (const auto &s : steps) {
            s.act();
            const QImage painted = onScreen();
            EXPECT_FALSE(painted.isNull()) << s.step;
            EXPECT_TRUE(painted == whole()) << s.step;
            const QImage qt = qtView.grab().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(painted == qt) << s.step;
        }
    }
    ApplyPalette(false);
}
