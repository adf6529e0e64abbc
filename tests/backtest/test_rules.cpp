#include "BacktestFixture.h"
#include "backtest/BacktestRun.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

struct Expected
{
    int side, entryBar;
    double entryPrice;
    int exitBar;
    double exitPrice;
    ExitReason reason;
    double profit;
};

struct RuleCase
{
    const char *name;
    std::vector<Ohlc> bars;
    const char *signals;
    double spreadPoints, stopPoints, limitPoints;
    std::vector<Expected> trades;
};

// Two lots of ten units: a price move of 1 is 20 of money. Points are 0.1.
const std::vector<Ohlc> Rising = {{100, 101, 99, 100},
                                  {100, 102, 99, 101},
                                  {102, 103, 101, 102},
                                  {103, 104, 102, 103},
                                  {103, 103, 102, 102}};

const RuleCase Cases[] = {
    {"signal entry at the next open, exit by signal",
     Rising,
     "L.l..",
     0,
     0,
     0,
     {{1, 1, 100, 3, 103, ExitReason::Signal, 60}}},
    {"a reversal closes and opens at the same open",
     Rising,
     "L.S..",
     0,
     0,
     0,
     {{1, 1, 100, 3, 103, ExitReason::Reverse, 60}, {-1, 3, 103, 4, 102, ExitReason::End, 20}}},
    {"a short reversed into a long",
     Rising,
     "S.L..",
     0,
     0,
     0,
     {{-1, 1, 100, 3, 103, ExitReason::Reverse, -60}, {1, 3, 103, 4, 102, ExitReason::End, -20}}},
    {"both entries when flat go long",
     Rising,
     "B.l..",
     0,
     0,
     0,
     {{1, 1, 100, 3, 103, ExitReason::Signal, 60}}},
    {"an exit signal while flat does nothing", Rising, "ls...", 0, 0, 0, {}},
    {"the spread on a buy entry",
     Rising,
     "L.l..",
     2,
     0,
     0,
     {{1, 1, 100.2, 3, 103, ExitReason::Signal, 56}}},
    {"the spread on a buy exit",
     Rising,
     "S.s..",
     2,
     0,
     0,
     {{-1, 1, 100, 3, 103.2, ExitReason::Signal, -64}}},
    {"an open position closes at the last close",
     Rising,
     "L....",
     0,
     0,
     0,
     {{1, 1, 100, 4, 102, ExitReason::End, 40}}},
    {"a short at the end closes at the close plus the spread",
     Rising,
     "S....",
     2,
     0,
     0,
     {{-1, 1, 100, 4, 102.2, ExitReason::End, -44}}},
    {"a signal on the last bar is not acted on", Rising, "....L", 0, 0, 0, {}},
    {"a stop reached inside a bar exits at the stop",
     {{100, 101, 99, 100}, {100, 101, 99, 100}, {99, 100, 94, 96}, {96, 97, 95, 96}},
     "L...",
     0,
     50,
     0,
     {{1, 1, 100, 2, 95, ExitReason::Stop, -100}}},
    {"a gap through the stop exits at the open",
     {{100, 101, 99, 100}, {100, 101, 99, 100}, {93, 94, 92, 93}, {93, 94, 92, 93}},
     "L...",
     0,
     50,
     0,
     {{1, 1, 100, 2, 93, ExitReason::Stop, -140}}},
    {"stop and limit in one bar take the stop",
     {{100, 101, 99, 100}, {100, 101, 99, 100}, {100, 106, 94, 100}, {100, 101, 99, 100}},
     "L...",
     0,
     50,
     50,
     {{1, 1, 100, 2, 95, ExitReason::Stop, -100}}},
    {"a limit exits at the limit",
     {{100, 101, 99, 100}, {100, 101, 99, 100}, {100, 106, 99, 104}, {104, 105, 103, 104}},
     "L...",
     0,
     50,
     50,
     {{1, 1, 100, 2, 105, ExitReason::Limit, 100}}},
    {"a gap through the limit exits at the open",
     {{100, 101, 99, 100}, {100, 101, 99, 100}, {107, 108, 106, 107}, {107, 108, 106, 107}},
     "L...",
     0,
     0,
     50,
     {{1, 1, 100, 2, 107, ExitReason::Limit, 140}}},
    {"the stop counts from the entry bar",
     {{100, 101, 99, 100}, {100, 101, 94, 96}, {96, 97, 95, 96}},
     "L..",
     0,
     50,
     0,
     {{1, 1, 100, 1, 95, ExitReason::Stop, -100}}},
    {"a short's stop is reached by the ask",
     {{100, 101, 99, 100}, {100, 100.7, 99, 100}, {100, 100.9, 99.5, 100.5}, {100, 101, 99, 100}},
     "S...",
     2,
     10,
     0,
     {{-1, 1, 100, 2, 101, ExitReason::Stop, -20}}},
    {"a short's limit is reached by the ask",
     {{100, 101, 99, 100}, {100, 100.5, 99.5, 100}, {99.5, 100, 98.7, 99}, {99, 99, 98, 98}},
     "S...",
     2,
     0,
     10,
     {{-1, 1, 100, 2, 99, ExitReason::Limit, 20}}},
    {"a short's gap through the stop exits at the ask open",
     {{100, 101, 99, 100}, {100, 100.5, 99.5, 100}, {102, 103, 101.5, 102}, {102, 103, 101, 102}},
     "S...",
     2,
     10,
     0,
     {{-1, 1, 100, 2, 102.2, ExitReason::Stop, -44}}},
};

