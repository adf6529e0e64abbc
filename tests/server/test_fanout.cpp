// The quote fan-out under many streams: a broadcast yields to the event loop
// between slices, so an order that arrives mid-broadcast is answered long before
// the last stream is written.
#include "Market.h"
#include "QuoteFanout.h"
#include "QuoteService.h"
#include "QvxServer.h"
#include "WaitFor.h"
#include "foundation/ToolsMisc.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "net/FrameDecoder.h"
#include "net/FrameEncoder.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Streams = 1000;
// The scripted writer spends this on every stream's write: the broadcast takes
// 15 ms, three times the 5 ms an order may wait.
constexpr qint64 WriteCostNs = 15000;
constexpr qint64 OrderWaitNs = 5'000'000;

int connectTo(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

QByteArray tradingFrame(quint32 correlation, quint16 code, const QByteArray &body)
{
    return EncodeFrame(TradingPayload::build(correlation, code, body), true);
}

// The answer to correlation on fd, waiting with the event loop running.
QByteArray awaitAnswer(int fd, FrameDecoder &decoder, quint32 correlation)
{
    QByteArray frame;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000) {
        char buffer[65536];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0)
            decoder.append(QByteArrayView(buffer, got));
        while (decoder.next(frame))
            if (frame.size() >= 6 && qFromLittleEndian<quint32>(frame.constData()) == correlation)
                return frame.mid(4);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return {};
}

TEST(QuoteFanout, AnOrderIsAnsweredBetweenTheSlicesOfABroadcast)
{
    ServerOptions options;
    options.tradePort = options.tickPort = options.dataPort = 0;
    options.dbFile = u":memory:"_s;
    options.demoAccount = u"8001"_s;
    options.ioThreads = 0; // the fan-out runs here, where the script can watch it
    options.maxConnections = Streams + 100;
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(options, error)) << error.toStdString();
    server.market().setPaused(true);

    std::vector<int> streams;
    for (int i = 0; i < Streams; ++i) {
        streams.push_back(connectTo(server.tickPort()));
        ASSERT_GE(streams.back(), 0);
        if (i % 100 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] { return server.quotes().sessionCount() == Streams; }));

    const int trader = connectTo(server.tradePort());
    ASSERT_GE(trader, 0);
    FrameDecoder decoder;
    decoder.Compress = true;
    TCustomerItem login;
    login.CustId = u"8001"_s;
    login.password = PasswordDigest(u"8001"_s);
    const QByteArray loginFrame = tradingFrame(1, MessageCodes::Login, login.encoded());
    ::send(trader, loginFrame.constData(), size_t(loginFrame.size()), MSG_NOSIGNAL);
    ASSERT_TRUE(awaitAnswer(trader, decoder, 1).startsWith("\x67\x00"));

    TCustBillItem order;
    order.CustId = u"8001"_s;
    order.Symbol = u"XAUUSD"_s;
    order.itype = 1;
    order.stype = u"MO"_s;
    order.Qty = 1;
    const QByteArray orderFrame = tradingFrame(2, MessageCodes::OpenBill, order.encoded());
    // The order goes out as the broadcast's first stream is written; each write
    // then costs WriteCostNs, and the script notes how many streams were written
    // when the answer came.
    int writes = 0;
    int writesBeforeAnswer = -1;
    server.quotes().fanouts().first()->setBeforeWrite([&] {
        ++writes;
        if (writes == 1)
            ::send(trader, orderFrame.constData(), size_t(orderFrame.size()), MSG_NOSIGNAL);
        pollfd p{trader, POLLIN, 0};
        if (writesBeforeAnswer < 0 && ::poll(&p, 1, 0) > 0)
            writesBeforeAnswer = writes - 1;
        QElapsedTimer spent;
        spent.start();
        while (spent.nsecsElapsed() < WriteCostNs) {
        }
    });
    server.market().produce(10);
    ASSERT_TRUE(WaitFor([&] { return writes >= Streams; }));
    server.quotes().fanouts().first()->setBeforeWrite({});

    EXPECT_EQ(writes, Streams);
    ASSERT_GT(writesBeforeAnswer, 0) << "the order waited for the whole broadcast";
    // In the script's time: the streams written before the answer, at WriteCostNs each.
    EXPECT_LE(qint64(writesBeforeAnswer) * WriteCostNs, OrderWaitNs) << writesBeforeAnswer;
    const QByteArray answer = awaitAnswer(trader, decoder, 2);
    EXPECT_TRUE(answer.startsWith("\x65\x00")) << answer.toHex().toStdString();
    ::close(trader);
    for (const int fd : streams)
        ::close(fd);
}

TEST(QuoteFanout, TheBatchIntervalGrowsWithTheClientsFrom10To50Ms)
{
    const QList<QPair<int, int>> cases{{0, 10},    {250, 10},  {500, 20},
                                       {1000, 40}, {1250, 50}, {10000, 50}};
    for (const auto &[clients, ms] : cases)
        EXPECT_EQ(QuoteService::BatchIntervalMs(clients), ms) << clients;
}

TEST(QuoteFanout, IoThreadsOptionTakesZeroTo256)
{
    const QList<QPair<QString, int>> cases{{u"0"_s, 0},   {u"3"_s, 3},    {u"256"_s, 256},
                                           {u"-1"_s, -2}, {u"257"_s, -2}, {u"x"_s, -2}};
    for (const auto &[value, threads] : cases) {
        ServerOptions o;
        QString error;
        const bool ok = o.parse({u"qvxserver"_s, u"--io-threads"_s, value}, error);
        EXPECT_EQ(ok, threads >= 0) << value.toStdString();
        if (ok)
            EXPECT_EQ(o.ioThreads, threads);
        else
            EXPECT_TRUE(error.startsWith(u"--io-threads"_s)) << error.toStdString();
    }
    ServerOptions defaults;
    QString error;
    ASSERT_TRUE(defaults.parse({u"qvxserver"_s}, error));
    EXPECT_EQ(defaults.ioThreads, -1); // one a core
}

} // namespace
