#pragma once

#include "backtest/BacktestTypes.h"

// Replays signals over bars. Signals are read at a bar's close and acted on at the
// next bar's open (the last bar's are never acted on); one position at a time.
// Flat: EnterLong opens a long, else EnterShort a short. Long: ExitLong or
// EnterShort closes it, and EnterShort then opens a short at the same open (a
// reversal); shorts mirrored. Buys fill at the bid plus the spread, sells at the
// bid. Stops and limits (points from the entry fill) are checked from the entry bar
// on: a level reached exits there, or at the open when the bar opens beyond it;
// both in one bar take the stop. A position still open is closed at the last
// close ("end"). Equity (balance plus open profit) is marked at every close.
//
// signals holds one SignalBit set per bar (at least bars.count()). result's vectors
// are reused: a run allocates nothing per bar once they have grown. keepCurve
// fills result.equity.
void RunBacktest(const BacktestBars &bars, const std::vector<quint8> &signals,
                 const BacktestSettings &settings, BacktestResult &result, bool keepCurve = true);

// The text of a reason: signal, reverse, stop, limit, end.
const char *ExitReasonName(ExitReason reason);
