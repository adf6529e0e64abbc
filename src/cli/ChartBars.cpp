#include "cli/ChartBars.h"

#include "cli/CommandContext.h"
#include "foundation/UClientConfig.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

using namespace Qt::StringLiterals;

int PeriodMinutes(const QString &name)
{
    static const QList<QPair<QString, int>> Periods = {
        {u"M1"_s, 1},   {u"M5"_s, 5},    {u"M15"_s, 15},   {u"M30"_s, 30},   {u"H1"_s, 60},
        {u"H4"_s, 240}, {u"D1"_s, 1440}, {u"W1"_s, 10080}, {u"MN"_s, 43200},
    };
    for (const auto &[period, minutes] : Periods)
        if (period == name.toUpper())
            return minutes;
    return 0;
}

int FetchChartBars(CommandContext &c, const TProductItem &product, int period,
                   QList<TChartData> &bars)
{
    TAppDM &dm = c.session.dm();
    TChartDataContainer store;
    store.Connection = dm.ClientConfig->ChartConnection();
    store.SymbolCode = product.Symbol;
    store.SetRequest(TChartDataContainer::MakeRequest(product.DSymbol, period, product.Digit,
                                                      dm.SysParams->ServerTimeZone()));
    bool replied = false;
    QObject::connect(&store, &TChartDataContainer::OnChange, &store, [&] { replied = true; });
    store.RequestBars();
    if (!c.waitFor(dm.Trading->RequestTimeout, [&] { return replied; }))
        return c.fail(ClientSession::Unreachable,
                      u"%1 (%2:%3)"_s.arg(dm.Trading->ErrorText(ErrorIds::NoAnswer))
                          .arg(store.Connection.Host)
                          .arg(store.Connection.Port));
    bars.clear();
    for (qsizetype i = 0; i < store.Count(); ++i)
        bars.append(*store.Bar(i));
    return ClientSession::Ok;
}
