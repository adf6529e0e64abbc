#pragma once

#include "backtest/BacktestTypes.h"

// The moving-average cross strategy and the tester's rules written out as one
// tight loop, the baseline of one run: running sums for the two averages, the
// cross at each close, fills at the next open with the spread on buys.
void TightCross(const BacktestBars &bars, int fast, int slow, const BacktestSettings &s,
                BacktestResult &result);
