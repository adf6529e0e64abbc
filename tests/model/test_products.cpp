#include "ModelFixtures.h"
#include "foundation/ToolsTime.h"
#include "model/ModelMath.h"
#include "model/ProductPriceBounds.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void addParam(TSYSParams &params, const QString &id, const QString &value, qint32 state)
{
    TSYSParamItem *p = params.Add();
    p->ParamId = id;
    p->ParamValue = value;
    p->State = state;
}

} // namespace

TEST(Rounding, TiesGoToTheEvenNeighbour)
{
    EXPECT_EQ(roundToDecimals(2.5, 0), 2);
    EXPECT_EQ(roundToDecimals(3.5, 0), 4);
    EXPECT_DOUBLE_EQ(roundToDecimals(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(roundToDecimals(1.23456, 4), 1.2346);
    EXPECT_DOUBLE_EQ(roundToDecimals(1250, -2), 1200);
    EXPECT_DOUBLE_EQ(roundToCents(0.375), 0.38);
    EXPECT_DOUBLE_EQ(roundToCents(-0.125), -0.12);
}

TEST(SysParams, ParamIntNeedsAParameterInForceWithAnInteger)
{
    TSYSParams params;
    addParam(params, u"Account_ForceSell"_s, u"60"_s, 1);
    addParam(params, u"Off"_s, u"12"_s, 0);
    addParam(params, u"Text"_s, u"12a"_s, 1);
    addParam(params, u"Spaced"_s, u" -7 "_s, 1);
    EXPECT_EQ(params.ParamInt(u"account_forcesell"_s, 70), 60);
    EXPECT_EQ(params.ParamInt(u"Off"_s, 70), 70);
    EXPECT_EQ(params.ParamInt(u"Text"_s, 70), 70);
    EXPECT_EQ(params.ParamInt(u"Spaced"_s, 70), -7);
    EXPECT_EQ(params.ParamInt(u"Missing"_s, 70), 70);
}

TEST(SysParams, ServerTimeZoneIsReadUntilItIsNonZero)
{
    TSYSParams params;
    addParam(params, u"ServerTimeZone"_s, u"0"_s, 1);
    EXPECT_EQ(params.ServerTimeZone(), 0);
    params.at(0)->ParamValue = u"3"_s;
    EXPECT_EQ(params.ServerTimeZone(), 3); // 0 meant "not read yet"
    params.at(0)->ParamValue = u"5"_s;
    EXPECT_EQ(params.ServerTimeZone(), 3); // remembered

    TSYSParams none;
    EXPECT_EQ(none.ServerTimeZone(), -5);
    const double expected = ShiftZone(none.LocalZone(), -5, DateTimeNow());
    EXPECT_NEAR(none.ServerNow(), expected, 2.0 / 86400);
}

TEST(Products, LookupsIgnoreCaseAndGuardTheirDivisions)
{
    TProducts products;
    addProduct(products, u"XAUUSD"_s, 1)->DAmount = 100;
    addProduct(products, u"ZERO"_s, 1)->DAmount = 0;
    ASSERT_NE(products.FindProduct(u"xauusd"_s), nullptr);
    EXPECT_EQ(products.DisplayName(u"xauUSD"_s), u"XAUUSD name"_s);
    EXPECT_EQ(products.DisplayName(u"OTHER"_s), u"OTHER"_s);
    EXPECT_DOUBLE_EQ(products.LotsFromAmount(u"XAUUSD"_s, 150), 1.5);
    EXPECT_EQ(products.LotsFromAmount(u"ZERO"_s, 150), 0);
    EXPECT_EQ(products.LotsFromAmount(u"OTHER"_s, 150), 0);
}

// A reader of English gets the symbol code; Chinese readers the server's name.
TEST(Products, DisplayNameFollowsTheLanguage)
{
    TProducts products;
    addProduct(products, u"XAUUSD"_s, 1);
    addProduct(products, u"NONAME"_s, 1)->sName.clear();
    TSYSResources resources;
    products.Resources = &resources;
    for (const auto &[file, name] : {std::pair{u"/opt/qvx/English.lng"_s, u"XAUUSD"_s},
                                     std::pair{u"/opt/qvx/Simplified.lng"_s, u"XAUUSD name"_s},
                                     std::pair{u"/opt/qvx/Traditional.lng"_s, u"XAUUSD name"_s}}) {
        resources.FileName = file;
        EXPECT_EQ(products.DisplayName(u"xauusd"_s), name) << file.toStdString();
        EXPECT_EQ(products.DisplayName(u"NONAME"_s), u"NONAME"_s);
    }
    // Traditional readers get the name converted, with the term corrections.
    addProduct(products, u"CHN"_s, 1)->sName = u"伦敦金 干氏账户"_s;
    resources.FileName = u"/opt/qvx/Traditional.lng"_s;
    EXPECT_EQ(products.DisplayName(u"CHN"_s), u"倫敦金 干氏帳戶"_s);
    resources.FileName = u"/opt/qvx/Simplified.lng"_s;
    EXPECT_EQ(products.DisplayName(u"CHN"_s), u"伦敦金 干氏账户"_s);
}

struct RateCase
{
    const char *name;
    qint32 kind;
    qint32 digit;
    double bid, ask;
    double wantBid, wantAsk, wantRate, wantMRate;
};

class ProductRates : public testing::TestWithParam<RateCase>
{
};

TEST_P(ProductRates, QuoteSetsPricesAndConversionFactors)
{
    const RateCase &c = GetParam();
    TProducts products;
    addProduct(products, u"GBPUSD"_s, 1)->Bid = 1.3000;
    TProductItem *eur = addProduct(products, u"EURUSD"_s, 1);
    eur->Bid = 1.1000;
    eur->Ask = 1.1002;
    addProduct(products, u"USDJPY"_s, 2, 2, 0.01)->Ask = 150;
    TProductItem *p = addProduct(products, u"TEST"_s, c.kind, c.digit);
    p->RefSymbol = c.kind == 3 && c.digit == 2 ? u"USDJPY"_s : u"GBPUSD"_s;
    p->CurrRefSymbol = u"EURUSD"_s;
    p->Rate = p->MRate = -1; // kinds without a rule leave these alone

    TTickData tick = makeTick(u"test"_s, c.bid, c.ask);
    tick.Direction = 2;
    products.UpdateTick(tick);
    EXPECT_DOUBLE_EQ(p->Bid, c.wantBid);
    EXPECT_DOUBLE_EQ(p->Ask, c.wantAsk);
    EXPECT_DOUBLE_EQ(p->Rate, c.wantRate);
    EXPECT_DOUBLE_EQ(p->MRate, c.wantMRate);
    EXPECT_EQ(p->Direction, 2);
    EXPECT_GT(p->LastTickTime, 0);
    EXPECT_EQ(products.LastTickTime, p->LastTickTime);
}

INSTANTIATE_TEST_SUITE_P(
    ByConversionKind, ProductRates,
    testing::Values(RateCase{"dollar_quote", 1, 4, 1.23456, 1.23478, 1.2346, 1.2348, 1, 1.2347},
                    RateCase{"dollar_base", 2, 4, 1.2498, 1.2500, 1.2498, 1.25, 0.8, 1},
                    RateCase{"dollar_base_without_ask", 2, 4, 1.2498, 0, 1.2498, 0, 0, 1},
                    RateCase{"cross", 3, 4, 0.8461, 0.8463, 0.8461, 0.8463, 1.3, 1.1001},
                    RateCase{"cross_over_dollar_base", 3, 2, 0.8461, 0.8463, 0.85, 0.85, 0.0067,
                             1.1},
                    RateCase{"dollar_priced", 4, 1, 1900.52, 1900.74, 1900.5, 1900.7, 1, 1900.6},
                    RateCase{"unknown_kind", 7, 4, 1.5, 1.6, 1.5, 1.6, -1, -1}),
    [](const testing::TestParamInfo<RateCase> &info) { return std::string(info.param.name); });

TEST(Products, CrossOverACrossGetsNoRateAndLogsEachQuote)
{
    LogCapture log;
    TProducts products;
    addProduct(products, u"EURUSD"_s, 1);
    addProduct(products, u"EURGBP"_s, 3)->RefSymbol = u"GBPJPY"_s;
    products.at(1)->CurrRefSymbol = u"EURUSD"_s;
    addProduct(products, u"GBPJPY"_s, 3);
    products.UpdateTick(makeTick(u"EURGBP"_s, 0.85, 0.8502));
    products.UpdateTick(makeTick(u"EURGBP"_s, 0.8501, 0.8503));
    EXPECT_EQ(products.at(1)->Rate, 0);
    EXPECT_EQ(log.messages(), QStringList(2, u"Error, GetSymbolUSDPrice symbol:GBPJPY itype:3"_s));
    EXPECT_EQ(products.GetCrossSymbolMUSDPrice(u"GBPJPY"_s), 0);
    EXPECT_EQ(log.messages().constLast(),
              u"Error, GetCrossSymbolMUSDPrice symbol:GBPJPY itype:3"_s);
}

TEST(Products, QuoteOfAnUnknownSymbolChangesNothing)
{
    TProducts products;
    TProductItem *p = addProduct(products, u"EURUSD"_s, 1);
    products.UpdateTick(makeTick(u"GBPUSD"_s, 1.3, 1.3002));
    EXPECT_EQ(p->Bid, 0);
    EXPECT_EQ(products.LastTickTime, 0);
}

struct BoundCase
{
    const char *name;
    PriceBound (*function)(const TProductItem &, bool, bool);
    bool sell;
    bool flag; // entry stop, or stop rather than limit
    double price;
    const char *compare;
};

class PriceBounds : public testing::TestWithParam<BoundCase>
{
};

TEST_P(PriceBounds, BoundAndComparison)
{
    TProductItem p;
    p.Bid = 1.1997;
    p.Ask = 1.2000;
    p.dUnit = 0.0001;
    p.HangPips = 10;
    p.StopPips = 20;
    p.LimitPips = 30;
    const BoundCase &c = GetParam();
    const PriceBound bound = c.function(p, c.sell, c.flag);
    EXPECT_NEAR(bound.Price, c.price, 1e-12);
    EXPECT_EQ(bound.compareText(), QString::fromLatin1(c.compare));
}

INSTANTIATE_TEST_SUITE_P(
    AllSidesAndKinds, PriceBounds,
    testing::Values(
        BoundCase{"pending_sell_stop", PendingPriceBound, true, true, 1.1987, "<= "},
        BoundCase{"pending_sell_limit", PendingPriceBound, true, false, 1.2007, ">= "},
        BoundCase{"pending_buy_stop", PendingPriceBound, false, true, 1.2010, ">= "},
        BoundCase{"pending_buy_limit", PendingPriceBound, false, false, 1.1990, "<= "},
        BoundCase{"new_sell_stop", NewOrderStopLimitBound, true, true, 1.2017, ">= "},
        BoundCase{"new_sell_limit", NewOrderStopLimitBound, true, false, 1.1967, "<= "},
        BoundCase{"new_buy_stop", NewOrderStopLimitBound, false, true, 1.1980, "<= "},
        BoundCase{"new_buy_limit", NewOrderStopLimitBound, false, false, 1.2030, ">= "},
        BoundCase{"position_sell_stop", PositionStopLimitBound, true, true, 1.2020, ">= "},
        BoundCase{"position_sell_limit", PositionStopLimitBound, true, false, 1.1970, "<= "},
        BoundCase{"position_buy_stop", PositionStopLimitBound, false, true, 1.1977, "<= "},
        BoundCase{"position_buy_limit", PositionStopLimitBound, false, false, 1.2027, ">= "}),
    [](const testing::TestParamInfo<BoundCase> &info) { return std::string(info.param.name); });

TEST(Products, QuotePriceTakesTheAskedSide)
{
    TProductItem p;
    p.Bid = 1.1;
    p.Ask = 1.2;
    EXPECT_EQ(QuotePrice(p, true), 1.1);
    EXPECT_EQ(QuotePrice(p, false), 1.2);
}

TEST(CompParams, CanTradeUnlessARowSaysOtherwise)
{
    TCompParams params;
    const struct
    {
        const char *symbol;
        qint32 canTrade;
    } rows[] = {{"XAUUSD", 0}, {"EURUSD", 1}, {"GBPUSD", 2}};
    for (const auto &row : rows) {
        TCompParamItem *p = params.Add();
        p->CompId = u"C1"_s;
        p->Symbol = QString::fromLatin1(row.symbol);
        p->CanTrade = row.canTrade;
    }
    EXPECT_FALSE(params.CanTradeSymbol(u"c1"_s, u"xauusd"_s));
    EXPECT_TRUE(params.CanTradeSymbol(u"C1"_s, u"EURUSD"_s));
    EXPECT_FALSE(params.CanTradeSymbol(u"C1"_s, u"GBPUSD"_s));
    EXPECT_TRUE(params.CanTradeSymbol(u"C1"_s, u"USDJPY"_s));
    EXPECT_TRUE(params.CanTradeSymbol(u"C2"_s, u"XAUUSD"_s)); // a company without rows
    EXPECT_EQ(params.FindCompParam(u"c1"_s, u"eurusd"_s), params.at(1));
}
