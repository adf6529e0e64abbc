// The order, pending, history and account grids as models: row texts, the rows a
// quote touches, double-clicks and the selection that follows the bill.
#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"
#include "model/ListChange.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"
#include "screens/BillGridTexts.h"
#include "screens/UKWAccountInfoGrid.h"
#include "screens/UKWHistOrderGrid.h"
#include "screens/UKWOrderGridS.h"
#include "screens/UKWPendOrderGridS.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TTickData tick(const QString &symbol, double bid, double ask)
{
    TTickData t;
    t.setSymbol(symbol);
    t.Bid = bid;
    t.Ask = ask;
    return t;
}

class OrderGridsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        product(u"XAUUSD"_s, u"伦敦金"_s, 2, 0.01, 100, 1950.00, 1950.50);
        product(u"EURUSD"_s, u"欧元"_s, 4, 0.0001, 100000, 1.1000, 1.1002);
        positions.Products = &products;
        pending.Products = &products;
        grid.Products = &products;
    }
    void product(const QString &symbol, const QString &name, int digit, double unit, int amount,
                 double bid, double ask)
    {
        TProductItem *p = products.Add();
        p->Symbol = symbol;
        p->sName = name;
        p->Digit = digit;
        p->dUnit = unit;
        p->DAmount = amount;
        p->Bid = bid;
        p->Ask = ask;
        p->Rate = 1;
        p->State = 1;
    }
    TCustBillItem *bill(TCustBills &list, const QString &id, const QString &symbol, int side,
                        double open, int amount)
    {
        TCustBillItem *b = list.Add();
        b->BillId = id;
        b->Symbol = symbol;
        b->itype = side;
        b->OpenPrice = open;
        b->Amount = amount;
        b->Qty = 1;
        b->dUnit = symbol == u"XAUUSD"_s ? 0.01 : 0.0001;
        b->stype = u"MO"_s;
        return b;
    }

    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TKWOrderGridS grid;
};

} // namespace

TEST_F(OrderGridsTest, PositionRowTexts)
{
    TCustBillItem *b = bill(positions, u"P1"_s, u"XAUUSD"_s, 0, 1951.5, 5);
    b->ClosePrice = 1950.5;
    b->Stop = 1960;
    b->usedMrg = 1234.5;
    b->MTMpl = -5;
    b->Prms = -1.25;
    b->dtOpen = dateTimeFromQt(QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7)));
    const QStringList row = BillGridTexts::PositionRow(*b, *products.at(0), u"卖出"_s, u"买入"_s);
    EXPECT_EQ(row, (QStringList{u"P1"_s, u"伦敦金"_s, u"卖出"_s, u"0.05"_s, u"1951.50"_s,
                                u"1950.50"_s, u"1960.00"_s, QString(), u"1,234.50"_s, u"-5.00"_s,
                                QString(), u"-1.25"_s, u"2026.12.15 09:05:07"_s}));
    // Lots: two decimals below 0.1, one from there on, no separators in the positions grid.
    const struct
    {
        double lots;
        const char16_t *price, *money;
    } lots[] = {{0.05, u"0.05", u"0.05"},
                {2, u"2.0", u"2.0"},
                {0.1, u"0.1", u"0.1"},
                {1500, u"1500.0", u"1,500.0"}};
    for (const auto &c : lots) {
        EXPECT_EQ(LotsText(c.lots, false), QString::fromUtf16(c.price));
        EXPECT_EQ(LotsText(c.lots, true), QString::fromUtf16(c.money));
    }
}

TEST_F(OrderGridsTest, AQuoteRewritesOnlyItsSymbolsRowsAndColumns)
{
    bill(positions, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100);
    bill(positions, u"P2"_s, u"EURUSD"_s, 1, 1.0900, 100000);
    bill(positions, u"P3"_s, u"XAUUSD"_s, 0, 1960, 200);
    grid.SetBills(&positions);
    const QString eurProfit = grid.CellText(1, TKWOrderGridS::ColProfit);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    const TTickData t = tick(u"XAUUSD"_s, 1955.00, 1955.40);
    products.UpdateTick(t);
    positions.UpdateTick(t);
    grid.UpdateTick(t);
    EXPECT_EQ(grid.CellText(0, TKWOrderGridS::ColClosePrice), u"1955.00"_s);
    EXPECT_EQ(grid.CellText(0, TKWOrderGridS::ColProfit), u"1,500.00"_s);
    EXPECT_EQ(grid.CellText(2, TKWOrderGridS::ColClosePrice), u"1955.40"_s);
    EXPECT_EQ(grid.CellText(2, TKWOrderGridS::ColProfit), u"920.00"_s);
    EXPECT_EQ(grid.CellText(1, TKWOrderGridS::ColProfit), eurProfit);
    QList<std::pair<int, int>> touched; // (row, first column) .. last column
    for (const QList<QVariant> &args : changed) {
        const auto from = args[0].toModelIndex(), to = args[1].toModelIndex();
        EXPECT_EQ(from.row(), to.row());
        for (int c = from.column(); c <= to.column(); ++c)
            touched << std::pair{from.row(), c};
    }
    const QList<std::pair<int, int>> expected = {{0, 5}, {0, 8}, {0, 9}, {2, 5}, {2, 8}, {2, 9}};
    EXPECT_EQ(touched, expected);
    changed.clear();
    grid.UpdateTick(tick(u"GBPUSD"_s, 1.2, 1.3));
    EXPECT_TRUE(changed.isEmpty());
}

