// The quote grid's model: rows, quotes, the flicker countdown and the requests.
#include "model/UProducts.h"
#include "quotes/TTickData.h"
#include "screens/UKWRateGrid.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TTickData tick(const QString &symbol, double bid, double ask, quint8 direction)
{
    TTickData t;
    t.setSymbol(symbol);
    t.Bid = bid;
    t.Ask = ask;
    t.Direction = direction;
    return t;
}

class RateGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        add(u"XAUUSD"_s, u"伦敦金"_s, 2, 1);
        add(u"EURUSD"_s, u"欧元/美元"_s, 4, 1);
        add(u"USDX"_s, u"美元指数"_s, 2, 1);
        add(u"XAGUSD"_s, u"伦敦银"_s, 3, 0);
        add(u"GBPUSD"_s, u"英镑/美元"_s, 4, 2);
        grid.SetProducts(&products);
    }
    void add(const QString &symbol, const QString &name, int digit, int state)
    {
        auto *p = products.Add();
        p->Symbol = symbol;
        p->sName = name;
        p->Digit = digit;
        p->State = state;
    }
    QString cell(int row, int column) const
    {
        return grid.data(grid.index(row, column), Qt::DisplayRole).toString();
    }
    bool inverted(int row) const
    {
        return grid.data(grid.index(row, TKWRateGrid::ColBid), TKWColGrid::InvertedRole).toBool();
    }

    TProducts products;
    TKWRateGrid grid;
};

} // namespace

TEST(FlickerStep, CountdownTable)
{
    struct Case
    {
        int direction, countdown;
        int wantDirection, wantCountdown;
        FlickerRepaint repaint;
    };
    const Case cases[] = {
        {1, 5200, 1, 4700, FlickerRepaint::Prices}, // still inverted (>= 4501)
        {1, 4700, 1, 4200, FlickerRepaint::Prices}, // the colour changes back
        {-1, 4200, -1, 3700, FlickerRepaint::None}, // arrow stays, nothing to repaint
        {1, 1200, 1, 700, FlickerRepaint::None},
        {1, 700, 0, 200, FlickerRepaint::ArrowAndPrices}, // ends: level arrow
        {-1, 600, 0, 200, FlickerRepaint::ArrowAndPrices},
        {1, 100, 0, 200, FlickerRepaint::ArrowAndPrices}, // never below 200
        {0, 3000, 0, 0, FlickerRepaint::None},            // a level row has no countdown
        {0, 5200, 0, 0, FlickerRepaint::Prices},          // but its inverted prices end
    };
    for (const Case &c : cases) {
        int direction = c.direction, countdown = c.countdown;
        EXPECT_EQ(FlickerStep(direction, countdown), c.repaint)
            << c.direction << " " << c.countdown;
        EXPECT_EQ(countdown, c.wantCountdown) << c.countdown;
        EXPECT_EQ(direction == 0, c.wantDirection == 0) << c.countdown;
    }
    // From a fresh quote: inverted for one step, arrow for ten steps (five seconds).
    int direction = 1, countdown = TKWRateGrid::FreshCountdown, steps = 0;
    while (direction != 0 && steps < 20) {
        FlickerStep(direction, countdown);
        ++steps;
    }
    EXPECT_EQ(steps, 10);
}

TEST(QuoteDirection, ServerBytes)
{
    EXPECT_EQ(QuoteDirection(1), 1);
    EXPECT_EQ(QuoteDirection(2), -1); // the server's falling byte
    EXPECT_EQ(QuoteDirection(255), -1);
    EXPECT_EQ(QuoteDirection(0), 0);
}

TEST_F(RateGridTest, AQuoteRewritesOneRow)
{
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    grid.UpdateTick(tick(u"eurusd"_s, 1.08123, 1.08141, 1));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(cell(1, TKWRateGrid::ColBid), u"1.0812"_s);
    EXPECT_EQ(cell(1, TKWRateGrid::ColBid2), u"1.0812"_s);
    EXPECT_EQ(cell(1, TKWRateGrid::ColAsk), u"1.0814"_s);
    EXPECT_TRUE(inverted(1));
    EXPECT_FALSE(inverted(0));
    EXPECT_EQ(grid.RowDirection(1), 1);

    // A quote with ask 0 empties the ask; one for an unknown symbol is ignored.
    grid.UpdateTick(tick(u"EURUSD"_s, 1.0800, 0, 2));
    EXPECT_EQ(cell(1, TKWRateGrid::ColAsk), QString());
    EXPECT_EQ(grid.RowDirection(1), -1);
    changed.clear();
    grid.UpdateTick(tick(u"NOPE"_s, 1, 1, 1));
    EXPECT_TRUE(changed.isEmpty());

    // Inverted for the first 0.5 to 1 s: two timer steps end it.
    grid.FlickerTimer();
    EXPECT_TRUE(inverted(1));
    grid.FlickerTimer();
    EXPECT_FALSE(inverted(1));
}

