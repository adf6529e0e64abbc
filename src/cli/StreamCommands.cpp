// quotes, watch and bars.
#include "charts/UChartData.h"
#include "cli/ChartBars.h"
#include "cli/CommandContext.h"
#include "foundation/UClientConfig.h"
#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "net/UIPServer.h"
#include "net/UIPTrading.h"
#include "quotes/UTickContainer.h"
#include "quotes/UTickUpdateObserver.h"
#include "session/UAppDM.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QMutexLocker>

using namespace Qt::StringLiterals;

namespace {

QJsonObject accountJson(CommandContext &c, const TTickData &tick)
{
    TAppDM &dm = c.session.dm();
    const PlainFigures &f = c.figures;
    QJsonObject object = f.quote(tick);
    QJsonArray positions;
    {
        QMutexLocker locker(&dm.Positions->mutex());
        for (qsizetype i = 0; i < dm.Positions->Count(); ++i) {
            const TCustBillItem &b = *dm.Positions->at(i);
            positions.append(QJsonObject{{u"BillId"_s, b.BillId},
                                         {u"ClosePrice"_s, f.price(b.Symbol, b.ClosePrice)},
                                         {u"Stop"_s, f.price(b.Symbol, b.Stop)},
                                         {u"pips"_s, b.pips},
                                         {u"MTMpl"_s, f.money(b.MTMpl)}});
        }
    }
    const TCustomerItem &cust = *dm.Customer;
    object.insert(u"Positions"_s, positions);
    object.insert(u"Equity"_s, f.money(cust.Equity));
    object.insert(u"MTMpl"_s, f.money(cust.MTMpl));
    object.insert(u"usedMrg"_s, f.money(cust.usedMrg));
    object.insert(u"usblMrg"_s, f.money(cust.usblMrg));
    object.insert(u"RiskRatio"_s, f.money(cust.RiskRatio()));
    return object;
}

// Why a stream ended before its time: empty while it runs.
struct StreamEnd
{
    QString reason;
    bool ended() const { return !reason.isEmpty(); }
};

// Ends the stream when either connection drops or the server ends the login.
void watchConnections(CommandContext &c, StreamEnd &end, QObject &context)
{
    TAppDM &dm = c.session.dm();
    const auto lost = [&end](const QString &host, int port) {
        if (!end.ended())
            end.reason = u"connection lost (%1:%2)"_s.arg(host).arg(port);
    };
    QObject::connect(&dm.Trading->Channel(), &TIPClientBase::OnDisconnected, &context, lost);
    QObject::connect(dm.QuoteClient.get(), &TIPClientBase::OnDisconnected, &context, lost);
    QObject::connect(dm.Trading.get(), &TClientTrading::OnTerminate, &context, [&c, &end] {
        c.print(QJsonObject{{u"event"_s, u"terminated"_s}});
        end.reason = u"the server ended the login (kicked, or logged in elsewhere)"_s;
    });
}

// Prints mails as they are pushed (watch).
void printMails(CommandContext &c, QObject &context)
{
    TAppDM &dm = c.session.dm();
    auto printed = std::make_shared<qsizetype>(dm.Mails->Count());
    QObject::connect(dm.Trading.get(), &TClientTrading::OnMailsChanged, &context, [&c, printed] {
        TMails &mails = *c.session.dm().Mails;
        QMutexLocker locker(&mails.mutex());
        for (; *printed < mails.Count(); ++*printed) {
            QJsonObject event = c.figures.record(*mails.at(*printed));
            event.insert(u"event"_s, u"mail"_s);
            c.print(event);
        }
    });
}

// Prints alerts as they fire or expire (watch).
void printAlerts(CommandContext &c, QObject &context)
{
    QObject::connect(c.session.dm().Trading.get(), &TClientTrading::OnAlertEvent, &context,
                     [&c](const QByteArray &record) {
                         TAlertItem alert;
                         qsizetype used = 0;
                         if (!alert.ReadObjectFromBuf(record.constData(), record.size(), used))
                             return;
                         QJsonObject event = c.figures.record(alert);
                         event.insert(u"event"_s, u"alert"_s);
                         c.print(event);
                     });
}

// Every product's latest quote, once, in product order.
int printBoard(CommandContext &c, const QString &symbol, int waitMs)
{
    TAppDM &dm = c.session.dm();
    QStringList symbols;
    for (qsizetype i = 0; i < dm.Products->Count(); ++i) {
        const TProductItem &p = *dm.Products->at(i);
        if (symbol.isEmpty() || p.Symbol.compare(symbol, Qt::CaseInsensitive) == 0)
            symbols << p.Symbol;
    }
    TTickData tick;
    const auto haveAll = [&] {
        return std::all_of(symbols.begin(), symbols.end(),
                           [&](const QString &s) { return dm.Ticks->GetLastTick(s, tick); });
    };
    c.waitFor(waitMs, haveAll);
    int printed = 0;
    for (const QString &s : symbols)
        if (dm.Ticks->GetLastTick(s, tick)) {
            c.print(c.figures.quote(tick));
            ++printed;
        }
    return printed > 0
               ? ClientSession::Ok
               : c.fail(ClientSession::Usage, u"no quotes arrived within %1 ms"_s.arg(waitMs));
}

} // namespace

