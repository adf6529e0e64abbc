// The terminal's side of the stream: server pushes and quote frames into a data
// module wired as the terminal wires it (products, positions, pending orders and
// summaries observe the quotes). The input is a run of messages: a kind byte,
// then a 16-bit length and the body. Kind 128 and above is a quote frame (code
// 401); below, the kind picks a push code.
#include "FuzzSupport.h"
#include "foundation/UClientConfig.h"
#include "model/TCustBillSumms.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "quotes/UTickContainer.h"
#include "session/UAppDM.h"

#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

namespace {

// The codes the trading service pushes (customer, company, products, system
// parameters, bill and history deltas and full lists, mails, raw, terminate).
constexpr int PushCodes[] = {
    MessageCodes::Terminate,     MessageCodes::Customer,     MessageCodes::Company,
    MessageCodes::Products,      MessageCodes::SysParams,    MessageCodes::PositionsDelta,
    MessageCodes::PendingDelta,  MessageCodes::HistoryDelta, MessageCodes::History,
    MessageCodes::PositionsFull, MessageCodes::PendingFull,  MessageCodes::Mails,
    MessageCodes::RawPush};

// A listener the quote stream connects to, so the store is active; it accepts
// and forgets.
QTcpServer &quoteListener()
{
    static QTcpServer *server = [] {
        auto *s = new QTcpServer;
        s->listen(QHostAddress::LocalHost, 0);
        QObject::connect(s, &QTcpServer::newConnection, s, [s] {
            while (QTcpSocket *socket = s->nextPendingConnection())
                socket->setParent(s);
        });
        return s;
    }();
    return *server;
}

TAppDM &dataModule()
{
    static TAppDM *dm = [] {
        const QString dir = fuzz::scratchDir() + QStringLiteral("/terminal");
        QDir().mkpath(dir);
        auto *d = new TAppDM(dir, LaunchMode{});
        d->ClientConfig->QVX_Host = QStringLiteral("127.0.0.1");
        d->ClientConfig->Tick_Port = quoteListener().serverPort();
        d->ConnectQuotes(true);
        d->RegisterQuoteObservers();
        return d;
    }();
    return *dm;
}

void addProduct(TAppDM &dm, const QString &symbol, int digits, double unit, double bid)
{
    auto *p = dm.Products->Add();
    p->Symbol = p->DSymbol = symbol;
    p->Digit = digits;
    p->dUnit = unit;
    p->Pips = 3;
    p->DAmount = 100;
    p->State = 1;
    p->Bid = bid;
    p->Ask = bid + 3 * unit;
    p->Rate = p->MRate = 1;
    dm.Ticks->AddSymbol(symbol, symbol, unit, p->Pips);
}

// Every input starts from the same state: two products, no bills.
void reset(TAppDM &dm)
{
    dm.Products->Clear();
    dm.Ticks->Clear();
    dm.Positions->Clear();
    dm.PendingOrders->Clear();
    dm.BillSumms->Clear();
    dm.Histories->Clear();
    dm.Mails->Clear();
    addProduct(dm, QStringLiteral("XAUUSD"), 2, 0.01, 2034.5);
    addProduct(dm, QStringLiteral("EURUSD"), 4, 0.0001, 1.0852);
}

// A stored quote's prices are held in points of 32 bits (what positions count in).
void checkStoredQuotes(const TAppDM &dm)
{
    for (qsizetype i = 0; i < dm.Ticks->Count(); ++i) {
        const TSymbolTicks &entry = *dm.Ticks->at(i);
        TTickData tick;
        if (entry.LastTick(tick) && entry.dUnit > 0 &&
            std::max(tick.Bid, tick.Ask) / entry.dUnit > 2147483647.0)
            fuzz::fail("a quote beyond 32-bit points was stored");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    TAppDM &dm = dataModule();
    reset(dm);
    fuzz::Input in(data, size);
    while (!in.atEnd()) {
        const quint8 kind = in.byte();
        const QByteArray body = in.chunk();
        if (kind >= 128) {
            dm.Ticks->ProcessFrame(body);
            checkStoredQuotes(dm);
        } else
            Q_EMIT dm.Trading->Channel().OnPush(PushCodes[kind % std::size(PushCodes)], body);
    }
    QCoreApplication::processEvents(); // the queued end of a terminate push
    return 0;
}
