// The three ports as the terminal's own connection classes see them.
#include "AccountBook.h"
#include "FramedListener.h"
#include "Market.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "TradingEngine.h"
#include "WaitFor.h"
#include "foundation/TextCodec.h"
#include "foundation/ToolsMisc.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/FrameEncoder.h"
#include "net/FrameSplitter.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"
#include "net/UIPTrading.h"
#include "quotes/TTickData.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ServerOptions testOptions(const QString &db = u":memory:"_s)
{
    ServerOptions o;
    o.tradePort = o.tickPort = o.dataPort = 0;
    o.dbFile = db;
    o.demoAccount = u"8001"_s;
    o.quotesPerSecond = 200;
    return o;
}

struct Running
{
    explicit Running(const ServerOptions &options = testOptions())
    {
        QString error;
        started = server.start(options, error);
        EXPECT_TRUE(started) << error.toStdString();
    }
    QvxServer server;
    bool started = false;
};

TCustBillItem marketOrder(const QString &symbol, int side, int qty)
{
    TCustBillItem o;
    o.CustId = u"8001"_s;
    o.Symbol = symbol;
    o.itype = side;
    o.stype = u"MO"_s;
    o.Qty = qty;
    return o;
}

TradeResult tradeResult(const Answer &a)
{
    TradeResult r;
    if (a.body.size() == 24) {
        r.billId = fromCp936(a.body.left(a.body.indexOf('\0')));
        r.status = qFromLittleEndian<quint16>(a.body.constData() + 20);
        r.errorId = qFromLittleEndian<quint16>(a.body.constData() + 22);
    }
    return r;
}

QByteArray billQuery(int state)
{
    TCustBill_Query q;
    q.CustId = u"8001"_s;
    q.BillState = state;
    q.subCust = 1;
    return q.encoded();
}

} // namespace

TEST(TradingPort, LoginGatesEveryRequestAndRefusesBadCredentials)
{
    Running r;
    TIPClientTrading client;
    connectTrading(client, r.server);
    ASSERT_TRUE(client.IsConnected());
    EXPECT_EQ(request(client, 2041, {}).errorId(), ErrorIds::OperationRefused);
    EXPECT_EQ(request(client, -1, QByteArray(1024, '\0')).code, 0xFFFF);
    EXPECT_EQ(login(client, u"8001"_s, u"wrong"_s).errorId(), ErrorIds::WrongPassword);
    EXPECT_EQ(login(client, u"9999"_s, u"9999"_s).errorId(), ErrorIds::AccountUnknown);
    EXPECT_EQ(login(client, u""_s, u"x"_s).errorId(), ErrorIds::AccountEmpty);
    const Answer ok = login(client, u"8001"_s, u" 8001 "_s); // the digest trims
    ASSERT_EQ(ok.code, 103);
    TCustomerItem me;
    qsizetype used = 0;
    ASSERT_TRUE(me.ReadObjectFromBuf(ok.body.constData(), ok.body.size(), used));
    EXPECT_TRUE(me.password.isEmpty());
    // Another account's data is not served.
    EXPECT_EQ(request(client, 301, toCp936(u"8002")).errorId(), ErrorIds::InvalidAccount);
}

TEST(TradingPort, AccountLoadAnswersAsTheTerminalExpects)
{
    Running r;
    TIPClientTrading client;
    connectTrading(client, r.server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);

    const Answer params = request(client, 2041, {});
    ASSERT_EQ(params.code, 2041);
    TSYSParams sys;
    ASSERT_TRUE(sys.ReadFromBuf(params.body.constData(), params.body.size(), false, true));
    EXPECT_EQ(sys.ParamInt(u"Account_ForceSell"_s, 0), 70);

    const Answer root = request(client, 2001, toCp936(u"root"));
    ASSERT_EQ(root.code, 2001);
    TCompanyItem company;
    qsizetype used = 0;
    ASSERT_TRUE(company.ReadObjectFromBuf(root.body.constData(), root.body.size(), used));
    EXPECT_FALSE(company.QtyList.isEmpty());

    const Answer me = request(client, 301, toCp936(u"8001"));
    ASSERT_EQ(me.code, 301);
    TCustomerItem customer;
    ASSERT_TRUE(customer.ReadObjectFromBuf(me.body.constData(), me.body.size(), used));
    EXPECT_DOUBLE_EQ(customer.Balance, 100000);

    const Answer products = request(client, 2012, {});
    ASSERT_EQ(products.code, 2012);
    TProducts list;
    ASSERT_TRUE(list.ReadFromBuf(products.body.constData(), products.body.size(), false, true));
    EXPECT_GE(list.Count(), 10);
    QSet<int> kinds;
    for (qsizetype i = 0; i < list.Count(); ++i)
        kinds.insert(list.at(i)->itype);
    EXPECT_EQ(kinds, (QSet<int>{1, 2, 3, 4}));

    EXPECT_EQ(request(client, 2501, toCp936(u"D01")).code, 2501);
    EXPECT_EQ(request(client, 6021, billQuery(1)).code, 6030);
    EXPECT_EQ(request(client, 6021, billQuery(2)).code, 6031);
    EXPECT_EQ(request(client, 4242, {}).errorId(), ErrorIds::OperationRefused);
}

