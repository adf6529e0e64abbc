#include "WaitFor.h"
#include "ScriptedPeer.h"
#include "TradingFrames.h"
#include "foundation/USysDebugLog.h"
#include "net/MessageCodes.h"
#include "net/NetWait.h"
#include "net/UIPTrading.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Message = TradingFrame;

} // namespace

class TradingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDebugLogFileName(m_dir.filePath(u"net.log"_s));
        channel.Host = u"127.0.0.1"_s;
        channel.Port = peer.port();
        channel.Compress = true;
        QObject::connect(&channel, &TIPClientTrading::OnPush, &channel,
                         [this](int code, const QByteArray &body) {
                             pushes << Message{0, quint16(code), body};
                         });
    }
    void TearDown() override { SetDebugLogFileName(QString()); }

    QByteArray log() const
    {
        QFile f(m_dir.filePath(u"net.log"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The peer answers every request with code + 100 and the body reversed.
    void echoAnswers()
    {
        peer.onPayload = [this](const QByteArray &payload) {
            const Message m = TradingFrame::parse(payload);
            QByteArray body = m.body;
            std::reverse(body.begin(), body.end());
            peer.sendPayload(TradingFrame::build(m.correlation, m.code + 100, body));
        };
    }

    QTemporaryDir m_dir;
    ScriptedPeer peer;
    TIPClientTrading channel;
    QList<Message> pushes;
};

TEST_F(TradingTest, RequestGetsItsAnswer)
{
    echoAnswers();
    int code = 0;
    QByteArray body;
    ASSERT_TRUE(channel.SendData(5201, "abc", code, body));
    EXPECT_EQ(code, 5301);
    EXPECT_EQ(body, "cba");
    ASSERT_TRUE(channel.SendData(7, QByteArray(), code, body)); // empty answer body
    EXPECT_EQ(code, 107);
    EXPECT_TRUE(body.isEmpty());
    EXPECT_NE(TradingFrame::parse(peer.received[0]).correlation, 0u);
    EXPECT_NE(TradingFrame::parse(peer.received[0]).correlation,
              TradingFrame::parse(peer.received[1]).correlation);
}

TEST_F(TradingTest, PostSendsCorrelationZero)
{
    ASSERT_TRUE(channel.Post(3001, "x"));
    ASSERT_TRUE(WaitFor([this] { return !peer.received.isEmpty(); }, 2000));
    const Message m = TradingFrame::parse(peer.received[0]);
    EXPECT_EQ(m.correlation, 0u);
    EXPECT_EQ(m.code, 3001);
    EXPECT_EQ(m.body, "x");
}

TEST_F(TradingTest, PushDuringAWaitIsDeliveredAtOnce)
{
    peer.onPayload = [this](const QByteArray &payload) {
        const Message m = TradingFrame::parse(payload);
        peer.sendPayload(TradingFrame::build(0, 301, "customer"));
        QTimer::singleShot(50, &peer, [this, m] {
            peer.sendPayload(TradingFrame::build(m.correlation, 101, ""));
        });
    };
    int pushesSeenBeforeAnswer = -1;
    QObject::connect(&channel, &TIPClientTrading::OnPush, &channel,
                     [&] { pushesSeenBeforeAnswer = int(pushes.size()); });
    int code = 0;
    QByteArray body;
    ASSERT_TRUE(channel.SendData(5201, "", code, body));
    EXPECT_EQ(pushesSeenBeforeAnswer, 1);
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].code, 301);
    EXPECT_EQ(pushes[0].body, "customer");
}

TEST_F(TradingTest, LateAnswerGoesToOnPushAndIsLogged)
{
    channel.Timeout = 100;
    peer.onPayload = [this](const QByteArray &payload) {
        const Message m = TradingFrame::parse(payload);
        QTimer::singleShot(200, &peer, [this, m] {
            peer.sendPayload(TradingFrame::build(m.correlation, 101, "late"));
        });
    };
    int code = 0;
    QByteArray body;
    EXPECT_FALSE(channel.SendData(5202, "", code, body));
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(WaitFor([this] { return !pushes.isEmpty(); }, 2000));
    EXPECT_EQ(pushes[0].code, 101);
    EXPECT_EQ(pushes[0].body, "late");
    const QByteArray text = log();
    EXPECT_TRUE(text.contains(";TIPClientTrading.SendData TimeOut Code=5202\r\n"));
    EXPECT_TRUE(text.contains(";TIPClientTrading.SendData no rev 5202\r\n"));
}

