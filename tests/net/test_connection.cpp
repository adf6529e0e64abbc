#include "WaitFor.h"
#include "ScriptedPeer.h"
#include "foundation/USysDebugLog.h"
#include "net/NetWait.h"
#include "net/UIPServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A loopback port with nothing listening on it.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

struct Counter
{
    int connected = 0;
    int disconnected = 0;
};

void count(TIPClientBase &client, Counter &counter)
{
    QObject::connect(&client, &TIPClientBase::OnConnected, &client,
                     [&counter](const QString &, int) { ++counter.connected; });
    QObject::connect(&client, &TIPClientBase::OnDisconnected, &client,
                     [&counter](const QString &, int) { ++counter.disconnected; });
}

// Waits until a witness client with the given keep-alive interval has been
// dropped and has reconnected twice (each at one of its keep-alive ticks): a
// full interval at least, so every client with that interval has had a tick.
// The positive event after which a retry that must not come would have come.
void passKeepAliveInterval(int intervalMs)
{
    ScriptedPeer peer;
    TIPClientBase witness;
    witness.Host = u"127.0.0.1"_s;
    witness.Port = peer.port();
    witness.AutoReconnect = true;
    witness.KeepAliveInterval = intervalMs;
    witness.SetConnected(true);
    for (int drop = 1; drop <= 2; ++drop) {
        ASSERT_TRUE(WaitFor([&] { return peer.client() && peer.connections == drop; }));
        peer.client()->abort();
        ASSERT_TRUE(WaitFor([&] { return peer.connections == drop + 1; }));
    }
}

} // namespace

TEST(Connection, RefusedConnectReturnsWithinTheBoundAndRaisesNothing)
{
    QTemporaryDir dir;
    SetDebugLogFileName(dir.filePath(u"net.log"_s));
    TIPClientBase client;
    Counter counter;
    count(client, counter);
    client.Host = u"127.0.0.1"_s;
    client.Port = closedPort();
    client.AutoReconnect = true;
    client.KeepAliveInterval = 20;
    QElapsedTimer clock;
    clock.start();
    client.SetConnected(true);
    EXPECT_LT(clock.elapsed(), TIPClientBase::DefaultConnectTimeoutMs + 1000);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.WasConnected());
    EXPECT_TRUE(client.ErrorSeen());
    EXPECT_EQ(counter.connected, 0);

    // Never connected: the keep-alive timer does not retry.
    ScriptedPeer late;
    client.Port = late.port();
    passKeepAliveInterval(client.KeepAliveInterval);
    EXPECT_EQ(late.connections, 0);
    SetDebugLogFileName(QString());

    QFile log(dir.filePath(u"net.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(";!!Error: 0 Connection refused"));
}

TEST(Connection, ConnectsOnceAndReconnectsAfterADrop)
{
    ScriptedPeer peer;
    TIPClientBase client;
    Counter counter;
    count(client, counter);
    client.Host = u"127.0.0.1"_s;
    client.Port = peer.port();
    client.AutoReconnect = true;
    client.KeepAliveInterval = 50;
    client.SetConnected(true);
    client.SetConnected(true); // already connected: nothing
    EXPECT_TRUE(client.WasConnected());
    EXPECT_EQ(counter.connected, 1);
    ASSERT_TRUE(WaitFor([&] { return peer.client() != nullptr; }, 2000));

    peer.client()->abort(); // the server drops the link
    ASSERT_TRUE(WaitFor([&] { return counter.disconnected == 1; }, 2000));
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }, 3000));
    EXPECT_EQ(peer.connections, 2);
    EXPECT_EQ(counter.connected, 2);

    client.SetConnected(false);
    EXPECT_FALSE(client.WasConnected());
    passKeepAliveInterval(client.KeepAliveInterval);
    EXPECT_EQ(peer.connections, 2); // an explicit disconnect is not retried
}

TEST(Connection, ConnectRequestedDuringAConnectDoesNothing)
{
    ScriptedPeer peer;
    TIPClientBase client;
    Counter counter;
    count(client, counter);
    client.Host = u"127.0.0.1"_s;
    client.Port = peer.port();
    // Runs inside the first connect's wait, as a timer or a click would.
    bool innerReturned = false;
    QTimer::singleShot(0, &client, [&] {
        client.SetConnected(true);
        innerReturned = true;
    });
    client.SetConnected(true);
    ASSERT_TRUE(WaitFor([&] { return innerReturned; }, 1000));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_EQ(counter.connected, 1);
    // A second connect would have been accepted before this frame arrives.
    ASSERT_TRUE(client.SendFrame("after"));
    ASSERT_TRUE(WaitFor([&] { return peer.received.contains("after"); }));
    EXPECT_EQ(peer.connections, 1);
}