int cmdQuotes(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    int count = 0, seconds = 0;
    QString error;
    if (!c.args.integer(u"count"_s, 1, 100000000, count, error) ||
        !c.args.integer(u"seconds"_s, 1, 100000000, seconds, error))
        return c.fail(ClientSession::Usage, error);
    const QString symbol = c.args.value(u"symbol"_s);
    if (!symbol.isEmpty() && !dm.Products->FindProduct(symbol))
        return c.fail(ClientSession::Usage, u"unknown symbol %1"_s.arg(symbol));
    const bool watch = c.args.command() == u"watch"_s;
    // A market that sends nothing for the time-out ends the stream.
    const int waitMs = dm.Trading->RequestTimeout;
    dm.RegisterQuoteObservers();
    dm.ConnectQuotes(true);
    // The account's first line already has every position revalued.
    if (watch)
        c.waitForRevaluedAccount();
    const bool board =
        !watch && !c.args.has(u"count"_s) && !c.args.has(u"seconds"_s) && !c.args.flag(u"follow"_s);
    if (board)
        return printBoard(c, symbol, waitMs);
    // --seconds wins over a count nobody asked for; watch and --follow run until stopped.
    const bool endless = !c.args.has(u"count"_s);
    int printed = 0;
    QElapsedTimer sinceLast;
    sinceLast.start();
    TTickUpdateObserver observer;
    observer.OnTick = [&](TTickUpdateObserver *, const TTickData &tick) {
        if (!symbol.isEmpty() && tick.symbolText().compare(symbol, Qt::CaseInsensitive) != 0)
            return;
        if (!endless && printed >= count)
            return;
        c.print(watch ? accountJson(c, tick) : c.figures.quote(tick));
        ++printed;
        sinceLast.restart();
    };
    QObject context;
    StreamEnd end;
    watchConnections(c, end, context);
    if (watch) {
        printMails(c, context);
        printAlerts(c, context);
    }
    dm.Ticks->AddObserver(&observer);
    dm.Trading->RequestPushStart();
    QElapsedTimer total;
    total.start();
    c.waitFor(std::numeric_limits<int>::max(), [&] {
        return end.ended() || (!endless && printed >= count) ||
               (seconds > 0 && total.elapsed() >= seconds * 1000LL) ||
               sinceLast.elapsed() >= waitMs;
    });
    // Closing the stream below is no lost connection: read the verdict first.
    const StreamEnd verdict = end;
    const bool silent =
        sinceLast.elapsed() >= waitMs && (seconds == 0 || total.elapsed() < seconds * 1000LL);
    QObject::disconnect(&context, nullptr, nullptr, nullptr);
    dm.Ticks->RemoveObserver(&observer);
    dm.ConnectQuotes(false);
    if (verdict.ended())
        return c.fail(ClientSession::Unreachable, verdict.reason);
    if (silent)
        return c.fail(ClientSession::Unreachable, u"no quotes for %1 ms (%2:%3)"_s.arg(waitMs)
                                                      .arg(dm.ClientConfig->QVX_Host)
                                                      .arg(dm.ClientConfig->Tick_Port));
    return ClientSession::Ok;
}

int cmdBars(CommandContext &c)
{
    TAppDM &dm = c.session.dm();
    const int period = PeriodMinutes(c.args.value(u"period"_s));
    if (period == 0)
        return c.fail(ClientSession::Usage, u"--period takes M1|M5|M15|M30|H1|H4|D1|W1|MN"_s);
    const QString symbol = c.args.value(u"symbol"_s);
    const TProductItem *product = dm.Products->FindProduct(symbol);
    if (!product)
        return c.fail(ClientSession::Usage, u"unknown symbol %1"_s.arg(symbol));
    const QString key = product->Symbol;
    const int digits = product->Digit;
    QList<TChartData> bars;
    if (const int code = FetchChartBars(c, *product, period, bars); code != ClientSession::Ok)
        return code;
    const bool csv = c.args.flag(u"csv"_s);
    // The time column stays seconds since 1970 on the server's clock, as sent.
    if (csv)
        c.out << u"time,open,high,low,close\n"_s;
    const PlainFigures &f = c.figures;
    for (const TChartData &bar : std::as_const(bars)) {
        if (csv)
            c.out << u"%1,%2,%3,%4,%5\n"_s.arg(bar.Time)
                         .arg(bar.Open, 0, 'f', digits)
                         .arg(bar.High, 0, 'f', digits)
                         .arg(bar.Low, 0, 'f', digits)
                         .arg(bar.Close, 0, 'f', digits);
        else
            c.print(QJsonObject{{u"time"_s, c.json() ? QJsonValue(qint64(bar.Time))
                                                     : QJsonValue(f.serverTime(bar.Time))},
                                {u"open"_s, f.price(key, bar.Open)},
                                {u"high"_s, f.price(key, bar.High)},
                                {u"low"_s, f.price(key, bar.Low)},
                                {u"close"_s, f.price(key, bar.Close)}});
    }
    c.out.flush();
    return ClientSession::Ok;
}
