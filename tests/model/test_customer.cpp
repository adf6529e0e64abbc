#include "ModelFixtures.h"
#include "model/UCompanys.h"
#include "model/UCustomers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class CustomerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        customer.CustId = u"C1"_s;
        customer.Balance = 10000;
        customer.SetBillLists(&positions, &pending);
    }

    TCustBillItem *position(const QString &custId, double usedMrg, double mtmpl, double comm,
                            double prms)
    {
        TCustBillItem *b = addBill(positions, {u"B%1"_s.arg(positions.Count()), u"EURUSD"_s});
        b->CustId = custId;
        b->Qty = 2;
        b->CloseQty = 1;
        b->Amount = 200000;
        b->CloseAmount = 50000;
        b->usedMrg = usedMrg;
        b->MTMpl = mtmpl;
        b->Comm = comm;
        b->Prms = prms;
        return b;
    }

    TCustBills positions{TCustBills::OpenPositions};
    TCustBills pending{TCustBills::PendingOrders};
    TCustomerItem customer;
};

} // namespace

TEST_F(CustomerTest, AccountFiguresOfTheWorkedExample)
{
    position(u"c1"_s, 1000, -200, -10, -5);
    position(u"SUB1"_s, 5000, 900, -1, -1); // a subordinate account does not count
    customer.Recalc();
    EXPECT_DOUBLE_EQ(customer.Netpl, -215);
    EXPECT_DOUBLE_EQ(customer.Equity, 9785);
    EXPECT_DOUBLE_EQ(customer.usblMrg, 8785);
    EXPECT_DOUBLE_EQ(customer.usedMrgScale, 10.22);
    EXPECT_DOUBLE_EQ(customer.usblMrgScale, 89.78);
    EXPECT_DOUBLE_EQ(customer.RiskRatio(), 978.5);
    EXPECT_EQ(customer.OpenTrades, 1);
    EXPECT_EQ(customer.Qty, 1);
    EXPECT_EQ(customer.Amount, 150000);
    EXPECT_DOUBLE_EQ(customer.usedMrg, 1000);
    EXPECT_DOUBLE_EQ(customer.Comm, -10);
    EXPECT_DOUBLE_EQ(customer.Prms, -5);
    EXPECT_DOUBLE_EQ(customer.MTMpl, -200);
    EXPECT_TRUE(customer.Changed);
}

TEST_F(CustomerTest, NoPositionsNoMarginNoRisk)
{
    customer.MC = 250;
    customer.MinMC = 7;
    customer.Mnmt = 3;
    customer.Recalc();
    EXPECT_DOUBLE_EQ(customer.Equity, 9750);
    EXPECT_EQ(customer.usedMrg, 0);
    EXPECT_EQ(customer.usedMrgScale, 0);
    EXPECT_EQ(customer.usblMrgScale, 100);
    EXPECT_EQ(customer.RiskRatio(), 0);
    EXPECT_EQ(customer.MinMC, 0);
    EXPECT_EQ(customer.Mnmt, 0);

    customer.Balance = 0; // no equity: no percentage either
    customer.MC = 0;
    customer.Recalc();
    EXPECT_EQ(customer.usedMrgScale, 0);
}

TEST_F(CustomerTest, NothingWithoutBothBillLists)
{
    position(u"C1"_s, 1000, -200, -10, -5);
    customer.SetBillLists(&positions, nullptr);
    customer.Recalc();
    EXPECT_EQ(customer.Equity, 0);
    EXPECT_FALSE(customer.Changed);
}

TEST_F(CustomerTest, RecalcIfChangedFollowsTheListsFlags)
{
    TProducts products;
    TProductItem *eur = addProduct(products, u"EURUSD"_s, 1);
    positions.Products = &products;
    pending.Products = &products;
    TCustBillItem *b = position(u"C1"_s, 1000, 0, 0, 0);
    b->OpenPrice = 1.2;

    EXPECT_FALSE(customer.RecalcIfChanged());
    EXPECT_EQ(customer.Equity, 0);

    products.UpdateTick(makeTick(u"EURUSD"_s, 1.2010, 1.2012));
    EXPECT_EQ(eur->Rate, 1);
    positions.UpdateTick(makeTick(u"EURUSD"_s, 1.2010, 1.2012));
    EXPECT_TRUE(customer.RecalcIfChanged());
    EXPECT_NEAR(customer.MTMpl, 150, 1e-9);
    EXPECT_NEAR(customer.Equity, 10150, 1e-9);
    EXPECT_TRUE(customer.Changed);

    positions.UpdateTick(makeTick(u"GBPUSD"_s, 1.3, 1.3002)); // clears the flag
    EXPECT_FALSE(customer.RecalcIfChanged());
    EXPECT_FALSE(customer.Changed);
}

TEST(CustomerRecord, ServerUpdatesKeepTheOnlineFlags)
{
    TCustomerItem fromServer;
    fromServer.CustId = u"C1"_s;
    fromServer.Balance = 5000;
    fromServer.bOnline = 0;
    const QByteArray bytes = fromServer.encoded();

    TCustomerItem customer;
    customer.bOnline = 1;
    customer.password = u"0123456789ABCDEF"_s; // the digest held since login
    ASSERT_TRUE(customer.ReadFromServer(bytes.constData(), bytes.size()));
    EXPECT_EQ(customer.Balance, 5000);
    EXPECT_EQ(customer.bOnline, 1);
    EXPECT_EQ(customer.password, u"0123456789ABCDEF"_s); // the server sent none
    fromServer.password = u"FEDCBA9876543210"_s;
    const QByteArray withDigest = fromServer.encoded();
    ASSERT_TRUE(customer.ReadFromServer(withDigest.constData(), withDigest.size()));
    EXPECT_EQ(customer.password, u"FEDCBA9876543210"_s);
    // A record cut short changes nothing, not even the fields before the cut.
    fromServer.Balance = 7000;
    const QByteArray cut = fromServer.encoded().chopped(3);
    EXPECT_FALSE(customer.ReadFromServer(cut.constData(), cut.size()));
    EXPECT_EQ(customer.Balance, 5000);
    EXPECT_DOUBLE_EQ(customer.UnitLots(), 0);
    customer.UnitSize = 150000;
    EXPECT_DOUBLE_EQ(customer.UnitLots(), 1.5);

    TCompanyItem company;
    company.Online = 1;
    TCompanyItem companyFromServer;
    companyFromServer.CName = u"金银公司"_s;
    const QByteArray companyBytes = companyFromServer.encoded();
    ASSERT_TRUE(company.ReadFromServer(companyBytes.constData(), companyBytes.size()));
    EXPECT_EQ(company.CName, u"金银公司"_s);
    EXPECT_EQ(company.Online, 1);
}
