// What a peer that has not logged in can make the server hold: small frames
// only, and no more connections than the cap.
#include "FramedListener.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "ServerSession.h"
#include "TradeService.h"
#include "WaitFor.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "net/MessageCodes.h"
#include "net/UIPTrading.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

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
