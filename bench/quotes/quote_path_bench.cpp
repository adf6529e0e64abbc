// The whole quote path per quote record (decode, store, products, open positions,
// pending orders, summaries, the customer's RecalcIfChanged) against decoding the
// record and updating its product alone, in the same run. The path is measured with
// 1000 positions over 20 symbols, with the book ten times larger but the quoted
// symbol's positions unchanged, and with ten times the quoted symbol's positions.
#include "BenchRatio.h"
#include "model/TCustBillSumms.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int SymbolCount = 20;

QString symbolName(int i)
{
    return u"SYM%1"_s.arg(i, 2, 10, QLatin1Char('0'));
}

// Two records of the first symbol whose bids differ, so neither is a repeat.
QByteArray quoteRecord(int which)
{
    TTickData tick;
    tick.setSymbol(symbolName(0));
    tick.Bid = which ? 1.20503 : 1.20511;
    tick.Ask = tick.Bid + 0.0002;
    return tick.encoded();
}

// Products, a book of positions (onQuoted of them on the quoted symbol, the rest
// spread over the others), pending orders, summaries, the customer and the store.
struct Book
{
    TProducts products;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TCustBillSumms summs;
    TCustomerItem customer;
    TTickUpdateObserver window;
    TTickContainer store;

    Book(int total, int onQuoted)
    {
        for (int s = 0; s < SymbolCount; ++s) {
            TProductItem *p = products.Add();
            p->Symbol = symbolName(s);
            p->itype = TProductItem::QuotedInDollars;
            p->Digit = 4;
            p->dUnit = 0.0001;
            p->DAmount = 100000;
            store.AddSymbol(p->Symbol, p->Symbol, p->dUnit, 2);
        }
        for (int i = 0; i < total; ++i) {
            const int s = i < onQuoted ? 0 : 1 + i % (SymbolCount - 1);
            addBill(positions, i, s, TCustBillItem::OpenPosition);
            if (i % 10 == 0)
                addBill(pending, i, s, TCustBillItem::PendingOrder);
        }
        positions.Products = pending.Products = &products;
        summs.Positions = &positions;
        summs.Products = &products;
        summs.Rebuild();
        customer.CustId = u"C1"_s;
        customer.Balance = 100000;
        customer.SetBillLists(&positions, &pending);
        window.OnTick = [this](TTickUpdateObserver *, const TTickData &) {
            customer.RecalcIfChanged();
        };
        for (TTickObserver *o : std::initializer_list<TTickObserver *>{&products, &positions,
                                                                       &pending, &summs, &window})
            store.AddObserver(o);
        store.SetActive(true);
    }

    static void addBill(TCustBills &bills, int i, int symbol, qint32 state)
    {
        TCustBillItem *b = bills.Add();
        b->BillId = u"B%1"_s.arg(i);
        b->CustId = u"C1"_s;
        b->Symbol = symbolName(symbol);
        b->itype = i % 2;
        b->Qty = 1;
        b->Amount = 100000;
        b->dUnit = 0.0001;
        b->OpenPrice = 1.2 + (i % 7) * 0.001;
        b->usedMrg = 1000;
        b->State = state;
    }
};

void BM_QuotePath(benchmark::State &state)
{
    Book book(int(state.range(0)), int(state.range(1)));
    const QByteArray records[2] = {quoteRecord(0), quoteRecord(1)};
    int which = 0;
    for (auto _ : state) {
        book.store.ProcessFrame(records[which]);
        which ^= 1;
    }
    benchmark::DoNotOptimize(book.customer.Equity);
}
BENCHMARK(BM_QuotePath)->Args({1000, 50})->Args({10000, 50})->Args({1000, 500});

void BM_DecodeAndProduct(benchmark::State &state)
{
    Book book(0, 0);
    const QByteArray records[2] = {quoteRecord(0), quoteRecord(1)};
    int which = 0;
    for (auto _ : state) {
        book.products.UpdateTick(TTickData::decode(records[which].constData()));
        which ^= 1;
    }
    benchmark::DoNotOptimize(book.products.at(0)->Bid);
}
BENCHMARK(BM_DecodeAndProduct);

// The path must really reach the account figures, or the times mean nothing.
bool pathReachesTheAccount()
{
    Book book(1000, 50);
    book.store.ProcessFrame(quoteRecord(0));
    return book.store.Active() && book.customer.Changed && book.customer.OpenTrades == 1000 &&
           book.positions.at(0)->ClosePrice != 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!pathReachesTheAccount()) {
        std::fprintf(stderr, "the quote path did not reach the account figures\n");
        return EXIT_FAILURE;
    }
    return runWithRatios(argc, argv,
                         {{"BM_QuotePath/1000/50", "BM_DecodeAndProduct"},
                          {"BM_QuotePath/10000/50", "BM_QuotePath/1000/50"},
                          {"BM_QuotePath/1000/500", "BM_QuotePath/1000/50"}});
}
