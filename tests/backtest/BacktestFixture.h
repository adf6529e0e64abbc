#pragma once

#include "backtest/BacktestTypes.h"

#include <QString>
#include <vector>

struct Ohlc
{
    double open, high, low, close;
};

// Bars one minute apart from a fixed start.
BacktestBars MakeBars(const std::vector<Ohlc> &bars);
// One letter per bar: L enter long, l exit long, S enter short, s exit short,
// B both entries, '.' nothing.
std::vector<quint8> MakeSignals(const char *letters);
// A reproducible random walk of count bars from 100.
BacktestBars WalkBars(int count, unsigned start);