TEST_F(RateGridTest, UntradableRowsAreInactive)
{
    EXPECT_EQ(grid.RowDirection(3), TKWColGrid::Inactive);
    EXPECT_FALSE(grid.data(grid.index(3, 0), TKWColGrid::TradableRole).toBool());
    EXPECT_TRUE(grid.data(grid.index(0, 0), TKWColGrid::TradableRole).toBool());
    // A product push that stops a product turns its row into STOP.
    products.at(0)->State = 0;
    grid.Refresh();
    EXPECT_FALSE(grid.data(grid.index(0, 0), TKWColGrid::TradableRole).toBool());
}

TEST_F(RateGridTest, DoubleClicksRaiseRequests)
{
    QSignalSpy trade(&grid, &TKWRateGrid::OnSymbolTrade);
    QSignalSpy chart(&grid, &TKWRateGrid::OnSymbolNewChart);
    grid.CellDoubleClicked(0, TKWRateGrid::ColArrow);
    grid.CellDoubleClicked(2, TKWRateGrid::ColArrow); // USDX: no chart
    grid.CellDoubleClicked(0, TKWRateGrid::ColBid);
    grid.CellDoubleClicked(0, TKWRateGrid::ColAsk);
    grid.CellDoubleClicked(0, TKWRateGrid::ColBid2);
    grid.CellDoubleClicked(3, TKWRateGrid::ColBid);  // State 0: nothing
    grid.CellDoubleClicked(4, TKWRateGrid::ColBid);  // State 2: still a request
    grid.CellDoubleClicked(0, TKWRateGrid::ColName); // column 0 does nothing
    grid.CellDoubleClicked(-1, TKWRateGrid::ColBid);
    ASSERT_EQ(chart.size(), 1);
    EXPECT_EQ(chart[0][0].toString(), u"XAUUSD"_s);
    ASSERT_EQ(trade.size(), 4);
    EXPECT_EQ(trade[0][1].value<TTradeType>(), ttSell);
    EXPECT_EQ(trade[1][1].value<TTradeType>(), ttBuy);
    EXPECT_EQ(trade[2][1].value<TTradeType>(), ttAll);
    EXPECT_EQ(trade[3][0].toString(), u"GBPUSD"_s);
}

TEST_F(RateGridTest, AnEmptyGridShowsOneFillerRowThatDoesNothing)
{
    TProducts none;
    QSignalSpy selected(&grid, &TKWRateGrid::OnSymbolSelected);
    QSignalSpy trade(&grid, &TKWRateGrid::OnSymbolTrade);
    grid.SetProducts(&none);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.DataRowCount(), 0);
    EXPECT_TRUE(grid.data(grid.index(0, 3), TKWColGrid::FillerRole).toBool());
    grid.CellDoubleClicked(0, TKWRateGrid::ColBid);
    grid.CellDoubleClicked(0, TKWRateGrid::ColArrow);
    EXPECT_TRUE(trade.isEmpty());
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(grid.SelectedSymbol().isEmpty());
}

TEST_F(RateGridTest, RefreshSelectsTheFirstRowAndTitlesStandOverTheirColumns)
{
    QSignalSpy selected(&grid, &TKWRateGrid::OnSymbolSelected);
    grid.Refresh();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0][0].toString(), u"XAUUSD"_s);
    EXPECT_TRUE(grid.isTimerActive());
    grid.SetupTitles();
    const auto title = [&](int c) {
        return grid.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(title(TKWRateGrid::ColName), u"商品"_s);
    EXPECT_EQ(title(TKWRateGrid::ColArrow), QString());
    EXPECT_EQ(title(TKWRateGrid::ColBid), u"卖价"_s);
    EXPECT_EQ(title(TKWRateGrid::ColAsk), u"买价"_s);
}

TEST_F(RateGridTest, TheSelectionStaysWithItsProductAcrossAPush)
{
    grid.RowSelected(2);
    ASSERT_EQ(grid.SelectedSymbol(), u"USDX"_s);
    QSignalSpy selected(&grid, &TKWRateGrid::OnSymbolSelected);
    // A products push puts the list together anew, here in another order.
    products.Delete(0);
    add(u"XAUUSD"_s, u"伦敦金"_s, 2, 1);
    grid.Refresh();
    EXPECT_EQ(grid.SelectedSymbol(), u"USDX"_s);
    EXPECT_EQ(grid.SelectedRow(), 1);
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().first().toString(), u"USDX"_s);
    // A product gone: the first one is selected.
    products.Delete(1);
    grid.Refresh();
    EXPECT_EQ(grid.SelectedSymbol(), u"EURUSD"_s);
    EXPECT_EQ(grid.SelectedRow(), 0);
}