TEST(TradingPort, OrderIsAnsweredWithTheTradeResultAndPushed)
{
    Running r;
    TIPClientTrading client;
    QList<int> pushes;
    QObject::connect(&client, &TIPClientTrading::OnPush, &client,
                     [&pushes](int code, const QByteArray &) { pushes.append(code); });
    connectTrading(client, r.server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    const Answer a = request(client, 5201, marketOrder(u"XAUUSD"_s, 1, 10).encoded());
    ASSERT_EQ(a.code, 101);
    const TradeResult result = tradeResult(a);
    EXPECT_EQ(result.status, TradeResult::Done);
    EXPECT_FALSE(result.billId.isEmpty());
    EXPECT_TRUE(WaitFor([&] { return pushes.contains(5105) && pushes.contains(301); }));

    const Answer refused = request(client, 5201, marketOrder(u"XAUUSD"_s, 1, 0).encoded());
    EXPECT_EQ(tradeResult(refused).status, TradeResult::Refused);
    EXPECT_EQ(tradeResult(refused).errorId, ErrorIds::InvalidQuantity);

    TCustBillItem close;
    close.RefBillId = result.billId;
    EXPECT_EQ(tradeResult(request(client, 5202, close.encoded())).status, TradeResult::Done);
    EXPECT_TRUE(WaitFor([&] { return pushes.contains(5108); }));
}

// What a client that skips the order rules sends raw: levels on the wrong side
// or not numbers at all are refused, and nothing is stored.
TEST(TradingPort, RawOrdersWithMisplacedLevelsAreRefused)
{
    Running r;
    TIPClientTrading client;
    connectTrading(client, r.server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    const TProductItem &gold = *r.server.market().products().FindProduct(u"XAUUSD"_s);
    const double nan = std::nan("");
    struct Case
    {
        const char *what;
        double stop, limit;
    };
    const Case cases[] = {
        {"buy stop above the market", gold.Ask + 10, 0},
        {"buy limit below the market", 0, gold.Bid - 10},
        {"NaN stop", nan, 0},
        {"infinite limit", 0, HUGE_VAL},
        {"negative stop", -5, 0},
    };
    for (const Case &c : cases) {
        TCustBillItem order = marketOrder(u"XAUUSD"_s, 1, 10);
        order.Stop = c.stop;
        order.Limit = c.limit;
        const TradeResult result = tradeResult(request(client, 5201, order.encoded()));
        EXPECT_EQ(result.status, TradeResult::Refused) << c.what;
        EXPECT_EQ(result.errorId, ErrorIds::InvalidOrder) << c.what;
    }
    EXPECT_EQ(r.server.engine().positions().Count(), 0);
}

TEST(AdminChannel, OperatorInputIsChecked)
{
    Running r;
    const double bid = r.server.market().products().FindProduct(u"XAUUSD"_s)->Bid;
    const QString far = QString::number(bid * 1.6, 'f', 2);
    struct Case
    {
        QString line;
        QString answerStart;
    };
    const Case cases[] = {
        {u"deposit 8001 nan"_s, u"error: usage: deposit"_s},
        {u"deposit 8001 inf"_s, u"error: usage: deposit"_s},
        {u"deposit 8001"_s, u"error: usage: deposit"_s},
        {u"deposit 8001 -200000"_s, u"error: the withdrawal leaves free margin"_s},
        {u"deposit 8001 -200000 --force"_s, u"ok balance -100000.00"_s},
        {u"deposit 8001 200000"_s, u"ok balance 100000.00"_s},
        {u"price XAUUSD 1e300"_s, u"error: "_s},
        {u"price XAUUSD -1"_s, u"error: usage: price"_s},
        {u"price XAUUSD"_s, u"error: usage: price"_s},
        {u"price XAUUSD "_s + far, u"error: "_s + far + u" is more than 50 % away"_s},
        {u"price XAUUSD "_s + far + u" --force"_s, u"ok"_s},
        {u"kick"_s, u"error: usage: kick"_s},
        {u"stall 5201"_s, u"error: usage: stall"_s},
    };
    for (const Case &c : cases) {
        const QString answer = r.server.command(c.line);
        EXPECT_TRUE(answer.startsWith(c.answerStart))
            << c.line.toStdString() << " -> " << answer.toStdString();
    }
    // Nothing of the refused lines reached the account.
    EXPECT_DOUBLE_EQ(r.server.book().customer(u"8001"_s)->Balance, 100000.00);
}

TEST(TradingPort, SecondLoginEndsTheFirstWithPush108)
{
    Running r;
    TIPClientTrading first;
    TIPClientTrading second;
    bool ended = false;
    QObject::connect(&first, &TIPClientTrading::OnPush, &first,
                     [&ended](int code, const QByteArray &) { ended |= code == 108; });
    connectTrading(first, r.server);
    connectTrading(second, r.server);
    ASSERT_EQ(login(first, u"8001"_s, u"8001"_s).code, 103);
    ASSERT_EQ(login(second, u"8001"_s, u"8001"_s).code, 103);
    EXPECT_TRUE(WaitFor([&] { return ended; }));
    EXPECT_EQ(request(second, 301, toCp936(u"8001")).code, 301);
}

TEST(TradingPort, BadFramesCostOnlyTheirConnection)
{
    Running r;
    TIPClientTrading good;
    connectTrading(good, r.server);
    ASSERT_EQ(login(good, u"8001"_s, u"8001"_s).code, 103);
    for (const QByteArray &junk :
         {QByteArray("\x05\x00\x00\x00garbageSendOK"), QByteArray(3, 'x') + "SendOK"}) {
        QTcpSocket bad;
        bad.connectToHost(u"127.0.0.1"_s, quint16(r.server.tradePort()));
        ASSERT_TRUE(bad.waitForConnected(2000));
        bad.write(junk);
        // Bodies that do not inflate are dropped and logged.
        ASSERT_TRUE(bad.waitForBytesWritten(2000));
        EXPECT_EQ(request(good, 301, toCp936(u"8001")).code, 301);
    }
    // A payload too short for the header closes that connection.
    QTcpSocket shortFrame;
    shortFrame.connectToHost(u"127.0.0.1"_s, quint16(r.server.tradePort()));
    ASSERT_TRUE(shortFrame.waitForConnected(2000));
    QByteArray payload("abc");
    CompressStream(payload, 2);
    shortFrame.write(payload + "SendOK");
    EXPECT_TRUE(WaitFor([&] { return shortFrame.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(request(good, 301, toCp936(u"8001")).code, 301);
}

TEST(TradingPort, RestartKeepsAccountsPositionsAndNoDigest)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(u"server.db"_s);
    QString billId;
    double balance = 0;
    {
        Running r(testOptions(db));
        TIPClientTrading client;
        connectTrading(client, r.server);
        ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
        billId =
            tradeResult(request(client, 5201, marketOrder(u"EURUSD"_s, 0, 10).encoded())).billId;
        ASSERT_FALSE(billId.isEmpty());
        balance = r.server.book().customer(u"8001"_s)->Balance;
        client.SetConnected(false);
    }
    Running again(testOptions(db));
    TIPClientTrading client;
    connectTrading(client, again.server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    const Answer positions = request(client, 6021, billQuery(1));
    ASSERT_EQ(positions.code, 6030);
    TCustBills bills;
    ASSERT_TRUE(bills.ReadFromBuf(positions.body.constData(), positions.body.size(), false, true));
    ASSERT_EQ(bills.Count(), 1);
    EXPECT_EQ(bills.at(0)->BillId, billId);
    EXPECT_DOUBLE_EQ(again.server.book().customer(u"8001"_s)->Balance, balance);
    // Only a salted hash of the digest is stored.
    for (const QString &name : {db, db + u"-wal"_s}) {
        QFile file(name);
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(PasswordDigest(u"8001"_s).toLatin1()));
        }
    }
}

TEST(TradingPort, PracticeRegistrationAndPasswordChange)
{
    Running r;
    TIPClientTrading client;
    connectTrading(client, r.server);
    TCustomerItem form;
    form.itype = 0;
    EXPECT_EQ(request(client, 303, form.encoded()).errorId(), ErrorIds::NameEmpty);
    form.FirstName = u"张"_s;
    form.itype = 1;
    EXPECT_EQ(request(client, 303, form.encoded()).errorId(), ErrorIds::PracticeNotAllowed);
    form.itype = 0;
    const Answer made = request(client, 303, form.encoded());
    ASSERT_EQ(made.code, 101);
    TCustomerItem account;
    qsizetype used = 0;
    ASSERT_TRUE(account.ReadObjectFromBuf(made.body.constData(), made.body.size(), used));
    EXPECT_FALSE(account.CustId.isEmpty());
    EXPECT_DOUBLE_EQ(account.Balance, 100000);
    // A new practice account's password is its id.
    ASSERT_EQ(login(client, account.CustId, account.CustId).code, 103);

    QByteArray change(41, '\0');
    const QByteArray id = toCp936(account.CustId);
    const QByteArray digest = PasswordDigest(u"secret"_s).toLatin1();
    std::copy(id.begin(), id.end(), change.begin());
    std::copy(digest.begin(), digest.end(), change.begin() + 21);
    EXPECT_EQ(request(client, 20, change).code, 101);
    QByteArray other = change;
    other.replace(0, 4, "8001");
    EXPECT_EQ(request(client, 20, other).errorId(), ErrorIds::PasswordChangeFailed);
    TIPClientTrading second;
    connectTrading(second, r.server);
    EXPECT_EQ(login(second, account.CustId, account.CustId).errorId(), ErrorIds::WrongPassword);
    EXPECT_EQ(login(second, account.CustId, u"SECRET"_s).code, 103);
}

TEST(TradingPort, RefreshAnswersWithFullPushes)
{
    Running r;
    TIPClientTrading client;
    QList<int> pushes;
    QObject::connect(&client, &TIPClientTrading::OnPush, &client,
                     [&pushes](int code, const QByteArray &) { pushes.append(code); });
    connectTrading(client, r.server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    ASSERT_TRUE(client.Post(323, toCp936(u"8001")));
    EXPECT_TRUE(WaitFor([&] { return pushes.size() >= 4; }));
    EXPECT_EQ(pushes, (QList<int>{6030, 6031, 6022, 301}));
}

TEST(TradingPort, PipelinedRequestsAreAnsweredInOrderOnEveryThreading)
{
    // Decoded on an I/O thread or on the engine's, a burst comes back in the
    // order it was sent; a peer gone with requests still queued costs nothing.
    for (const int threads : {0, 2}) {
        ServerOptions options = testOptions();
        options.ioThreads = threads;
        Running r(options);
        ASSERT_TRUE(r.started);
        const int before = FramedListener::openConnections();
        QByteArray burst;
        for (quint32 correlation = 1; correlation <= 50; ++correlation)
            burst += EncodeFrame(TradingPayload::build(correlation, MessageCodes::Ping,
                                                       QByteArray(int(correlation), 'p')),
                                 true);
        QTcpSocket peer;
        peer.connectToHost(u"127.0.0.1"_s, quint16(r.server.tradePort()));
        ASSERT_TRUE(peer.waitForConnected(2000));
        peer.write(burst);
        FrameSplitter splitter;
        QList<quint32> order;
        ASSERT_TRUE(WaitFor([&] {
            splitter.append(peer.readAll());
            QByteArray body;
            TradingPayload answer;
            while (splitter.next(body))
                if (DecompressStream(body) && TradingPayload::parse(body, answer) &&
                    answer.code == MessageCodes::Ping)
                    order.append(answer.correlation);
            return order.size() == 50;
        })) << threads
            << " threads: " << order.size() << " answers";
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(order.at(i), quint32(i + 1)) << threads << " threads";
        QTcpSocket gone;
        gone.connectToHost(u"127.0.0.1"_s, quint16(r.server.tradePort()));
        ASSERT_TRUE(gone.waitForConnected(2000));
        gone.write(burst);
        gone.flush();
        gone.abort();
        peer.abort();
        EXPECT_TRUE(WaitFor([&] { return FramedListener::openConnections() <= before; }))
            << threads << " threads";
        TIPClientTrading client;
        connectTrading(client, r.server);
        EXPECT_EQ(request(client, MessageCodes::Ping, {}).code, MessageCodes::Ping);
    }
}
