// The quote and chart data ports, read with the terminal's connection classes.
#include "WaitFor.h"
#include "ChartHistory.h"
#include "Market.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "foundation/TextCodec.h"
#include "net/UIPServer.h"
#include "quotes/TTickData.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Running
{
    explicit Running(double quotesPerSecond = 500)
    {
        ServerOptions o;
        o.tradePort = o.tickPort = o.dataPort = 0;
        o.dbFile = u":memory:"_s;
        o.quotesPerSecond = quotesPerSecond;
        QString error;
        EXPECT_TRUE(server.start(o, error)) << error.toStdString();
    }
    QvxServer server;
};

QByteArray chartRequest(const QString &symbol, qint32 period)
{
    QByteArray r(4 + 148, '\0');
    qToLittleEndian<qint32>(100, r.data());
    const QByteArray s = toCp936(symbol);
    std::copy(s.begin(), s.end(), r.begin() + 4 + 68);
    qToLittleEndian<qint32>(period, r.data() + 4 + 80);
    qToLittleEndian<qint32>(2, r.data() + 4 + 84);
    return r;
}

} // namespace

TEST(QuotePort, StreamsQuoteRecordsAndPublishesOperatorPrices)
{
    Running r;
    TIPClientX client;
    client.Host = u"127.0.0.1"_s;
    client.Port = r.server.tickPort();
    client.Compress = true;
    QList<TTickData> ticks;
    bool wholeRecords = true;
    QObject::connect(&client, &TIPClientX::OnRecvDataX, &client,
                     [&](const QString &, const QByteArray &data, int code, int) {
                         wholeRecords &= code == 401 && data.size() % 45 == 0;
                         for (qsizetype at = 0; at + 45 <= data.size(); at += 45)
                             ticks.append(TTickData::decode(data.constData() + at));
                     });
    client.SetConnected(true);
    // The snapshot of every product comes at once, then the stream.
    ASSERT_TRUE(WaitFor([&] { return ticks.size() >= 13 + 50; }));
    EXPECT_TRUE(wholeRecords);
    for (const TTickData &t : ticks) {
        EXPECT_GT(t.Ask, t.Bid);
        EXPECT_LE(t.Low, t.Bid);
        EXPECT_GE(t.High, t.Bid);
    }
    ASSERT_EQ(r.server.command(u"pause"_s), u"ok"_s);
    ASSERT_EQ(r.server.command(u"price xauusd 1900.5"_s), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return ticks.last().Bid == 1900.5; }));
    EXPECT_EQ(ticks.last().symbolText(), u"XAUUSD"_s);
    EXPECT_DOUBLE_EQ(ticks.last().Ask, 1901.0); // spread 50 points of 0.01
    EXPECT_TRUE(r.server.command(u"price NOPE 1"_s).startsWith(u"error"_s));
}

TEST(ChartPort, AnswersEveryPeriodWithBarsEndingAtTheMarket)
{
    Running r(0);
    TIPClientBase client;
    client.Host = u"127.0.0.1"_s;
    client.Port = r.server.dataPort();
    client.Compress = true;
    QByteArray reply;
    QObject::connect(&client, &TIPClientBase::OnReceive, &client,
                     [&reply](const QString &, const QByteArray &data, int) { reply = data; });
    client.SetConnected(true);
    ASSERT_TRUE(client.IsConnected());
    const double bid = r.server.market().products().FindProduct(u"XAUUSD"_s)->Bid;
    for (const int period : {1, 5, 15, 30, 60, 240, 1440, 10080, 43200}) {
        reply.clear();
        const QByteArray request = chartRequest(u"xauusd"_s, period);
        ASSERT_TRUE(client.SendFrame(request));
        ASSERT_TRUE(WaitFor([&] { return !reply.isEmpty(); })) << period;
        ASSERT_GE(reply.size(), 148);
        EXPECT_EQ(reply.left(148), request.mid(4)) << period;
        const qsizetype bars = (reply.size() - 148) / 44;
        EXPECT_EQ((reply.size() - 148) % 44, 0);
        EXPECT_GT(bars, 50) << period;
        EXPECT_LE(bars, ChartHistory::MaxBars);
        quint32 previous = 0;
        for (qsizetype i = 0; i < bars; ++i) {
            const char *bar = reply.constData() + 148 + i * 44;
            const quint32 time = qFromLittleEndian<quint32>(bar);
            const double low = qFromLittleEndian<double>(bar + 12);
            const double high = qFromLittleEndian<double>(bar + 20);
            const double open = qFromLittleEndian<double>(bar + 4);
            const double close = qFromLittleEndian<double>(bar + 28);
            EXPECT_GT(time, previous);
            EXPECT_LE(low, std::min(open, close));
            EXPECT_GE(high, std::max(open, close));
            previous = time;
        }
        const double lastClose = qFromLittleEndian<double>(reply.constData() + reply.size() - 16);
        EXPECT_DOUBLE_EQ(lastClose, bid) << period;
    }
    // An unknown symbol gets the header alone.
    reply.clear();
    ASSERT_TRUE(client.SendFrame(chartRequest(u"NOPE"_s, 60)));
    ASSERT_TRUE(WaitFor([&] { return !reply.isEmpty(); }));
    EXPECT_EQ(reply.size(), 148);
}

TEST(AdminChannel, DropClosesEveryConnection)
{
    Running r(0);
    TIPClientX quotes;
    TIPClientBase charts;
    TIPClientBase trading;
    const std::pair<TIPClientBase *, int> clients[] = {
        {&quotes, r.server.tickPort()},
        {&charts, r.server.dataPort()},
        {&trading, r.server.tradePort()},
    };
    for (const auto &[client, port] : clients) {
        client->Host = u"127.0.0.1"_s;
        client->Port = port;
        client->Compress = true;
        client->SetConnected(true);
        ASSERT_TRUE(client->IsConnected());
    }
    EXPECT_EQ(r.server.command(u"drop"_s), u"ok"_s);
    EXPECT_TRUE(WaitFor([&] { return !quotes.IsConnected() && !charts.IsConnected() && !trading.IsConnected(); }));
}
