#include "ScriptedPeer.h"
#include "TradingFrames.h"
#include "WaitFor.h"
#include "model/TCustBillSumms.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/NetWait.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"

#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Message = TradingFrame;

QByteArray int32Body(qint32 value)
{
    QByteArray b(4, '\0');
    qToLittleEndian<qint32>(value, b.data());
    return b;
}

QByteArray tradeResult(const QByteArray &billId, int status, int errorId, qsizetype size = 24)
{
    QByteArray r(24, '\0');
    std::copy(billId.begin(), billId.end(), r.begin());
    qToLittleEndian<quint16>(quint16(status), r.data() + 20);
    qToLittleEndian<quint16>(quint16(errorId), r.data() + 22);
    return r.left(size);
}

QByteArray bills(std::initializer_list<const char *> ids, int state = 1)
{
    TCustBills list;
    for (const char *id : ids) {
        TCustBillItem *b = list.Add();
        b->BillId = QString::fromLatin1(id);
        b->Symbol = u"XAUUSD"_s;
        b->State = state;
        b->Qty = 1;
        b->itype = 1;
    }
    return list.encoded();
}

} // namespace

class ClientTradingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.Channel().Host = u"127.0.0.1"_s;
        service.Channel().Port = peer.port();
        service.Channel().Timeout = 150;
        summs.Positions = &positions;
        summs.Products = &products;
        peer.onPayload = [this](const QByteArray &payload) {
            const Message m = TradingFrame::parse(payload);
            requests << m;
            if (answer)
                answer(m);
        };
    }
    void reply(const Message &m, int code, const QByteArray &body)
    {
        peer.sendPayload(TradingFrame::build(m.correlation, code, body));
    }
    int count(int code) const
    {
        return int(std::count_if(requests.begin(), requests.end(),
                                 [code](const Message &m) { return m.code == code; }));
    }

    TClientTrading::Collaborators shared()
    {
        TClientTrading::Collaborators s;
        s.Resources = &resources;
        s.Customer = &customer;
        s.Positions = &positions;
        s.PendingOrders = &pending;
        s.Summs = &summs;
        return s;
    }

    ScriptedPeer peer;
    TSYSResources resources;
    TCustomerItem customer;
    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TProducts products;
    TCustBillSumms summs;
    TClientTrading service{shared()};
    QList<Message> requests;
    std::function<void(const Message &)> answer;
};

TEST_F(ClientTradingTest, LoginRepeatsOnlyWhenNothingAnswers)
{
    TCustomerItem customer;
    customer.CustId = u"t001"_s;
    int errorId = 0;
    EXPECT_FALSE(service.Login(customer, errorId));
    EXPECT_EQ(errorId, 10002);
    EXPECT_EQ(count(306), 3);

    requests.clear();
    answer = [this](const Message &m) { reply(m, 102, int32Body(20005)); };
    EXPECT_FALSE(service.Login(customer, errorId));
    EXPECT_EQ(errorId, 20005);
    EXPECT_EQ(count(306), 1);
    EXPECT_EQ(service.ErrorText(errorId), u"密码错误,登录失败"_s);

    answer = [this](const Message &m) { reply(m, 103, {}); };
    EXPECT_TRUE(service.Login(customer, errorId));
    EXPECT_EQ(customer.bOnline, 1);
    EXPECT_EQ(service.LoginKind, 1);
}

TEST_F(ClientTradingTest, TradeAnswersAreCheckedInOrder)
{
    TCustBillItem bill;
    bill.Symbol = u"XAUUSD"_s;
    struct Case
    {
        int code;
        QByteArray body;
        bool ok;
        QString text;
    };
    const Case cases[] = {
        {101, tradeResult("B0001", 5001, 0), true, QString()},
        {101, tradeResult("B0001", 5002, 30008), false, u"交易保证金不足，交易失败."_s},
        {101, tradeResult("B0001", 5001, 0, 23), false, u"交易发生未知错误."_s},
        {102, tradeResult("", 0, 30005), false, u"无效的商品品种."_s},
        {102, QByteArray("x"), false, u"交易发生未知错误."_s},
    };
    for (const Case &c : cases) {
        answer = [&](const Message &m) { reply(m, c.code, c.body); };
        QString text;
        QString billId;
        EXPECT_EQ(service.OpenBill(bill, text, billId), c.ok) << c.code;
        EXPECT_EQ(text, c.text);
        if (c.ok) {
            EXPECT_EQ(billId, u"B0001"_s);
        }
    }
    EXPECT_EQ(requests.last().code, 5201);
    TCustBillItem back;
    qsizetype used = 0;
    ASSERT_TRUE(back.ReadObjectFromBuf(requests.last().body.constData(),
                                       requests.last().body.size(), used));
    EXPECT_EQ(back.Symbol, u"XAUUSD"_s);

    answer = {};
    QString text;
    EXPECT_FALSE(service.CloseBill(bill, text)); // nothing answers
    EXPECT_EQ(text, u"网络连接无效或操作超时网络连接无效或操作超时"_s);
}

