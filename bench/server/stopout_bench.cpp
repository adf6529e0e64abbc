// The stop-out check's cost per customer as the book grows. Two books, one of
// 1,000 customers and one of 4,000, each customer holding a EURUSD and an
// XAUUSD position and enough balance never to be stopped out; measured is the
// engine's whole work on EURUSD quotes (revaluing the positions, their stops and
// limits, every holder's account figures and risk ratio). Each iteration checks
// 4,000 accounts: four quotes over the 1,000 (baseline), one over the 4,000
// (ours). Work that grows with the customers holding the symbol gives a ratio
// near 1; work that rescans the book for each of them gives 4.
#include "AccountBook.h"
#include "BenchRatio.h"
#include "Market.h"
#include "ServerStore.h"
#include "TradingEngine.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int ChecksPerIteration = 4000;

struct Book
{
    explicit Book(int customers)
    {
        QString error;
        market.load(QString(), error);
        store.open(u":memory:"_s, error, ServerStore::Durability::Normal);
        book = std::make_unique<AccountBook>(store, market.products());
        engine = std::make_unique<TradingEngine>(store, *book, market.products());
        book->load(error);
        // Written to the store and read back: opening accounts one by one would
        // spend the set-up hashing their passwords.
        for (int i = 0; i < customers; ++i) {
            TCustomerItem c;
            c.CustId = u"9%1"_s.arg(i, 6, 10, QChar(u'0'));
            c.CompId = QString::fromLatin1(AccountBook::PracticeCompany);
            c.State = 1;
            c.Currency = u"USD"_s;
            c.UnitSize = 10000;
            c.Leverage = 100;
            c.Balance = 1e7;
            store.putCustomer({c.CustId, "salt", "hash", c.encoded()});
        }
        book->load(error);
        engine->load(error);
        for (int i = 0; i < customers; ++i)
            for (const QString &symbol : {u"EURUSD"_s, u"XAUUSD"_s})
                open(u"9%1"_s.arg(i, 6, 10, QChar(u'0')), symbol, i % 2);
        eur = market.products().FindProduct(u"EURUSD"_s);
    }
    void open(const QString &custId, const QString &symbol, int side)
    {
        TCustBillItem o;
        o.CustId = custId;
        o.Symbol = symbol;
        o.itype = side;
        o.stype = u"MO"_s;
        o.Qty = 1;
        engine->openBill(custId, o);
    }
    void quote(benchmark::State &state, int quotesPerIteration)
    {
        const double bid = eur->Bid, spread = eur->Ask - eur->Bid;
        int n = 0;
        for (auto _ : state)
            for (int q = 0; q < quotesPerIteration; ++q) {
                eur->Bid = bid + 0.0001 * (1 + (++n & 7));
                eur->Ask = eur->Bid + spread;
                TTickData tick;
                tick.setSymbol(eur->Symbol);
                tick.Bid = eur->Bid;
                tick.Ask = eur->Ask;
                engine->applyQuotes({tick});
            }
        state.counters["positions"] = double(engine->positions().Count());
    }

    Market market{7};
    ServerStore store;
    std::unique_ptr<AccountBook> book;
    std::unique_ptr<TradingEngine> engine;
    TProductItem *eur = nullptr;
};

void BM_StopOutCheck1000(benchmark::State &state)
{
    static Book book(1000);
    book.quote(state, ChecksPerIteration / 1000);
}
BENCHMARK(BM_StopOutCheck1000);

void BM_StopOutCheck4000(benchmark::State &state)
{
    static Book book(4000);
    book.quote(state, ChecksPerIteration / 4000);
}
BENCHMARK(BM_StopOutCheck4000);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv, {{"BM_StopOutCheck4000", "BM_StopOutCheck1000"}});
}