TEST_F(OrderGridsTest, QuotesReachTheViewsAtMostEveryFiftyMilliseconds)
{
    for (int i = 0; i < 4; ++i)
        bill(positions, u"P%1"_s.arg(i), u"XAUUSD"_s, 1, 1940, 100);
    grid.SetBills(&positions);
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    for (int i = 0; i < 5; ++i) {
        const TTickData t = tick(u"XAUUSD"_s, 1955.00 + i, 1955.40 + i);
        products.UpdateTick(t);
        positions.UpdateTick(t);
        grid.UpdateTick(t);
        // The figures are the newest at once; only the views' notice waits.
        EXPECT_EQ(grid.CellText(3, TKWOrderGridS::ColClosePrice),
                  QString::number(1955 + i) + u".00"_s);
    }
    // The first quote is told at once, adjacent rows in one notice per column group.
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    EXPECT_EQ(changed[1][0].toModelIndex().column(), TKWOrderGridS::ColMargin);
    EXPECT_EQ(changed[1][1].toModelIndex().column(), TKWOrderGridS::ColProfit);
    // The four later ones together, once the pause is over; then nothing more.
    ASSERT_TRUE(changed.wait(1000));
    EXPECT_EQ(changed.size(), 4);
    EXPECT_FALSE(changed.wait(3 * TKWOrderGridS::NoticeMs));
}

TEST_F(OrderGridsTest, AMergeRewritesAddsAndRemovesOnlyItsRows)
{
    bill(positions, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100);
    bill(positions, u"P2"_s, u"EURUSD"_s, 1, 1.0900, 100000);
    bill(positions, u"P3"_s, u"XAUUSD"_s, 0, 1960, 200);
    grid.SetBills(&positions);
    QSignalSpy reset(&grid, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&grid, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&grid, &QAbstractItemModel::rowsRemoved);

    // One push: P3's stop changes, P1 closes, P4 opens.
    TCustBills push(TCustBills::OpenPositions);
    TCustBillItem *changedStop = bill(push, u"P3"_s, u"XAUUSD"_s, 0, 1960, 200);
    changedStop->Stop = 1975;
    bill(push, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100)->State = 0; // no longer open
    bill(push, u"P4"_s, u"EURUSD"_s, 0, 1.1010, 100000);
    for (TCustBillItem *b : {changedStop, push.FindBill(u"P4"_s)})
        b->State = TCustBillItem::OpenPosition;
    grid.ApplyChange({ListChange::Kind::Merged, {u"P3"_s, u"P1"_s, u"P4"_s}});
    EXPECT_EQ(grid.FindRow(u"P3"_s), 2); // not yet merged into the list: unchanged
    positions.Merge(push);
    grid.ApplyChange({ListChange::Kind::Merged, {u"P3"_s, u"P1"_s, u"P4"_s}});

    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    ASSERT_EQ(grid.DataRowCount(), 3);
    EXPECT_EQ(grid.BillIdAt(0), u"P2"_s);
    EXPECT_EQ(grid.BillIdAt(1), u"P3"_s);
    EXPECT_EQ(grid.BillIdAt(2), u"P4"_s);
    EXPECT_EQ(grid.CellText(1, TKWOrderGridS::ColStop), u"1975.00"_s);
    // The quotes find the rows where they are now.
    const TTickData t = tick(u"EURUSD"_s, 1.1050, 1.1052);
    products.UpdateTick(t);
    positions.UpdateTick(t);
    grid.UpdateTick(t);
    EXPECT_EQ(grid.CellText(0, TKWOrderGridS::ColClosePrice), u"1.1050"_s);
    EXPECT_EQ(grid.CellText(2, TKWOrderGridS::ColClosePrice), u"1.1052"_s);
}

