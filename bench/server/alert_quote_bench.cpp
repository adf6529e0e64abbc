// The cost of one quote with the server's alerts and trailing stops. Ours: a
// quote of EURUSD while 10,000 alerts and 1,000 trailing positions wait on
// other symbols and 10 of each on EURUSD; baseline: the same quote over the same
// books with no alert and no trailing distance set. A second pair puts 1,000 of
// each on EURUSD against the 10, to show the growth with the quote's own symbol.
// Alerts and stops are placed where the quotes never reach or move them: the
// checks are measured, not the writes of a fired alert.
#include "AccountBook.h"
#include "AlertBook.h"
#include "BenchRatio.h"
#include "Market.h"
#include "ServerStore.h"
#include "TradingEngine.h"
#include "TrailingStops.h"
#include "WriteGroup.h"
#include "model/UCustomers.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Books
{
    Books(int otherAlerts, int otherTrailing, int ownAlerts, int ownTrailing, bool trailing)
    {
        QString error;
        market.load(QString(), error);
        store.open(u":memory:"_s, error, ServerStore::Durability::Normal);
        book = std::make_unique<AccountBook>(store, market.products());
        engine = std::make_unique<TradingEngine>(store, *book, market.products());
        book->load(error);
        engine->load(error);
        writes = std::make_unique<WriteGroup>(store, [] { return true; });
        alerts = std::make_unique<AlertBook>(store, *book, market.products(), *engine, 1000000);
        stops = std::make_unique<TrailingStops>(store, *engine, market.products(), *writes);
        // One account for the other symbols, one for EURUSD: the engine's own
        // work on the quote stays the same in every set-up.
        const QStringList others = {u"XAUUSD"_s, u"GBPUSD"_s, u"USDJPY"_s, u"AUDUSD"_s};
        for (const QString &id : {u"7001"_s, u"7002"_s}) {
            book->createPractice(id, u"Bench"_s, error);
            book->book(*book->customer(id), u"DP"_s, 1e9, {}, u"bench"_s);
        }
        for (const QString &s : others + QStringList{u"EURUSD"_s})
            market.setPrice(s, market.products().FindProduct(s)->Bid, error);
        for (int i = 0; i < otherAlerts; ++i)
            addAlert(u"7001"_s, others[i % others.size()], i);
        for (int i = 0; i < ownAlerts; ++i)
            addAlert(u"7002"_s, u"EURUSD"_s, i);
        for (int i = 0; i < otherTrailing; ++i)
            open(u"7001"_s, others[i % others.size()], trailing);
        for (int i = 0; i < ownTrailing; ++i)
            open(u"7002"_s, u"EURUSD"_s, trailing);
        market.lastTick(u"EURUSD"_s, high);
    }
    void addAlert(const QString &custId, const QString &symbol, int i)
    {
        TAlertItem a;
        a.Symbol = symbol;
        a.Field = i % 2 ? u"ask"_s : u"bid"_s;
        a.Direction = i % 4 < 2 ? u"above"_s : u"below"_s;
        const double bid = market.products().FindProduct(symbol)->Bid;
        a.Price = a.Direction == "above"_L1 ? bid * 2 + i * 1e-4 : bid / 2 - i * 1e-4;
        alerts->add(custId, a);
    }
    void open(const QString &custId, const QString &symbol, bool trailing)
    {
        TCustBillItem o;
        o.CustId = custId;
        o.Symbol = symbol;
        o.itype = TCustBillItem::Buy;
        o.stype = u"MO"_s;
        o.Qty = 1;
        const TradeResult r = engine->openBill(custId, o);
        if (trailing && r.ok()) {
            TCustBillItem t;
            t.BillId = r.billId;
            t.StopMPips = 500;
            stops->set(custId, t);
        }
    }
    // A quote below the high the stops were set at: nothing moves or fires.
    void quote(benchmark::State &state)
    {
        TTickData tick = high;
        int n = 0;
        for (auto _ : state) {
            tick.Bid = high.Bid - 0.0001 * (1 + (++n & 7));
            tick.Ask = tick.Bid + (high.Ask - high.Bid);
            const QList<TTickData> ticks{tick};
            stops->applyQuotes(ticks);
            engine->applyQuotes(ticks);
            alerts->applyQuotes(ticks);
        }
    }

    Market market{7};
    ServerStore store;
    std::unique_ptr<AccountBook> book;
    std::unique_ptr<TradingEngine> engine;
    std::unique_ptr<WriteGroup> writes;
    std::unique_ptr<AlertBook> alerts;
    std::unique_ptr<TrailingStops> stops;
    TTickData high;
};

void BM_QuoteWithAlertsElsewhere(benchmark::State &state)
{
    static Books books(10000, 1000, 10, 10, true);
    books.quote(state);
}
BENCHMARK(BM_QuoteWithAlertsElsewhere);

void BM_QuoteWithNone(benchmark::State &state)
{
    static Books books(0, 1000, 0, 10, false);
    books.quote(state);
}
BENCHMARK(BM_QuoteWithNone);

void BM_QuoteWith1000OwnEach(benchmark::State &state)
{
    static Books books(10000, 1000, 1000, 1000, true);
    books.quote(state);
}
BENCHMARK(BM_QuoteWith1000OwnEach);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return runWithRatios(argc, argv,
                         {{"BM_QuoteWithAlertsElsewhere", "BM_QuoteWithNone"},
                          {"BM_QuoteWith1000OwnEach", "BM_QuoteWithAlertsElsewhere"}});
}
