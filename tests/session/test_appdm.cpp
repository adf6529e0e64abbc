#include "FakeTradingServer.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "launcher/USoftDistribution.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Reply = FakeTradingServer::Reply;

int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// An installation whose descriptor names the given servers (host A, host B, port).
struct Installation
{
    QTemporaryDir dir;
    TSoftDistribution dist;

    void server(int number, const QString &a, const QString &b, int port)
    {
        const QString n = number == 1 ? QString() : QString::number(number);
        dist.properties().find(u"TradeHost"_s + n)->setText(dist, a);
        dist.properties().find(u"TradeHost"_s + n + u'B')->setText(dist, b);
        dist.properties().find(u"TradePort"_s + n)->setOrd(dist, port);
        dist.properties().find(u"TickPort"_s + n)->setOrd(dist, port + 1);
    }
    std::unique_ptr<TAppDM> create()
    {
        dist.DataHost = dist.DataHost2 = u"127.0.0.1"_s;
        dist.DataPort = 4793;
        EXPECT_TRUE(dist.Save(dir.filePath(u"Distribution.dst"_s)));
        auto dm = std::make_unique<TAppDM>(dir.path(), LaunchMode{});
        dm->Trading->RequestTimeout = 300;
        return dm;
    }
};

void acceptLogin(FakeTradingServer &server)
{
    server.on(306, [](const QByteArray &) { return Reply{103, {}}; });
}

void rejectLogin(FakeTradingServer &server, int errorId)
{
    server.on(306, [errorId](const QByteArray &) {
        return Reply{102, FakeTradingServer::int32(errorId)};
    });
}

struct Login
{
    bool ok = false;
    int line = 0;
    int server = 0;
    QString error;
};

Login login(TAppDM &dm, quint8 accountType, int line = 0)
{
    Login result;
    result.line = line;
    result.ok = dm.ConnectAndLogin(u"t001"_s, u" secret "_s, accountType, result.line,
                                   result.server, result.error);
    return result;
}

class AppDMTest : public ::testing::Test
{
protected:
    void SetUp() override { CachedNetLine = 0; }
};

} // namespace

TEST(PickLine, FasterLineAndTiesToB)
{
    EXPECT_EQ(PickLine(true, 5, true, 9), 1);
    EXPECT_EQ(PickLine(true, 9, true, 5), 2);
    EXPECT_EQ(PickLine(true, 7, true, 7), 2);
    EXPECT_EQ(PickLine(true, 7, false, 0), 1);
    EXPECT_EQ(PickLine(false, 0, true, 7), 2);
    EXPECT_EQ(PickLine(false, 0, false, 0), 0);
}

TEST_F(AppDMTest, IdenticalLinesLogInWithoutProbing)
{
    FakeTradingServer server;
    acceptLogin(server);
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.1"_s, server.port());
    auto dm = install.create();
    const Login result = login(*dm, 0);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(result.server, 1);
    EXPECT_EQ(server.count(0xFFFF), 0);
    EXPECT_EQ(dm->Customer->password, PasswordDigest(u"SECRET"_s));
    EXPECT_EQ(dm->Customer->bOnline, 1);
    EXPECT_EQ(dm->ClientConfig->Trade_Port, server.port());
    EXPECT_EQ(dm->ClientConfig->Tick_Port, server.port() + 1);
}

TEST_F(AppDMTest, ChosenLineIsCachedAndReused)
{
    FakeTradingServer server;
    acceptLogin(server);
    Installation install;
    // Nothing listens on 127.0.0.2, so line A wins.
    install.server(1, u"127.0.0.1"_s, u"127.0.0.2"_s, server.port());
    auto dm = install.create();
    ASSERT_TRUE(login(*dm, 0).ok);
    EXPECT_EQ(CachedNetLine, 1);
    EXPECT_EQ(server.count(0xFFFF), 1);
    const Login again = login(*dm, 0);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.line, 1);
    EXPECT_EQ(server.count(0xFFFF), 1); // no probe the second time
}

TEST_F(AppDMTest, OnlyServerOneFailingEveryPassSendsNoLogin)
{
    FakeTradingServer unused;
    Installation install;
    const int port = closedPort();
    install.server(1, u"127.0.0.1"_s, u"127.0.0.2"_s, port);
    auto dm = install.create();
    const Login result = login(*dm, 0);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"网络连接无效或操作超时"_s);
    EXPECT_EQ(unused.count(306), 0);
}

TEST_F(AppDMTest, FailoverFindsServerOneInALaterPassAndIsNotCached)
{
    FakeTradingServer server;
    acceptLogin(server);
    int probes = 0;
    // The first probe goes unanswered; later ones are answered.
    server.on(0xFFFF, [&](const QByteArray &) { return Reply{0xFFFF, {}, ++probes == 1}; });
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.2"_s, server.port());
    for (int n = 2; n <= 5; ++n)
        install.server(n, u"127.0.0.2"_s, u"127.0.0.3"_s, closedPort());
    auto dm = install.create();
    const Login result = login(*dm, 0);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.line, 1);
    EXPECT_EQ(CachedNetLine, 0);
}

