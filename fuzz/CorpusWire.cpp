// Initial corpus of the network decoders, made by our own encoders.
#include "Corpus.h"
#include "ServerSession.h"
#include "TradeService.h"
#include "charts/UChartData.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsTime.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "net/FrameEncoder.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"
#include "quotes/TTickData.h"

#include <QDateTime>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

QByteArray u16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}

// A length-prefixed chunk as the harnesses read it.
QByteArray chunk(const QByteArray &body)
{
    return u16(int(body.size())) + body;
}

TCustBillItem bill(const QString &id, const QString &symbol, int side, double open)
{
    TCustBillItem b;
    b.BillId = id;
    b.CustId = u"8001"_s;
    b.Symbol = symbol;
    b.itype = side;
    b.stype = u"MO"_s;
    b.Qty = 2;
    b.dUnit = symbol == u"XAUUSD"_s ? 0.01 : 0.0001;
    b.UnitSize = 100;
    b.Amount = 200;
    b.OpenPrice = open;
    b.Stop = side == TCustBillItem::Buy ? open * 0.99 : open * 1.01;
    b.dtOpen = DateTimeNow();
    b.State = 1;
    return b;
}

TCustomerItem customer()
{
    TCustomerItem c;
    c.CustId = u"8001"_s;
    c.password = PasswordDigest(u"8001"_s);
    c.FirstName = u"张"_s;
    c.LastName = u"三"_s;
    c.Area = u"上海"_s;
    c.State = 1;
    return c;
}

TTickData tick(const QString &symbol, double bid, double ask)
{
    TTickData t;
    t.setSymbol(symbol);
    t.Bid = bid;
    t.Ask = ask;
    t.High = ask + 1;
    t.Low = bid - 1;
    t.Time = qint32(QDateTime::currentSecsSinceEpoch());
    return t;
}

QByteArray quoteRecords()
{
    return tick(u"XAUUSD"_s, 2034.51, 2034.81).encoded() +
           tick(u"EURUSD"_s, 1.0851, 1.0854).encoded() +
           tick(u"XAUUSD"_s, 2034.12, 2034.42).encoded();
}

void writeFrames(Corpus &corpus)
{
    const QByteArray login = TradingPayload::build(7, MessageCodes::Login, customer().encoded());
    const QByteArray quotes = TradingPayload::build(0, MessageCodes::Quotes, quoteRecords());
    corpus.add(u"frames"_s, u"login_compressed"_s, "\x01" + EncodeFrame(login, true));
    corpus.add(u"frames"_s, u"login_plain"_s, "\x06" + EncodeFrame(login, false));
    corpus.add(u"frames"_s, u"two_frames_and_keepalive"_s,
               "\x0b" + EncodeFrame(quotes, true) + "\rSendOK" + EncodeFrame(login, true));
}

void writeRecords(Corpus &corpus)
{
    // The kind byte is the class's place in the harness's table.
    constexpr int Customer = 5, Bill = 10, Product = 12, History = 7, Mail = 4;
    TProductItem product;
    product.Symbol = product.DSymbol = u"XAUUSD"_s;
    product.Digit = 2;
    product.dUnit = 0.01;
    product.Bid = 2034.5;
    product.Ask = 2034.8;
    TCustHistoryItem history;
    history.OPENBILLID = u"B1"_s;
    history.SYMBOL = u"EURUSD"_s;
    history.QTY = 3;
    TMailItem mail;
    mail.subject = u"通知"_s;
    mail.content = u"Margin call at 20:00"_s;
    mail.dt = DateTimeNow();
    const struct
    {
        int kind;
        const char *name;
        QByteArray bytes;
    } records[] = {
        {Customer, "customer", customer().encoded()},
        {Bill, "bill", bill(u"B1"_s, u"XAUUSD"_s, 1, 2030.25).encoded()},
        {Bill, "two_bills",
         bill(u"B1"_s, u"XAUUSD"_s, 1, 2030.25).encoded() +
             bill(u"B2"_s, u"EURUSD"_s, 0, 1.0832).encoded()},
        {Product, "product", product.encoded()},
        {History, "history", history.encoded()},
        {Mail, "mail", mail.encoded()},
    };
    for (const auto &r : records)
        corpus.add(u"records"_s, QString::fromLatin1(r.name), char(r.kind) + r.bytes);
}