class Rules : public testing::TestWithParam<RuleCase>
{
};

TEST_P(Rules, Trades)
{
    const RuleCase &c = GetParam();
    BacktestSettings s;
    s.lots = 2;
    s.contractSize = 10;
    s.point = 0.1;
    s.spreadPoints = c.spreadPoints;
    s.stopPoints = c.stopPoints;
    s.limitPoints = c.limitPoints;
    BacktestResult r;
    const BacktestBars bars = MakeBars(c.bars);
    RunBacktest(bars, MakeSignals(c.signals), s, r);
    ASSERT_EQ(r.trades.size(), c.trades.size());
    for (size_t i = 0; i < c.trades.size(); ++i) {
        SCOPED_TRACE(i);
        const BacktestTrade &t = r.trades[i];
        const Expected &e = c.trades[i];
        EXPECT_EQ(t.side, e.side);
        EXPECT_EQ(t.entryBar, e.entryBar);
        EXPECT_EQ(t.entryTime, bars.time[size_t(e.entryBar)]);
        EXPECT_NEAR(t.entryPrice, e.entryPrice, 1e-9);
        EXPECT_EQ(t.exitBar, e.exitBar);
        EXPECT_EQ(t.exitTime, bars.time[size_t(e.exitBar)]);
        EXPECT_NEAR(t.exitPrice, e.exitPrice, 1e-9);
        EXPECT_STREQ(ExitReasonName(t.reason), ExitReasonName(e.reason));
        EXPECT_NEAR(t.profit, e.profit, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Rules, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<RuleCase> &info) {
                             std::string name;
                             for (const char *c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

// Commission once a trade, booked on opening as the account books a bill's; the
// equity marked at every close, its drawdown.
TEST(Summary, FiguresOfALossAndAWin)
{
    const BacktestBars bars = MakeBars({{100, 101, 99, 100},
                                        {100, 101, 97, 98},
                                        {98, 99, 96, 97},
                                        {99, 100, 98, 100},
                                        {100, 101, 99, 99},
                                        {98, 99, 97, 97}});
    BacktestSettings s;
    s.lots = 2;
    s.contractSize = 10;
    s.commissionPerLot = 3;
    BacktestResult r;
    RunBacktest(bars, MakeSignals("L.lS.."), s, r);
    ASSERT_EQ(r.trades.size(), 2u);
    EXPECT_DOUBLE_EQ(r.trades[0].profit, -26);
    EXPECT_DOUBLE_EQ(r.trades[1].profit, 54);
    // Each position carries its commission from the bar it opens.
    const std::vector<double> curve = {10000, 9954, 9934, 9974, 9988, 10028};
    EXPECT_EQ(r.equity, curve);
    const BacktestSummary &m = r.summary;
    EXPECT_DOUBLE_EQ(m.netProfit, 28);
    EXPECT_DOUBLE_EQ(m.grossProfit, 54);
    EXPECT_DOUBLE_EQ(m.grossLoss, -26);
    EXPECT_DOUBLE_EQ(m.profitFactor, 54.0 / 26);
    EXPECT_EQ(m.trades, 2);
    EXPECT_EQ(m.wins, 1);
    EXPECT_DOUBLE_EQ(m.winRate, 50);
    EXPECT_DOUBLE_EQ(m.largestWin, 54);
    EXPECT_DOUBLE_EQ(m.largestLoss, -26);
    EXPECT_DOUBLE_EQ(m.maxDrawdown, 66);
    EXPECT_DOUBLE_EQ(m.maxDrawdownPct, 0.66);
    EXPECT_DOUBLE_EQ(m.finalEquity, 10028);
}

TEST(Summary, RateConvertsProfitAndNoLossGivesAnInfiniteFactor)
{
    BacktestSettings s;
    s.rate = 0.5;
    BacktestResult r;
    RunBacktest(MakeBars(Rising), MakeSignals("L.l.."), s, r);
    ASSERT_EQ(r.trades.size(), 1u);
    EXPECT_DOUBLE_EQ(r.trades[0].profit, 1.5);
    EXPECT_TRUE(std::isinf(r.summary.profitFactor));
    RunBacktest(MakeBars(Rising), MakeSignals("....."), s, r);
    EXPECT_EQ(r.summary.profitFactor, 0);
    EXPECT_EQ(r.summary.finalEquity, 10000);
    // The commission is account money: not converted, rounded to cents as a bill's.
    s.lots = 2;
    s.commissionPerLot = 0.3333;
    RunBacktest(MakeBars(Rising), MakeSignals("L.l.."), s, r);
    ASSERT_EQ(r.trades.size(), 1u);
    EXPECT_DOUBLE_EQ(r.trades[0].profit, 3 - 0.67);
}

} // namespace
