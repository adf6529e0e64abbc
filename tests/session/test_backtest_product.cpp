#include "backtest/BacktestTypes.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "session/BacktestProduct.h"
#include "session/UAppDM.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tester's figures of a product are the ones a bill of the account books: a
// practice account's lot is a tenth of the product's (UnitSize 10,000), so one lot
// of gold is 10 ounces and bears a tenth of the product's commission, once a trade;
// the company's commission, where it sets one, comes first.
TEST(BacktestProduct, FiguresOfTheAccountsBill)
{
    QTemporaryDir dir;
    TAppDM dm(dir.path(), LaunchMode{});
    dm.Customer = std::make_unique<TCustomerItem>();
    dm.Customer->CompId = u"C1"_s;
    dm.Customer->UnitSize = 10000;
    TProductItem gold;
    gold.Symbol = u"XAUUSD"_s;
    gold.DAmount = 100;
    gold.dUnit = 0.01;
    gold.Pips = 50;
    gold.Comm = -5;
    gold.Rate = 1;
    BacktestSettings s;
    ASSERT_TRUE(BacktestProductFigures(dm, gold, s));
    EXPECT_DOUBLE_EQ(s.contractSize, 10);
    EXPECT_DOUBLE_EQ(s.point, 0.01);
    EXPECT_DOUBLE_EQ(s.spreadPoints, 50);
    EXPECT_DOUBLE_EQ(s.commissionPerLot, 0.5);

    TCompParamItem *company = dm.CompParams->Add();
    company->CompId = u"c1"_s;
    company->Symbol = u"xauusd"_s;
    company->Comm = -3;
    ASSERT_TRUE(BacktestProductFigures(dm, gold, s));
    EXPECT_DOUBLE_EQ(s.commissionPerLot, 0.3);

    gold.Rate = 0;
    EXPECT_FALSE(BacktestProductFigures(dm, gold, s));
}

} // namespace
