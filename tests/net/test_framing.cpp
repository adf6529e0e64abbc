#include "WaitFor.h"
#include "ScriptedPeer.h"
#include "foundation/USysDebugLog.h"
#include "net/FrameSplitter.h"
#include "net/NetWait.h"
#include "net/UIPServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QList<QByteArray> split(const QList<QByteArray> &reads)
{
    FrameSplitter splitter;
    QList<QByteArray> frames;
    for (const QByteArray &read : reads) {
        splitter.append(read);
        QByteArray body;
        while (splitter.next(body))
            frames << body;
    }
    return frames;
}

QByteArray quotePayload(int code, const QByteArray &data)
{
    QByteArray p(5, '\0');
    qToLittleEndian<quint16>(quint16(code), p.data());
    return p + data;
}

} // namespace

TEST(FrameSplitter, SplitsAtEveryMarkerWhateverTheReads)
{
    using L = QList<QByteArray>;
    EXPECT_EQ(split({"abcSendOK"}), L{"abc"});
    EXPECT_EQ(split({"abSendOKcdSendOKe"}), (L{"ab", "cd"}));
    EXPECT_EQ(split({"ab", "c", "SendOK"}), L{"abc"});
    EXPECT_EQ(split({"abcSen", "dOKxy", "SendOK"}), (L{"abc", "xy"}));
    EXPECT_EQ(split({"abcS", "e", "n", "d", "O", "K"}), L{"abc"});
    EXPECT_EQ(split({"SendOKSendOK"}), (L{"", ""}));
    EXPECT_EQ(split({"Send", "Send", "OK"}), L{"Send"});
    EXPECT_TRUE(split({"no marker at all"}).isEmpty());
}

TEST(FrameSplitter, KeepsLargeStreamsLinear)
{
    FrameSplitter splitter;
    const QByteArray frame = QByteArray(40, 'x') + "SendOK";
    int count = 0;
    for (int i = 0; i < 20000; ++i) {
        splitter.append(frame.left(20));
        splitter.append(frame.mid(20));
        QByteArray body;
        while (splitter.next(body))
            count += body.size() == 40;
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(splitter.pending(), 0);
}

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetDebugLogFileName(m_dir.filePath(u"net.log"_s));
        client.Host = u"127.0.0.1"_s;
        client.Port = peer.port();
        client.Compress = true;
        QObject::connect(&client, &TIPClientX::OnRecvDataX, &client,
                         [this](const QString &, const QByteArray &data, int code, int) {
                             codes << code;
                             datas << data;
                         });
        client.SetConnected(true);
        ASSERT_TRUE(client.IsConnected());
        ASSERT_TRUE(WaitFor([this] { return peer.client() != nullptr; }, 2000));
    }
    void TearDown() override { SetDebugLogFileName(QString()); }

    QByteArray log() const
    {
        QFile f(m_dir.filePath(u"net.log"_s));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool receive(int count)
    {
        return WaitFor([this, count] { return datas.size() >= count; }, 3000);
    }

    QTemporaryDir m_dir;
    ScriptedPeer peer;
    TIPClientX client;
    QList<int> codes;
    QList<QByteArray> datas;
};

TEST_F(ConnectionTest, QuoteFramesSplitOrJoinedArriveWhole)
{
    const QByteArray one = peer.frame(quotePayload(401, QByteArray(45, 'a')));
    const QByteArray two = peer.frame(quotePayload(401, QByteArray(90, 'b')));
    peer.sendRaw(one.left(7));
    peer.sendRaw(one.mid(7, one.size() - 10)); // the marker itself split across writes
    peer.sendRaw(one.right(3) + two);
    ASSERT_TRUE(receive(2));
    EXPECT_EQ(codes, (QList<int>{401, 401}));
    EXPECT_EQ(datas[0], QByteArray(45, 'a'));
    EXPECT_EQ(datas[1], QByteArray(90, 'b'));
}

TEST_F(ConnectionTest, KeepAliveShortAndBrokenFramesAreDropped)
{
    peer.sendRaw("\rSendOK");                                     // keep-alive: no inflate attempt
    peer.sendPayload("abcd");                                     // under 5 bytes: ignored
    peer.sendRaw(QByteArray("\x20\0\0\0garbage", 11) + "SendOK"); // does not inflate
    peer.sendPayload(quotePayload(7, "ok"));
    ASSERT_TRUE(receive(1));
    EXPECT_EQ(codes, QList<int>{7});
    EXPECT_EQ(datas[0], "ok");
    const QByteArray text = log();
    EXPECT_TRUE(text.contains("Frame of 11 bytes discarded"));
    EXPECT_EQ(text.count("discarded"), 1); // the keep-alive was never inflated
}

TEST_F(ConnectionTest, OversizedFrameWithoutMarkerIsDiscarded)
{
    peer.sendRaw(QByteArray(TIPClientBase::MaxFrameSize + 1024, 'z'));
    peer.sendRaw("SendOK");
    peer.sendPayload(quotePayload(9, "after"));
    ASSERT_TRUE(receive(1));
    EXPECT_EQ(datas[0], "after");
    EXPECT_TRUE(log().contains("discarded: longer than 16 MiB"));
}

TEST_F(ConnectionTest, SendFrameCompressesAndKeepAliveReachesThePeer)
{
    ASSERT_TRUE(client.SendFrame("hello"));
    ASSERT_TRUE(WaitFor([this] { return !peer.received.isEmpty(); }, 2000));
    EXPECT_EQ(peer.received[0], "hello");

    client.AutoReconnect = true;
    client.KeepAliveInterval = 50;
    client.SetConnected(false);
    client.SetConnected(true);
    ASSERT_TRUE(WaitFor([this] { return peer.received.contains("\r"); }, 3000));
}