TEST_F(ClientTradingTest, CustomerKeepsItsOnlineFlagAcrossAPush)
{
    customer.CustId = u"t001"_s;
    customer.bOnline = 1;
    TCustomerItem server;
    server.CustId = u"t001"_s;
    server.Balance = 10000;
    server.bOnline = 0;
    int changed = 0;
    QObject::connect(customer.Notifier(), &TListNotifier::listChanged, &service,
                     [&] { ++changed; });
    answer = [&](const Message &m) {
        peer.sendPayload(TradingFrame::build(0, 301, server.encoded()));
        reply(m, 301, server.encoded());
    };
    QString text;
    ASSERT_TRUE(service.GetCustomer(u"t001"_s, customer, text));
    EXPECT_EQ(customer.Balance, 10000);
    EXPECT_EQ(customer.bOnline, 1);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(requests[0].body, "t001");
}

TEST_F(ClientTradingTest, QueryBillsTakesEveryBillAnswerCode)
{
    for (const int code : {6021, 106, 6030, 6031}) {
        answer = [&](const Message &m) { reply(m, code, bills({"A", "B"})); };
        TCustBills list;
        list.Add()->BillId = u"stale"_s;
        ASSERT_TRUE(service.GetBills(u"t001"_s, 2, list)) << code;
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.at(0)->BillId, u"A"_s);
    }
    TCustBill_Query query;
    qsizetype used = 0;
    ASSERT_TRUE(query.ReadObjectFromBuf(requests.last().body.constData(),
                                        requests.last().body.size(), used));
    EXPECT_EQ(query.BillState, 2);
    EXPECT_EQ(query.CustiType, -1);
    EXPECT_EQ(query.subCust, 1);
}

TEST_F(ClientTradingTest, PushesMergeReplaceOrAreIgnored)
{
    int positionsChanged = 0;
    QObject::connect(&positions, &TListNotifier::listChanged, &service,
                     [&] { ++positionsChanged; });
    ASSERT_TRUE(service.RequestPushStart()); // connects first
    ASSERT_TRUE(WaitFor([&] { return count(6501) == 1; }, 2000));

    peer.sendPayload(TradingFrame::build(0, 6030, bills({"P1", "P2"})));
    peer.sendPayload(TradingFrame::build(0, 5105, bills({"P3"})));
    peer.sendPayload(TradingFrame::build(0, 5106, bills({"O1"}, 2)));
    peer.sendPayload(TradingFrame::build(0, 4444, bills({"X"}))); // unknown: nothing changes
    // Frames are handled in order: once the last one is in, so is the unknown one.
    peer.sendPayload(TradingFrame::build(0, 6031, bills({"O2"}, 2)));
    ASSERT_TRUE(WaitFor([&] { return pending.FindBill(u"O2"_s) != nullptr; }, 2000));
    EXPECT_EQ(positions.Count(), 3);
    EXPECT_EQ(positionsChanged, 2);
    EXPECT_EQ(pending.Count(), 1); // the full list emptied it first
    EXPECT_NE(summs.FindSumm(u"XAUUSD"_s, 1), nullptr);
}

TEST_F(ClientTradingTest, PasswordChangeRefusesLongFieldsAndKeepsTheNewDigest)
{
    customer.CustId = u"t001"_s;
    customer.password = u"old"_s;
    QString text;
    EXPECT_FALSE(service.ChangePassword(QString(20, u'x'), 0, u"d"_s, text));
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(requests.isEmpty());

    answer = [&](const Message &m) { reply(m, 101, {}); };
    ASSERT_TRUE(service.ChangePassword(u"t001"_s, 0, u"0123456789abcdef"_s, text));
    EXPECT_EQ(customer.password, u"0123456789abcdef"_s);
    const QByteArray body = requests.last().body;
    ASSERT_EQ(body.size(), 41);
    EXPECT_EQ(body.left(5), QByteArray("t001\0", 5));
    EXPECT_EQ(body.mid(21, 17), QByteArray("0123456789abcdef\0", 17));
}

TEST_F(ClientTradingTest, TerminateEndsWaitsAndComesAfterTheOutermostReturns)
{
    service.Channel().Timeout = 3000;
    answer = [&](const Message &) { peer.sendPayload(TradingFrame::build(0, 108, {})); };
    bool waitingWhenTerminated = true;
    bool returned = false;
    QObject::connect(&service, &TClientTrading::OnTerminate, &service,
                     [&] { waitingWhenTerminated = !returned; });
    TCustomerItem target;
    QString text;
    EXPECT_FALSE(service.GetCustomer(u"t001"_s, target, text)); // ends early, failed
    returned = true;
    ASSERT_TRUE(WaitFor([&] { return !waitingWhenTerminated; }, 1000));
}
