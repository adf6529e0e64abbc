// The alert and trailing requests on the trading port as a client that skips
// qvxcli's checks sends them: announced, account-scoped, refused by a server
// without them, and never confirmed when the store cannot keep them.
#include "FailingVfs.h"
#include "PortClients.h"
#include "QvxServer.h"
#include "ServerErrorIds.h"
#include "TradingEngine.h"
#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/TradeResult.h"
#include "net/UIPTrading.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ServerOptions optionsOn(const QString &db, bool alerts)
{
    ServerOptions o;
    o.tradePort = o.tickPort = o.dataPort = 0;
    o.dbFile = db;
    o.demoAccount = u"8001"_s;
    o.quotesPerSecond = 0;
    o.alerts = alerts;
    return o;
}

TAlertItem goldAbove(double price)
{
    TAlertItem a;
    a.CustId = u"someone-else"_s; // the server takes the session's account
    a.Symbol = u"XAUUSD"_s;
    a.Field = u"bid"_s;
    a.Direction = u"above"_s;
    a.Price = price;
    return a;
}

bool announces(TIPClientTrading &client, const QString &feature)
{
    const Answer a = request(client, MessageCodes::SysParams, {});
    TSYSParams params;
    params.ReadFromBuf(a.body.constData(), a.body.size(), false, true);
    return ServerFeatures::Offers(params, feature);
}

TradeResult trail(TIPClientTrading &client, const QString &billId, int points)
{
    TCustBillItem request;
    request.BillId = billId;
    request.StopMPips = points;
    TradeResult r;
    TradeResult::decode(::request(client, MessageCodes::TrailSet, request.encoded()).body, r);
    return r;
}

QString openGold(TIPClientTrading &client)
{
    TCustBillItem o;
    o.CustId = u"8001"_s;
    o.Symbol = u"XAUUSD"_s;
    o.itype = 1;
    o.stype = u"MO"_s;
    o.Qty = 1;
    TradeResult r;
    TradeResult::decode(request(client, MessageCodes::OpenBill, o.encoded()).body, r);
    return r.billId;
}

struct Failing
{
    Failing() { FailingVfs::install(); }
    ~Failing() { FailingVfs::setFailing(false); }
};

} // namespace

TEST(AlertPort, AnnouncedServedAndScopedToTheAccount)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(optionsOn(u":memory:"_s, true), error)) << error.toStdString();
    TIPClientTrading client;
    connectTrading(client, server);
    // Before the login nothing is served.
    EXPECT_EQ(request(client, MessageCodes::AlertList, {}).errorId(), ErrorIds::OperationRefused);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    EXPECT_TRUE(announces(client, u"alerts"_s));
    EXPECT_TRUE(announces(client, u"trailing"_s));

    const Answer added = request(client, MessageCodes::AlertAdd, goldAbove(99999).encoded());
    ASSERT_EQ(added.code, MessageCodes::AlertAdd);
    TAlertItem stored;
    qsizetype used = 0;
    ASSERT_TRUE(stored.ReadObjectFromBuf(added.body.constData(), added.body.size(), used));
    EXPECT_EQ(stored.CustId, u"8001"_s);
    EXPECT_EQ(stored.State, u"active"_s);
    EXPECT_EQ(request(client, MessageCodes::AlertAdd, QByteArray("\x01\x02", 2)).errorId(),
              ErrorIds::AlertInvalid);
    TAlerts listed;
    const Answer list = request(client, MessageCodes::AlertList, {});
    ASSERT_TRUE(listed.ReadFromBuf(list.body.constData(), list.body.size(), false, true));
    ASSERT_EQ(listed.Count(), 1);
    EXPECT_EQ(listed.at(0)->Id, stored.Id);
    EXPECT_EQ(server.command(u"alerts 8001"_s).left(4), u"ok 1"_s);
    EXPECT_TRUE(server.command(u"alerts nobody"_s).startsWith(u"error:"_s));
    TAlertItem gone;
    gone.Id = stored.Id + 1;
    EXPECT_EQ(request(client, MessageCodes::AlertDelete, gone.encoded()).errorId(),
              ErrorIds::AlertUnknown);
    EXPECT_EQ(request(client, MessageCodes::AlertDelete, stored.encoded()).code,
              MessageCodes::AnswerOk);
    EXPECT_EQ(trail(client, u"R999"_s, 100).errorId, ErrorIds::TrailInvalid);
}

TEST(AlertPort, AServerWithoutThemRefusesAndDoesNotAnnounce)
{
    QvxServer server;
    QString error;
    ASSERT_TRUE(server.start(optionsOn(u":memory:"_s, false), error)) << error.toStdString();
    TIPClientTrading client;
    connectTrading(client, server);
    ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
    EXPECT_FALSE(announces(client, u"alerts"_s));
    EXPECT_EQ(request(client, MessageCodes::AlertAdd, goldAbove(1).encoded()).errorId(),
              ErrorIds::FeatureMissing);
    EXPECT_EQ(request(client, MessageCodes::AlertList, {}).errorId(), ErrorIds::FeatureMissing);
    const QString billId = openGold(client);
    ASSERT_FALSE(billId.isEmpty());
    EXPECT_EQ(trail(client, billId, 100).errorId, ErrorIds::FeatureMissing);
}

TEST(AlertPort, NothingIsConfirmedThatIsNotStored)
{
    Failing failing;
    QTemporaryDir dir;
    const QString db = dir.filePath(u"a.db"_s);
    QString billId;
    {
        QvxServer server;
        QString error;
        ASSERT_TRUE(server.start(optionsOn(db, true), error)) << error.toStdString();
        TIPClientTrading client;
        connectTrading(client, server);
        ASSERT_EQ(login(client, u"8001"_s, u"8001"_s).code, 103);
        billId = openGold(client);
        ASSERT_FALSE(billId.isEmpty());
        FailingVfs::setFailing(true);
        EXPECT_EQ(request(client, MessageCodes::AlertAdd, goldAbove(99999).encoded()).errorId(),
                  ServerErrorIds::CannotStore);
        EXPECT_EQ(trail(client, billId, 300).errorId, ServerErrorIds::CannotStore);
        FailingVfs::setFailing(false);
        // The memory went back with the store: nothing of either is there.
        EXPECT_EQ(server.command(u"alerts 8001"_s), u"ok 0"_s);
        EXPECT_EQ(server.engine().positions().FindBill(billId)->StopMPips, 0);
        EXPECT_TRUE(trail(client, billId, 300).ok());
        client.SetConnected(false);
    }
    QvxServer again;
    QString error;
    ASSERT_TRUE(again.start(optionsOn(db, true), error)) << error.toStdString();
    ASSERT_NE(again.engine().positions().FindBill(billId), nullptr);
    EXPECT_EQ(again.engine().positions().FindBill(billId)->StopMPips, 300);
}
