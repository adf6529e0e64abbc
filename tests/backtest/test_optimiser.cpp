#include "BacktestFixture.h"
#include "backtest/BacktestRun.h"
#include "backtest/Optimiser.h"
#include "backtest/SignalFormula.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Cross = u"ENTERLONG:CROSS(MA(C,F),MA(C,S));ENTERSHORT:CROSS(MA(C,S),MA(C,F));"_s;

struct Sweep
{
    BacktestBars bars = WalkBars(3000, 7);
    ParameterGrid grid{{{u"F"_s, 2, 11, 1}, {u"S"_s, 12, 30, 2}}};
    OptimisationJob job;

    Sweep()
    {
        QString error;
        job.bars = &bars;
        job.grid = &grid;
        job.settings.contractSize = 100;
        job.settings.spreadPoints = 3;
        EXPECT_TRUE(job.text.Prepare(Cross, grid.ranges(), true, error)) << error.toStdString();
    }
};

// Every thread count gives each set the figures of a plain single run.
TEST(Optimiser, ThreadsGiveTheFiguresOfSingleRuns)
{
    Sweep sweep;
    sweep.job.threads = 4;
    qint64 lastDone = -1;
    sweep.job.progress = [&](qint64 done, qint64 total) {
        EXPECT_EQ(total, 100);
        EXPECT_GE(done, lastDone);
        lastDone = done;
    };
    const std::vector<OptimisationRow> rows = RunOptimisation(sweep.job);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(lastDone, 100);
    SignalFormula formula(sweep.bars);
    std::vector<quint8> signals;
    BacktestResult single;
    QString error;
    for (const size_t i : {size_t(0), size_t(37), size_t(99)}) {
        ASSERT_TRUE(formula.Run(sweep.job.text.With(rows[i].values), signals, error));
        RunBacktest(sweep.bars, signals, sweep.job.settings, single);
        EXPECT_GT(single.summary.trades, 0);
        EXPECT_EQ(rows[i].summary.netProfit, single.summary.netProfit);
        EXPECT_EQ(rows[i].summary.maxDrawdown, single.summary.maxDrawdown);
        EXPECT_EQ(rows[i].summary.trades, single.summary.trades);
    }
    sweep.job.threads = 1;
    sweep.job.progress = {};
    const std::vector<OptimisationRow> one = RunOptimisation(sweep.job);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(one[i].summary.finalEquity, rows[i].summary.finalEquity) << i;
}

TEST(Optimiser, SortsBestFirst)
{
    Sweep sweep;
    std::vector<OptimisationRow> rows = RunOptimisation(sweep.job);
    SortRows(rows, OptimisationOrder::NetProfit);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].summary.netProfit, rows[i].summary.netProfit);
    SortRows(rows, OptimisationOrder::Drawdown);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].summary.maxDrawdown, rows[i].summary.maxDrawdown);
    SortRows(rows, OptimisationOrder::ProfitFactor);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].summary.profitFactor, rows[i].summary.profitFactor);
}

TEST(Optimiser, ACancelStopsWithTheSetsDone)
{
    Sweep sweep;
    std::atomic<bool> cancel{true};
    sweep.job.cancel = &cancel;
    EXPECT_TRUE(RunOptimisation(sweep.job).empty());
    std::atomic<bool> later{false};
    // Far more sets than run before the first progress call.
    const ParameterGrid many({{u"F"_s, 2, 41, 1}, {u"S"_s, 50, 149, 1}});
    sweep.job.grid = &many;
    sweep.job.cancel = &later;
    sweep.job.threads = 2;
    sweep.job.progress = [&](qint64 done, qint64) {
        if (done > 0)
            later = true;
    };
    const std::vector<OptimisationRow> rows = RunOptimisation(sweep.job);
    EXPECT_LT(rows.size(), 4000u);
    for (const OptimisationRow &row : rows)
        EXPECT_EQ(row.values.size(), 2u);
}

} // namespace
