// quotes, watch and bars.
#include "app/UAppDM.h"
#include "charts/UChartData.h"
#include "cli/CommandContext.h"
#include "foundation/UClientConfig.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

constexpr int DefaultCount = 10;

QJsonObject quoteJson(const TTickData &tick)
{
    return {{u"Symbol"_s, tick.symbolText()},
            {u"Bid"_s, tick.Bid},
            {u"Ask"_s, tick.Ask},
            {u"High"_s, tick.High},
            {u"Low"_s, tick.Low},
            {u"Time"_s, tick.Time},
            {u"Direction"_s, int(tick.Direction)}};
}

QJsonObject accountJson(TAppDM &dm, const TTickData &tick)
{
    QJsonObject object = quoteJson(tick);
    QJsonArray positions;
    {
        QMutexLocker locker(&dm.Positions->mutex());
        for (qsizetype i = 0; i < dm.Positions->Count(); ++i) {
            const TCustBillItem &b = *dm.Positions->at(i);
            positions.append(QJsonObject{{u"BillId"_s, b.BillId},
                                         {u"ClosePrice"_s, b.ClosePrice},
                                         {u"pips"_s, b.pips},
                                         {u"MTMpl"_s, b.MTMpl}});
        }
    }
    const TCustomerItem &c = *dm.Customer;
    object.insert(u"Positions"_s, positions);
    object.insert(u"Equity"_s, c.Equity);
    object.insert(u"MTMpl"_s, c.MTMpl);
    object.insert(u"usedMrg"_s, c.usedMrg);
    object.insert(u"usblMrg"_s, c.usblMrg);
    object.insert(u"RiskRatio"_s, c.RiskRatio());
    return object;
}

const QList<QPair<QString, int>> Periods = {
    {u"M1"_s, 1},   {u"M5"_s, 5},    {u"M15"_s, 15},   {u"M30"_s, 30},   {u"H1"_s, 60},
    {u"H4"_s, 240}, {u"D1"_s, 1440}, {u"W1"_s, 10080}, {u"MN"_s, 43200},
};

} // namespace

int cmdQuotes(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    bool countOk = true, secondsOk = true;
    const int count = c.args.integer(u"count"_s, DefaultCount, &countOk);
    const int seconds = c.args.integer(u"seconds"_s, 0, &secondsOk);
    if (!countOk || !secondsOk || count < 0 || seconds < 0)
        return c.fail(ClientSession::Usage, u"--count and --seconds take whole numbers"_s);
    const QString symbol = c.args.value(u"symbol"_s);
    const bool watch = c.args.command() == u"watch"_s;
    int printed = 0;
    TTickUpdateObserver observer;
    observer.OnTick = [&](TTickUpdateObserver *, const TTickData &tick) {
        if (!symbol.isEmpty() && tick.symbolText().compare(symbol, Qt::CaseInsensitive) != 0)
            return;
        if (count > 0 && printed >= count)
            return;
        c.print(watch ? accountJson(dm, tick) : quoteJson(tick));
        ++printed;
    };
    dm.RegisterQuoteObservers();
    dm.Ticks->AddObserver(&observer);
    dm.ConnectQuotes(true);
    dm.Trading->RequestPushStart();
    const int limitMs = seconds > 0 ? seconds * 1000 : 24 * 3600 * 1000;
    c.waitFor(limitMs, [&] { return count > 0 && printed >= count; });
    dm.Ticks->RemoveObserver(&observer);
    dm.ConnectQuotes(false);
    if (printed == 0 && count > 0)
        return c.fail(ClientSession::Unreachable, u"no quotes arrived"_s);
    return ClientSession::Ok;
}

int cmdBars(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    const QString periodName = c.args.value(u"period"_s).toUpper();
    int period = 0;
    for (const auto &[name, minutes] : Periods)
        if (name == periodName)
            period = minutes;
    const TProductItem *product = dm.Products->FindProduct(c.args.value(u"symbol"_s));
    if (period == 0 || !product)
        return c.fail(ClientSession::Usage,
                      u"bars --symbol S --period M1|M5|M15|M30|H1|H4|D1|W1|MN [--csv]"_s);
    TChartDataContainer store;
    store.Connection = dm.ClientConfig->ChartConnection();
    store.SymbolCode = product->Symbol;
    store.SetRequest(TChartDataContainer::MakeRequest(product->DSymbol, period, product->Digit,
                                                      dm.SysParams->ServerTimeZone()));
    bool replied = false;
    QObject::connect(&store, &TChartDataContainer::OnChange, &store, [&] { replied = true; });
    store.RequestBars();
    if (!c.waitFor(dm.Trading->RequestTimeout, [&] { return replied; }))
        return c.fail(ClientSession::Unreachable, dm.Trading->ErrorText(ErrorIds::NoAnswer));
    const bool csv = c.args.flag(u"csv"_s);
    if (csv)
        c.out << u"time,open,high,low,close\n"_s;
    for (qsizetype i = 0; i < store.Count(); ++i) {
        const TChartData &bar = *store.Bar(i);
        if (csv)
            c.out << u"%1,%2,%3,%4,%5\n"_s.arg(bar.Time)
                         .arg(bar.Open, 0, 'g', 15)
                         .arg(bar.High, 0, 'g', 15)
                         .arg(bar.Low, 0, 'g', 15)
                         .arg(bar.Close, 0, 'g', 15);
        else
            c.print(QJsonObject{{u"time"_s, qint64(bar.Time)},
                                {u"open"_s, bar.Open},
                                {u"high"_s, bar.High},
                                {u"low"_s, bar.Low},
                                {u"close"_s, bar.Close}});
    }
    c.out.flush();
    return ClientSession::Ok;
}
