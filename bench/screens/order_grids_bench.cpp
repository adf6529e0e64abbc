// The positions path of the main window. A quote with N positions over 20 symbols:
// products, positions and account revalued, the symbol's rows of the positions
// grid, the account grid and the account line rewritten and painted, against
// rebuilding the whole positions grid per quote. A push: the 1,000-row positions
// grid rebuilt and painted, against a QStandardItemModel filled with the same texts.
#include "BenchRatio.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"
#include "screens/AccountLine.h"
#include "screens/BillGridTexts.h"
#include "screens/RateGridView.h"
#include "screens/UKWAccountInfoGrid.h"
#include "screens/UKWOrderGridS.h"
#include "session/DisplayTexts.h"

#include <QApplication>
#include <QStandardItemModel>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int SymbolCount = 20;

QString symbolName(int i)
{
    return u"SYM%1"_s.arg(i, 2, 10, QLatin1Char('0'));
}

struct Terminal
{
    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TCustomerItem customer;
    TKWOrderGridS grid;
    TKWAccountInfoGrid account;
    TKWGridView gridView, accountView;
    TAccountLine line;

    explicit Terminal(int positionCount)
    {
        for (int i = 0; i < SymbolCount; ++i) {
            TProductItem *p = products.Add();
            p->Symbol = symbolName(i);
            p->sName = u"产品%1"_s.arg(i);
            p->Digit = 4;
            p->dUnit = 0.0001;
            p->DAmount = 100000;
            p->State = 1;
            p->itype = TProductItem::QuotedInDollars;
            p->Bid = 1.2;
            p->Ask = 1.2002;
            p->Rate = 1;
            p->MRate = 1.2;
        }
        for (int i = 0; i < positionCount; ++i) {
            TCustBillItem *b = positions.Add();
            b->BillId = u"P%1"_s.arg(i, 9, 10, QLatin1Char('0'));
            b->CustId = u"C1"_s;
            b->Symbol = symbolName(i % SymbolCount);
            b->itype = i % 2;
            b->stype = u"MO"_s;
            b->Qty = 1;
            b->Amount = 100000;
            b->dUnit = 0.0001;
            b->OpenPrice = 1.2;
            b->usedMrg = 1000;
            b->dtOpen = 46000.5;
            b->State = TCustBillItem::OpenPosition;
        }
        positions.Products = pending.Products = &products;
        customer.CustId = u"C1"_s;
        customer.Balance = 1e7;
        customer.SetBillLists(&positions, &pending);
        grid.Products = &products;
        grid.SetBills(&positions);
        account.SetCustomer(&customer);
        gridView.SetGrid(&grid);
        accountView.SetGrid(&account);
        gridView.resize(900, 231);
        accountView.resize(217, 231);
        gridView.show();
        accountView.show();
        line.SetFormat(AccountLineFormat(nullptr));
        line.resize(900, 22);
        line.show();
        QApplication::processEvents();
    }
    // The data observers of a quote, in the data module's order.
    void observe(const TTickData &t)
    {
        products.UpdateTick(t);
        positions.UpdateTick(t);
        pending.UpdateTick(t);
        customer.RecalcIfChanged();
    }
    void accountLine()
    {
        line.SetValues(AccountLineValues(customer), AccountLineAlert(customer.RiskRatio(), 70));
    }
};

TTickData quote(int which)
{
    TTickData t;
    t.setSymbol(symbolName(SymbolCount - 1));
    t.Bid = which ? 1.20503 : 1.20511;
    t.Ask = t.Bid + 0.0002;
    t.Direction = which ? 1 : 2;
    return t;
}

void BM_QuoteToPositions(benchmark::State &state)
{
    Terminal s(int(state.range(0)));
    const TTickData quotes[2] = {quote(0), quote(1)};
    int which = 0;
    for (auto _ : state) {
        s.observe(quotes[which]);
        s.grid.UpdateTick(quotes[which]);
        s.account.RefreshValues();
        s.accountLine();
        QApplication::processEvents(); // paints the changed cells
        which ^= 1;
    }
}
BENCHMARK(BM_QuoteToPositions)->Arg(200)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The naive path: every quote rebuilds the whole positions grid.
void BM_QuoteRefreshingWholeGrid(benchmark::State &state)
{
    Terminal s(int(state.range(0)));
    const TTickData quotes[2] = {quote(0), quote(1)};
    int which = 0;
    for (auto _ : state) {
        s.observe(quotes[which]);
        s.grid.Refresh();
        s.account.RefreshValues();
        s.accountLine();
        QApplication::processEvents();
        which ^= 1;
    }
}
BENCHMARK(BM_QuoteRefreshingWholeGrid)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PushRefresh1000(benchmark::State &state)
{
    Terminal s(1000);
    for (auto _ : state) {
        s.grid.Refresh();
        QApplication::processEvents(); // paints the visible rows
    }
}
BENCHMARK(BM_PushRefresh1000)->Unit(benchmark::kMillisecond);

// Baseline: Qt's own item model filled with the same 13,000 texts, on screen.
void BM_StandardModelFill1000(benchmark::State &state)
{
    Terminal s(1000);
    QStandardItemModel model(1000, BillGridTexts::Columns);
    TKWGridView view;
    view.setModel(&model);
    view.resize(900, 231);
    view.show();
    const TProductItem &product = *s.products.at(0);
    for (auto _ : state) {
        model.setRowCount(0);
        model.setRowCount(1000);
        for (int r = 0; r < 1000; ++r) {
            const QStringList cells =
                BillGridTexts::PositionRow(*s.positions.at(r), product, u"卖出"_s, u"买入"_s);
            for (int c = 0; c < cells.size(); ++c)
                model.setItem(r, c, new QStandardItem(cells[c]));
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StandardModelFill1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_QuoteToPositions/1000", "BM_QuoteRefreshingWholeGrid/1000"},
                          {"BM_PushRefresh1000", "BM_StandardModelFill1000"}});
}
