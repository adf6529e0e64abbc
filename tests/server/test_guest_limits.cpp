// What a peer that has not logged in can make the server hold: small frames
// only, and no more connections than the cap.
#include "FramedListener.h"
#include "Market.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "ServerSession.h"
#include "TradeService.h"
#include "WaitFor.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "net/FrameSplitter.h"
#include "net/MessageCodes.h"
#include "net/UIPTrading.h"
#include "quotes/TTickData.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTcpSocket>
#include <QtEndian>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

using namespace Qt::StringLiterals;

namespace {

ServerOptions limited(int maxConnections = 4096)
{
    ServerOptions o;
    o.tradePort = o.tickPort = o.dataPort = 0;
    o.dbFile = u":memory:"_s;
    o.demoAccount = u"8001"_s;
    o.maxConnections = maxConnections;
    return o;
}

bool closedByServer(QTcpSocket &socket)
{
    return WaitFor([&] {
        socket.readAll();
        return socket.state() == QAbstractSocket::UnconnectedState;
    });
}

// A stream whose header states size bytes once inflated, and that inflates to them.
QByteArray statingFrame(qsizetype size)
{
    QByteArray payload(size, '\0');
    qToLittleEndian<quint16>(MessageCodes::Ping, payload.data() + 4);
    CompressStream(payload, 2);
    return payload + "SendOK";
}

} // namespace

TEST(GuestLimits, OversizedFramesBeforeLoginCloseTheConnection)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(limited(), error)) << error.toStdString();
    struct Case
    {
        const char *what;
        bool quotePort;
        QByteArray bytes;
    } cases[] = {
        {"unfinished frame beyond 64 KiB", false,
         QByteArray(ServerSession::GuestFrameBytes + 1, 'x')},
        {"frame inflating beyond 1 MiB", false,
         statingFrame(ServerSession::GuestInflatedBytes + 1)},
        {"unfinished frame on the quote port", true,
         QByteArray(ServerSession::GuestFrameBytes + 1, 'x')},
    };
    for (const Case &c : cases) {
        QTcpSocket peer;
        peer.connectToHost(u"127.0.0.1"_s,
                           quint16(c.quotePort ? server.tickPort() : server.tradePort()));
        ASSERT_TRUE(peer.waitForConnected(2000)) << c.what;
        peer.write(c.bytes);
        EXPECT_TRUE(closedByServer(peer)) << c.what;
    }
    // A frame within the limits is served, and the same size after login too.
    TIPClientTrading client;
    connectTrading(client, server);
    EXPECT_EQ(request(client, MessageCodes::Ping, QByteArray(1000, '\0')).code, MessageCodes::Ping);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    EXPECT_EQ(request(client, MessageCodes::Ping, QByteArray(2 * 1024 * 1024, '\0')).code,
              MessageCodes::Ping);
}

TEST(GuestLimits, ConnectionsBeyondTheCapAreRefusedNewestFirst)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(limited(3), error)) << error.toStdString();
    std::vector<std::unique_ptr<QTcpSocket>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<QTcpSocket>());
        held.back()->connectToHost(u"127.0.0.1"_s, quint16(server.tickPort()));
        ASSERT_TRUE(held.back()->waitForConnected(2000));
        // The quote port greets each with the newest quotes.
        ASSERT_TRUE(WaitFor([&] { return held.back()->bytesAvailable() > 0; }));
    }
    QTcpSocket extra;
    extra.connectToHost(u"127.0.0.1"_s, quint16(server.tradePort()));
    ASSERT_TRUE(extra.waitForConnected(2000));
    EXPECT_TRUE(closedByServer(extra));
    for (auto &socket : held)
        EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
    // A place that frees up is taken by the next one.
    held.pop_back();
    ASSERT_TRUE(WaitFor([] { return FramedListener::openConnections() == 2; }));
    TIPClientTrading client;
    connectTrading(client, server);
    EXPECT_EQ(request(client, MessageCodes::Ping, {}).code, MessageCodes::Ping);
}

TEST(GuestLimits, TradingConnectionWithoutLoginIsClosedAfterThirtySeconds)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(limited(), error)) << error.toStdString();
    QTcpSocket silent;
    silent.connectToHost(u"127.0.0.1"_s, quint16(server.tradePort()));
    ASSERT_TRUE(silent.waitForConnected(2000));
    // Keep-alives do not count as a login; a client that logged in stays.
    TIPClientTrading client;
    connectTrading(client, server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    QElapsedTimer open;
    open.start();
    EXPECT_TRUE(WaitFor(
        [&] {
            silent.write("\rSendOK");
            return silent.state() == QAbstractSocket::UnconnectedState;
        },
        TradeService::LoginDeadlineMs + 5000));
    EXPECT_GE(open.elapsed(), TradeService::LoginDeadlineMs - 1000);
    EXPECT_EQ(request(client, MessageCodes::Ping, {}).code, MessageCodes::Ping);
}

TEST(GuestLimits, QuoteClientThatFallsBehindGetsTheNewestQuoteOfEachSymbol)
{
    ServerOptions options = limited();
    options.quotesPerSecond = 50000;
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(options, error)) << error.toStdString();
    // A small receive buffer from the first packet on, so that the kernels do
    // not take in what the client leaves unread.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int small = 4096;
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(quint16(server.tickPort()));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&to), sizeof to), 0);
    QTcpSocket slow;
    slow.setReadBufferSize(1);
    ASSERT_TRUE(slow.setSocketDescriptor(fd));
    // Far more than the 1 MiB a connection may have queued goes by unread:
    // 60,000 quotes of 45 bytes.
    const auto quotesSent = [&server] {
        const QStringList words = server.command(u"sent"_s).split(u' ');
        qint64 n = 0;
        for (qsizetype i = 2; i < words.size(); i += 2)
            n += words.at(i).toLongLong();
        return n;
    };
    EXPECT_TRUE(WaitFor(
        [&] {
            slow.write("\rSendOK");
            return quotesSent() > 60000;
        },
        30000));
    EXPECT_EQ(slow.state(), QAbstractSocket::ConnectedState);
    server.command(u"pause"_s);
    QHash<QString, double> newest;
    for (const TTickData &tick : server.market().snapshot())
        newest.insert(tick.symbolText(), tick.Bid);
    slow.setReadBufferSize(0);
    FrameSplitter splitter;
    QHash<QString, double> received;
    EXPECT_TRUE(WaitFor(
        [&] {
            splitter.append(slow.readAll());
            QByteArray body;
            while (splitter.next(body))
                if (DecompressStream(body))
                    for (qsizetype at = 5; at + TTickData::RecordSize <= body.size();
                         at += TTickData::RecordSize) {
                        const TTickData tick = TTickData::decode(body.constData() + at);
                        received.insert(tick.symbolText(), tick.Bid);
                    }
            return received == newest;
        },
        20000))
        << received.size() << " of " << newest.size() << " symbols current";
}