TEST_F(OrderGridsTest, FittedColumnsKeepTheWidestTextTheyWereGiven)
{
    bill(positions, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100)->usedMrg = 1801.71;
    bill(positions, u"P2"_s, u"EURUSD"_s, 1, 1.0900, 100000)->usedMrg = 50;
    grid.SetBills(&positions);
    EXPECT_EQ(grid.WidestText(TKWOrderGridS::ColMargin), u"1,801.71"_s);
    EXPECT_EQ(grid.WidestText(4), u"1940.00"_s); // "1.0900" has fewer places
    EXPECT_TRUE(grid.IsFitted(3));
    EXPECT_FALSE(grid.IsFitted(1)); // names are not sized by their texts
    EXPECT_TRUE(grid.WidestText(1).isEmpty());
    QSignalSpy grew(&grid, &TKWColGrid::WidestTextGrew);
    const auto quote = [&](double bid) {
        const TTickData t = tick(u"XAUUSD"_s, bid, bid + 0.4);
        products.UpdateTick(t);
        positions.UpdateTick(t);
        grid.UpdateTick(t);
    };
    const auto grown = [&] {
        QList<int> columns;
        for (const QList<QVariant> &args : grew)
            columns << args[0].toInt();
        grew.clear();
        return columns;
    };
    quote(1955.00); // the first close price; profit 0.00 -> 1,500.00
    EXPECT_EQ(grown(), QList<int>({TKWOrderGridS::ColClosePrice, TKWOrderGridS::ColProfit}));
    EXPECT_EQ(grid.WidestText(TKWOrderGridS::ColProfit), u"1,500.00"_s);
    quote(1950.00); // 1,000.00: no wider
    EXPECT_TRUE(grown().isEmpty());
    quote(1925.00); // -1,500.00: the sign makes it wider
    EXPECT_EQ(grown(), QList<int>{TKWOrderGridS::ColProfit});
    EXPECT_EQ(grid.WidestText(TKWOrderGridS::ColProfit), u"-1,500.00"_s);
    // A refresh keeps what the columns were widened to.
    grid.Refresh();
    EXPECT_EQ(grid.WidestText(TKWOrderGridS::ColProfit), u"-1,500.00"_s);
}

TEST_F(OrderGridsTest, DoubleClickMapping)
{
    bill(positions, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100);
    grid.SetBills(&positions);
    QSignalSpy close(&grid, &TKWOrderGridS::OnBillCloseTradeEvent);
    QSignalSpy level(&grid, &TKWOrderGridS::OnBillStopLimit);
    for (int column = 0; column < 13; ++column)
        grid.CellDoubleClicked(0, column);
    grid.CellDoubleClicked(1, 3); // beyond the bills
    ASSERT_EQ(level.size(), 2);
    EXPECT_EQ(level[0][1].value<TTradePendType>(), tpStop);
    EXPECT_EQ(level[1][1].value<TTradePendType>(), tpLimit);
    EXPECT_EQ(level[0][0].toString(), u"P1"_s);
    EXPECT_EQ(close.size(), 10); // every column but the order number, stop and limit
}

TEST_F(OrderGridsTest, SelectionFollowsTheBillAcrossRefreshes)
{
    QSignalSpy selected(&grid, &TKWOrderGridS::OnBillSelected);
    grid.SetBills(&positions);
    EXPECT_EQ(grid.rowCount(), 1); // the filler row
    EXPECT_EQ(grid.SelectedRow(), -1);
    EXPECT_TRUE(selected.isEmpty());
    bill(positions, u"P1"_s, u"XAUUSD"_s, 1, 1940, 100);
    bill(positions, u"P2"_s, u"EURUSD"_s, 0, 1.1, 100000);
    grid.Refresh();
    ASSERT_EQ(selected.size(), 1); // nothing was chosen: the first bill
    EXPECT_EQ(selected[0][0].toString(), u"P1"_s);
    grid.RowSelected(1);
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[1][0].toString(), u"P2"_s);
    // A push puts a bill in front: the chosen bill stays selected at its new row.
    positions.Insert(0)->BillId = u"P0"_s;
    positions.at(0)->Symbol = u"XAUUSD"_s;
    grid.Refresh();
    EXPECT_EQ(grid.SelectedRow(), 2);
    EXPECT_EQ(grid.SelectedBillId(), u"P2"_s);
    // The chosen bill is closed: nothing is selected, no other bill is offered.
    positions.DeleteBill(u"P2"_s);
    grid.Refresh();
    EXPECT_EQ(grid.SelectedRow(), -1);
    EXPECT_EQ(selected.size(), 2);
}

