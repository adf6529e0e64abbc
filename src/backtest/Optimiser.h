#pragma once

#include "backtest/BacktestTypes.h"
#include "backtest/StrategyParameters.h"

#include <QString>
#include <atomic>
#include <functional>
#include <vector>

// One parameter set's outcome.
struct OptimisationRow
{
    std::vector<double> values; // one per range
    BacktestSummary summary;
    QString error; // the engine's text when the set did not run
};

enum class OptimisationOrder
{
    NetProfit,    // highest first
    ProfitFactor, // highest first
    Drawdown,     // smallest first
};

// Runs every parameter set of a grid over one bar set on threads of its own, each
// with its own formula engine. Blocks until all sets ran or cancel was set; calls
// progress(done, total) on the calling thread about ten times a second.
// Returns the rows that ran, in grid order.
struct OptimisationJob
{
    const BacktestBars *bars = nullptr;
    BacktestSettings settings;
    StrategyText text;
    const ParameterGrid *grid = nullptr;
    int threads = 0; // 0: one per core
    const std::atomic<bool> *cancel = nullptr;
    std::function<void(qint64 done, qint64 total)> progress;
};

std::vector<OptimisationRow> RunOptimisation(const OptimisationJob &job);

// The rows' indexes best first; equal figures keep their order.
std::vector<size_t> RankRows(const std::vector<OptimisationRow> &rows, OptimisationOrder order);
// Best first; equal figures keep their order.
void SortRows(std::vector<OptimisationRow> &rows, OptimisationOrder order);