TEST_F(AppDMTest, LiveAccountSkipsUnconfiguredServersAfterNoSuchAccount)
{
    FakeTradingServer second;
    FakeTradingServer fourth;
    rejectLogin(second, 20003);
    acceptLogin(fourth);
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.1"_s, closedPort());
    install.server(2, u"127.0.0.1"_s, u"127.0.0.1"_s, second.port());
    install.server(4, u"127.0.0.1"_s, u"127.0.0.1"_s, fourth.port());
    auto dm = install.create();
    const Login result = login(*dm, 1);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.server, 4);
    EXPECT_EQ(dm->ClientConfig->Trade_Port, fourth.port());
}

TEST_F(AppDMTest, LiveAccountStopsAtOtherRefusals)
{
    FakeTradingServer second;
    FakeTradingServer third;
    rejectLogin(second, 20005);
    acceptLogin(third);
    Installation install;
    install.server(2, u"127.0.0.1"_s, u"127.0.0.1"_s, second.port());
    install.server(3, u"127.0.0.1"_s, u"127.0.0.1"_s, third.port());
    auto dm = install.create();
    const Login result = login(*dm, 1);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, u"密码错误,登录失败"_s);
    EXPECT_EQ(third.count(306), 0);
}

TEST_F(AppDMTest, BlankLiveServerTakesThePracticePath)
{
    FakeTradingServer server;
    acceptLogin(server);
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.1"_s, server.port());
    install.dist.TradeHost2 = u"   "_s;
    auto dm = install.create();
    const Login result = login(*dm, 1);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.server, 1);
}

TEST_F(AppDMTest, LoadRetriesAStepAndPrunesProducts)
{
    FakeTradingServer server;
    acceptLogin(server);
    int sysParamTries = 0;
    server.on(2041, [&](const QByteArray &) {
        // Refused twice, answered the third time.
        return ++sysParamTries < 3 ? Reply{106, {}} : Reply{2041, TSYSParams().encoded()};
    });
    server.on(2001, [](const QByteArray &id) {
        TCompanyItem company;
        company.CompId = QString::fromLatin1(id);
        return Reply{2001, company.encoded()};
    });
    server.on(301, [](const QByteArray &) {
        TCustomerItem c;
        c.CustId = u"t001"_s;
        c.CompId = u"C1"_s;
        c.Balance = 5000;
        return Reply{301, c.encoded()};
    });
    server.on(2012, [](const QByteArray &) {
        TProducts products;
        for (const char *symbol : {"XAUUSD", "XAGUSD", "EURUSD"})
            products.Add()->Symbol = QString::fromLatin1(symbol);
        return Reply{2012, products.encoded()};
    });
    server.on(2501, [](const QByteArray &) {
        TCompParams params;
        TCompParamItem *p = params.Add();
        p->CompId = u"C1"_s;
        p->Symbol = u"XAGUSD"_s;
        p->CanTrade = 0;
        TCompParamItem *q = params.Add();
        q->CompId = u"C1"_s;
        q->Symbol = u"XAUUSD"_s;
        q->CanTrade = 1;
        return Reply{2501, params.encoded()};
    });
    server.on(6021, [](const QByteArray &) { return Reply{6021, {}}; });
    server.on(6022, [](const QByteArray &) { return Reply{6022, {}}; });
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.1"_s, server.port());
    auto dm = install.create();
    ASSERT_TRUE(login(*dm, 0).ok);

    SetDebugLogFileName(install.dir.filePath(u"dm.log"_s));
    QList<int> progress;
    int steps = 0;
    bool done = false;
    QString error;
    const bool ok = dm->LoadAccountData(
        error, [&](TAppDM *, int n) { steps = n; }, [&](TAppDM *) { done = true; },
        [&](TAppDM *, int step) { progress << step; });
    SetDebugLogFileName(QString());
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(steps, 9);
    EXPECT_EQ(progress, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(done);
    EXPECT_EQ(sysParamTries, 3);
    EXPECT_EQ(dm->Customer->Balance, 5000);
    EXPECT_EQ(dm->Company->CompId, u"C1"_s);
    EXPECT_EQ(dm->RootCompany->CompId, u"root"_s);
    ASSERT_EQ(dm->Products->Count(), 2); // XAGUSD may not be traded by C1
    EXPECT_EQ(dm->Products->FindProduct(u"XAGUSD"_s), nullptr);
    EXPECT_NE(dm->Products->FindProduct(u"EURUSD"_s), nullptr); // no parameter: stays
    QFile log(install.dir.filePath(u"dm.log"_s));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(";0000000   "));
}

TEST_F(AppDMTest, LoadStepWithoutItsOwnTextStillExplains)
{
    FakeTradingServer server;
    acceptLogin(server);
    server.on(2041, [](const QByteArray &) { return Reply{2041, TSYSParams().encoded()}; });
    server.on(2001, [](const QByteArray &) { return Reply{2001, TCompanyItem().encoded()}; });
    server.on(301, [](const QByteArray &) { return Reply{301, TCustomerItem().encoded()}; });
    server.on(2012, [](const QByteArray &) { return Reply{2012, TProducts().encoded()}; });
    server.on(2501, [](const QByteArray &) { return Reply{999, {}}; }); // refused, no text
    Installation install;
    install.server(1, u"127.0.0.1"_s, u"127.0.0.1"_s, server.port());
    auto dm = install.create();
    ASSERT_TRUE(login(*dm, 0).ok);
    QString error;
    EXPECT_FALSE(dm->LoadAccountData(error));
    EXPECT_EQ(error, u"未知的错误."_s);
    EXPECT_EQ(server.count(2501), 3);
}