TEST_F(TradingTest, LateAnswerIsNotTakenByTheSlotsNextRequest)
{
    channel.Timeout = 100;
    QList<Message> requests;
    peer.onPayload = [&](const QByteArray &payload) { requests << TradingFrame::parse(payload); };
    int code = 0;
    QByteArray body;
    EXPECT_FALSE(channel.SendData(1, "", code, body));
    // Force the next request into the same slot, then answer the first one late.
    channel.setLastSlot(channel.LastSlot() - 1);
    peer.onPayload = [&](const QByteArray &payload) {
        requests << TradingFrame::parse(payload);
        peer.sendPayload(TradingFrame::build(requests[0].correlation, 101, "stale"));
        peer.sendPayload(TradingFrame::build(requests[1].correlation, 102, "fresh"));
    };
    ASSERT_TRUE(channel.SendData(2, "", code, body));
    EXPECT_EQ(body, "fresh");
    ASSERT_EQ(pushes.size(), 1);
    EXPECT_EQ(pushes[0].body, "stale");
}

TEST_F(TradingTest, NestedRequestsReturnInnermostFirst)
{
    // Request 1 is answered only after request 2, which the client sends from its
    // push handler while request 1 waits.
    quint32 first = 0;
    peer.onPayload = [&](const QByteArray &payload) {
        const Message m = TradingFrame::parse(payload);
        if (m.code == 1) {
            first = m.correlation;
            peer.sendPayload(TradingFrame::build(0, 900, ""));
        } else {
            peer.sendPayload(TradingFrame::build(m.correlation, 102, "inner"));
            peer.sendPayload(TradingFrame::build(first, 101, "outer"));
        }
    };
    QStringList order;
    QObject::connect(&channel, &TIPClientTrading::OnPush, &channel, [&](int code) {
        if (code != 900)
            return;
        int innerCode = 0;
        QByteArray inner;
        EXPECT_TRUE(channel.SendData(2, "", innerCode, inner));
        order << QString::fromLatin1(inner);
    });
    int code = 0;
    QByteArray body;
    ASSERT_TRUE(channel.SendData(1, "", code, body));
    order << QString::fromLatin1(body);
    EXPECT_EQ(order, (QStringList{u"inner"_s, u"outer"_s}));
}

TEST_F(TradingTest, NotConnectedFailsQuietly)
{
    channel.Port = 1; // nothing listens there
    int code = 0;
    QByteArray body;
    EXPECT_FALSE(channel.SendData(1, "", code, body));
    EXPECT_FALSE(channel.Post(1, ""));
}

TEST(TakeSlot, ChoosesAfterTheLastAndWrapsAround)
{
    TIPClientTrading channel;
    for (int i = 0; i < TIPClientTrading::SlotCount; ++i)
        channel.setSlotBusy(i, i != 5);
    channel.setLastSlot(5);
    QTemporaryDir dir;
    SetDebugLogFileName(dir.filePath(u"t.log"_s));
    EXPECT_EQ(channel.TakeSlot(), -1); // slot 5 itself is not examined
    SetDebugLogFileName(QString());
    QFile log(dir.filePath(u"t.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(";!!! Error TIPClientTrading Message pool to small"));

    channel.setSlotBusy(7, false);
    EXPECT_EQ(channel.TakeSlot(), 7);
    EXPECT_EQ(channel.LastSlot(), 7);

    channel.setSlotBusy(7, true);
    channel.setSlotBusy(3, false);
    EXPECT_EQ(channel.TakeSlot(), 3); // wraps to the slots below
    EXPECT_EQ(channel.LastSlot(), 3);

    channel.setSlotBusy(99, false);
    channel.setLastSlot(98);
    EXPECT_EQ(channel.TakeSlot(), 99);
}

TEST(TestServer, ProbesAndRestoresHostAndPort)
{
    ScriptedPeer peer;
    peer.onPayload = [&](const QByteArray &payload) {
        const Message m = TradingFrame::parse(payload);
        // The answer comes 30 ms late, so the measured time has a floor to check.
        if (m.code == MessageCodes::Ping && m.body == QByteArray(1024, '\0'))
            QTimer::singleShot(30, &peer, [&peer, m] {
                peer.sendPayload(TradingFrame::build(m.correlation, MessageCodes::Ping, ""));
            });
    };
    TIPClientTrading channel;
    channel.Compress = true;
    channel.Host = u"keep.example"_s;
    channel.Port = 4791;
    qint64 elapsed = -1;
    EXPECT_FALSE(channel.TestServer(u"127.0.0.1"_s, 0, elapsed));
    EXPECT_FALSE(channel.TestServer(QString(), peer.port(), elapsed));
    EXPECT_EQ(peer.connections, 0);

    ASSERT_TRUE(channel.TestServer(u"127.0.0.1"_s, peer.port(), elapsed));
    EXPECT_GE(elapsed, 30); // the probe's round trip, the peer's delay included
    EXPECT_FALSE(channel.IsConnected());
    EXPECT_EQ(channel.Host, u"keep.example"_s);
    EXPECT_EQ(channel.Port, 4791);
    EXPECT_EQ(channel.ConnectTimeoutMs, TIPClientBase::DefaultConnectTimeoutMs);
}
