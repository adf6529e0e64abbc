#include "../model/ModelFixtures.h"
#include "QuoteServer.h"
#include "foundation/UClientConfig.h"
#include "net/UIPServer.h"
#include "quotes/UTickContainer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

bool waitFor(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(5000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

TEST(QuoteStream, QuotesFromTheServerReachTheProducts)
{
    LogCapture log;
    QuoteServer server;
    TClientConfig config;
    config.QVX_Host = u"127.0.0.1"_s;
    config.Tick_Port = server.port();
    config.ProxyHost = u"proxy.invalid"_s; // copied, unused without a proxy kind
    config.ProxyUser = u"trader"_s;

    TProducts products;
    addProduct(products, u"EURUSD"_s, 1);
    TTickContainer store;
    store.AddSymbol(u"EURUSD"_s, u"EUR/USD"_s, 0.0001, 2);
    store.AddObserver(&products);
    store.SetConnection(config);
    store.SetActive(true);
    ASSERT_TRUE(store.Client()->IsConnected());
    EXPECT_EQ(store.Client()->Port, server.port());
    EXPECT_EQ(store.Client()->ProxyHost, u"proxy.invalid"_s);
    EXPECT_EQ(store.Client()->ProxyUser, u"trader"_s);
    EXPECT_TRUE(store.Client()->Compress);
    ASSERT_TRUE(waitFor([&] { return server.hasClient(); }));

    server.send(401, makeTick(u"EURUSD"_s, 1.20503, 1.20521).encoded());
    ASSERT_TRUE(waitFor([&] { return products.at(0)->Bid != 0; }));
    EXPECT_DOUBLE_EQ(products.at(0)->Bid, 1.2050);
    EXPECT_DOUBLE_EQ(products.at(0)->MRate, 1.2051);

    server.send(401, makeTick(u"EURUSD"_s, 1.3, 1.3002).encoded() + "x");
    ASSERT_TRUE(waitFor([&] { return !log.messages().isEmpty(); }));
    EXPECT_EQ(log.messages(), QStringList{u"TTickContainer.OnIPClientRecvDataX  Failed"_s});

    store.SetActive(false);
    EXPECT_FALSE(store.Active());
    EXPECT_FALSE(store.Client()->IsConnected());
    ASSERT_TRUE(waitFor([&] { return !server.hasClient(); }));
}