TEST_F(OrderGridsTest, PendingKindsEmptyColumnsAndDoubleClicks)
{
    TKWPendOrderGridS pend;
    pend.Products = &products;
    const struct
    {
        int side;
        const char16_t *stype, *text;
    } kinds[] = {{1, u"ES", u"买入止损"},
                 {1, u"EL", u"买入止盈"},
                 {0, u"ES", u"卖出止损"},
                 {0, u"EL", u"卖出止盈"},
                 {1, u"MO", u""}};
    int n = 0;
    for (const auto &k : kinds) {
        TCustBillItem *b = bill(pending, u"E%1"_s.arg(n++), u"XAUUSD"_s, k.side, 1970, 100);
        b->stype = QString::fromUtf16(k.stype);
        b->ClosePrice = 1950; // revalued on quotes, never shown
        b->usedMrg = 10;
        b->MTMpl = 3;
        b->Comm = 1;
        b->Prms = 1;
    }
    pend.SetBills(&pending);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(pend.CellText(r, 2), QString::fromUtf16(kinds[r].text)) << r;
        for (int c : {5, 8, 9, 10, 11})
            EXPECT_TRUE(pend.CellText(r, c).isEmpty()) << r << "," << c;
        EXPECT_EQ(pend.CellText(r, 4), u"1970.00"_s);
    }
    QSignalSpy view(&pend, &TKWPendOrderGridS::OnBillPendViewEvent);
    pend.CellDoubleClicked(2, 0); // the order number column
    pend.CellDoubleClicked(9, 3); // beyond the rows
    pend.CellDoubleClicked(2, 7);
    ASSERT_EQ(view.size(), 1);
    EXPECT_EQ(view[0][0].toString(), u"E2"_s);
}

TEST_F(OrderGridsTest, HistoryRowsAndArrows)
{
    TCustHistorys histories;
    const double profits[] = {0, -0.01, 12.5};
    for (const double profit : profits) {
        TCustHistoryItem *h = histories.Add();
        h->OPENBILLID = u"H%1"_s.arg(histories.Count());
        h->SYMBOL = u"XAUUSD"_s;
        h->ITYPE = 1;
        h->AMOUNT = 150;
        h->OPENPRICE = 1940.5;
        h->CLOSEPRICE = 1950;
        h->MTMPL = profit;
        h->OPENDT = dateTimeFromQt(QDateTime(QDate(2026, 12, 14), QTime(23, 59)));
    }
    TKWHistOrderGrid hist;
    hist.Products = &products;
    hist.SetHistories(&histories);
    const int arrows[] = {1, -1, 1};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(hist.data(hist.index(r, 0), TKWColGrid::ArrowRole).toInt(), arrows[r]) << r;
    EXPECT_FALSE(hist.data(hist.index(0, 1), TKWColGrid::ArrowRole).isValid());
    EXPECT_EQ(hist.CellText(0, 3), u"1.5"_s);
    EXPECT_EQ(hist.CellText(0, 4), u"2026.12.14 23:59"_s);
    EXPECT_EQ(hist.CellText(0, 5), u"1,940.50"_s);
    EXPECT_EQ(hist.CellText(0, 8), QString()); // no close time
    EXPECT_EQ(hist.CellText(1, 10), u"-0.01"_s);
    EXPECT_EQ(hist.WidestText(5), u"1,940.50"_s);
    EXPECT_EQ(hist.WidestText(10), u"12.50"_s); // as many places as "-0.01", more digits
}

TEST(AccountInfoGrid, RowsAndTheRiskRatioWithoutMargin)
{
    TCustomerItem customer;
    customer.CustId = u"8001"_s;
    customer.FirstName = u"Trader"_s;
    customer.Balance = 10000;
    customer.Equity = 10250.5;
    customer.MTMpl = 250.5;
    customer.usblMrg = 10250.5;
    TKWAccountInfoGrid grid;
    grid.SetupTitles();
    grid.SetCustomer(&customer);
    const QStringList titles = {u"8001"_s,       u"余额"_s,       u"净值"_s,  u"盈亏"_s,
                                u"已用保证金"_s, u"可用保证金"_s, u"风险率"_s};
    const QStringList values = {u"Trader"_s, u"10,000.00"_s, u"10,250.50"_s, u"250.50"_s,
                                u"0.00"_s,   u"10,250.50"_s, u"0.00%"_s};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(grid.CellText(r, 0), titles[r]);
        EXPECT_EQ(grid.CellText(r, 1), values[r]);
    }
    EXPECT_TRUE(grid.data(grid.index(0, 1), TKWAccountInfoGrid::TitleRole).toBool());
    EXPECT_FALSE(grid.data(grid.index(3, 1), TKWAccountInfoGrid::TitleRole).toBool());
    // Refreshing the values signals the cells that changed, only those.
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    customer.usedMrg = 1000;
    grid.RefreshValues();
    EXPECT_EQ(grid.CellText(6, 1), u"1,025.05%"_s);
    EXPECT_EQ(changed.size(), 2);
    // The money rows size the column; "1,025.05%" has as many places but fewer digits.
    EXPECT_EQ(grid.WidestText(1), u"10,000.00"_s);
}