void writePushes(Corpus &corpus)
{
    // Kind bytes: the push code's place in the harness's table; 128 a quote frame.
    constexpr char Customer = 1, PositionsDelta = 5, PendingFull = 10, PositionsFull = 9,
                   HistoryFull = 8, Mails = 11, Terminate = 0;
    constexpr char Quotes = char(128);
    const QByteArray positions = bill(u"B1"_s, u"XAUUSD"_s, 1, 2030.25).encoded() +
                                 bill(u"B2"_s, u"EURUSD"_s, 0, 1.0832).encoded();
    TCustBillItem pending = bill(u"P1"_s, u"XAUUSD"_s, 1, 2000);
    pending.State = 2;
    pending.stype = u"EL"_s;
    TCustHistoryItem history;
    history.OPENBILLID = u"B0"_s;
    history.SYMBOL = u"XAUUSD"_s;
    TMailItem mail;
    mail.subject = u"Hello"_s;
    corpus.add(u"client_pushes"_s, u"account"_s,
               Customer + chunk(customer().encoded()) + PositionsFull + chunk(positions) +
                   PendingFull + chunk(pending.encoded()) + Quotes + chunk(quoteRecords()));
    corpus.add(u"client_pushes"_s, u"deltas_and_quotes"_s,
               PositionsFull + chunk(positions) + Quotes + chunk(quoteRecords()) + PositionsDelta +
                   chunk(bill(u"B1"_s, u"XAUUSD"_s, 1, 2031).encoded()) + Quotes +
                   chunk(tick(u"EURUSD"_s, 1.09, 1.0903).encoded()));
    corpus.add(u"client_pushes"_s, u"history_mails_terminate"_s,
               HistoryFull + chunk(history.encoded()) + Mails + chunk(mail.encoded()) + Terminate +
                   chunk({}));
}

void writeRequests(Corpus &corpus)
{
    TCustBill_Query query;
    query.CustId = u"8001"_s;
    query.BillState = 1;
    TCustBillItem order = bill(QString(), u"XAUUSD"_s, 1, 0);
    order.stype = u"MO"_s;
    TCustomerItem newcomer = customer();
    newcomer.CustId.clear();
    const QByteArray custId = "8001";
    auto request = [](int code, const QByteArray &body) { return u16(code) + chunk(body); };
    corpus.add(u"server_requests"_s, u"account_load"_s,
               "\x01" + request(2041, {}) + request(301, custId) + request(2012, {}) +
                   request(6021, query.encoded()) + request(6022, query.encoded()));
    corpus.add(u"server_requests"_s, u"order_and_close"_s,
               "\x01" + request(5201, order.encoded()) + request(5202, order.encoded()) +
                   request(6001, query.encoded()));
    corpus.add(u"server_requests"_s, u"register_without_login"_s,
               QByteArray(1, '\0') + request(303, newcomer.encoded()) + request(2012, {}));
}

void writeChartReplies(Corpus &corpus)
{
    QByteArray bars;
    const auto now = quint32(QDateTime::currentSecsSinceEpoch());
    for (int i = 0; i < 5; ++i) {
        QByteArray bar(TChartDataContainer::BarRecordSize, '\0');
        qToLittleEndian<quint32>(now - quint32(60 * (5 - i)), bar.data());
        const double values[] = {2030.0 + i, 2029.5 + i, 2031.0 + i, 2030.5 + i, 0};
        for (int k = 0; k < 5; ++k)
            qToLittleEndian<double>(values[k], bar.data() + 4 + 8 * k);
        bars += bar;
    }
    const QByteArray ticks =
        tick(u"XAUUSD"_s, 2036.5, 2036.8).encoded() + tick(u"XAUUSD"_s, 2035.1, 2035.4).encoded();
    corpus.add(u"chart_replies"_s, u"minutes_and_ticks"_s, '\0' + chunk(bars) + ticks);
    corpus.add(u"chart_replies"_s, u"days"_s, '\x06' + chunk(bars));
}

} // namespace

void writeWireCorpus(Corpus &corpus)
{
    writeFrames(corpus);
    writeRecords(corpus);
    writePushes(corpus);
    writeRequests(corpus);
    writeChartReplies(corpus);
}
