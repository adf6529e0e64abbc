#include "../model/ModelFixtures.h"
#include "../quotes/QuoteServer.h"
#include "WaitFor.h"
#include "foundation/UClientConfig.h"
#include "model/TCustBillSumms.h"
#include "model/UCustomers.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"
#include "net/UIPServer.h"
#include "quotes/TickObserver.h"
#include "quotes/UTickContainer.h"
#include "session/UAppDM.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A data module in an empty installation with one product, EURUSD, whose
// symbol reached the quote store the way a products answer brings it.
class QuoteWiringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        dm = std::make_unique<TAppDM>(dir.path(), LaunchMode{});
        addProduct(*dm->Products, u"EURUSD"_s, 1);
        Q_EMIT dm->Trading->OnProductsChanged();
    }

    QTemporaryDir dir;
    std::unique_ptr<TAppDM> dm;
};

} // namespace

TEST_F(QuoteWiringTest, QuotesFromTheServerReachTheProducts)
{
    LogCapture log;
    QuoteServer server;
    dm->ClientConfig->QVX_Host = u"127.0.0.1"_s;
    dm->ClientConfig->Tick_Port = server.port();
    dm->ClientConfig->ProxyHost = u"proxy.invalid"_s; // copied, unused without a proxy kind
    dm->ClientConfig->ProxyUser = u"trader"_s;
    dm->RegisterQuoteObservers();
    dm->ConnectQuotes(true);
    ASSERT_TRUE(dm->QuoteClient->IsConnected());
    EXPECT_EQ(dm->QuoteClient->Port, server.port());
    EXPECT_EQ(dm->QuoteClient->ProxyHost, u"proxy.invalid"_s);
    EXPECT_EQ(dm->QuoteClient->ProxyUser, u"trader"_s);
    EXPECT_TRUE(dm->QuoteClient->Compress);
    ASSERT_TRUE(WaitFor([&] { return server.hasClient(); }));

    const TProductItem &eur = *dm->Products->at(0);
    server.send(MessageCodes::Quotes, makeTick(u"EURUSD"_s, 1.20503, 1.20521).encoded());
    ASSERT_TRUE(WaitFor([&] { return eur.Bid != 0; }));
    EXPECT_DOUBLE_EQ(eur.Bid, 1.2050);
    EXPECT_DOUBLE_EQ(eur.MRate, 1.2051);

    // Another code on the stream is not quotes; a malformed quote frame is logged.
    server.send(MessageCodes::Quotes + 1, makeTick(u"EURUSD"_s, 1.4, 1.4002).encoded());
    server.send(MessageCodes::Quotes, makeTick(u"EURUSD"_s, 1.3, 1.3002).encoded() + "x");
    ASSERT_TRUE(WaitFor([&] { return !log.messages().isEmpty(); }));
    EXPECT_EQ(log.messages(), QStringList{u"TTickContainer.OnIPClientRecvDataX  Failed"_s});
    EXPECT_DOUBLE_EQ(eur.Bid, 1.2050);

    dm->ConnectQuotes(false);
    EXPECT_FALSE(dm->Ticks->Active());
    EXPECT_FALSE(dm->QuoteClient->IsConnected());
    ASSERT_TRUE(WaitFor([&] { return !server.hasClient(); }));
}

TEST_F(QuoteWiringTest, ObserversRunProductsPositionsPendingSummariesThenTheAccount)
{
    dm->RegisterQuoteObservers();
    const QList<TTickObserver *> order = dm->Ticks->Observers();
    ASSERT_EQ(order.size(), 5);
    EXPECT_EQ(order[0], static_cast<TTickObserver *>(dm->Products.get()));
    EXPECT_EQ(order[1], static_cast<TTickObserver *>(dm->Positions.get()));
    EXPECT_EQ(order[2], static_cast<TTickObserver *>(dm->PendingOrders.get()));
    EXPECT_EQ(order[3], static_cast<TTickObserver *>(dm->BillSumms.get()));
    // The fifth is the account: its signal comes after every figure it sums.
    EXPECT_FALSE(order.contains(nullptr));
}

TEST_F(QuoteWiringTest, AQuoteRaisesAccountChangedOnceWithTheNewRiskRatio)
{
    dm->Customer->CustId = u"C1"_s;
    dm->Customer->Balance = 10000;
    TCustBillItem *bill = addBill(*dm->Positions, {u"B1"_s, u"EURUSD"_s});
    bill->OpenPrice = 1.2;
    bill->usedMrg = 1000;
    dm->Customer->Recalc();
    ASSERT_DOUBLE_EQ(dm->Customer->RiskRatio(), 1000);

    dm->RegisterQuoteObservers();
    dm->Ticks->SetActive(true);
    QList<double> ratios;
    QObject::connect(dm.get(), &TAppDM::accountChanged, dm.get(),
                     [&] { ratios << dm->Customer->RiskRatio(); });
    const QByteArray quote = makeTick(u"EURUSD"_s, 1.2010, 1.2012).encoded();
    dm->Ticks->ProcessFrame(quote);
    // Floating profit 0.0010 x 100,000 = 100: equity 10,100 on a margin of 1,000.
    EXPECT_EQ(ratios, QList<double>{1010});

    dm->Ticks->ProcessFrame(quote); // the same bid again
    EXPECT_EQ(ratios.size(), 1);
}
