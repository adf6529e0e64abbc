#pragma once

// The smoothing recurrences (EMA, EXPMA, SMA), which the run can compute several at
// a time: each bar's value waits on the previous one through a multiplication, an
// addition and a division, so one recurrence leaves the processor idle most of the
// time, and others beside it cost little. Internal to the formula folder.

#include "formula/TFunclist.h"

class FuncCall;

namespace FormulaFunctions {

// Y[i] = (p·X[i] + q·Y[i-1]) / d from bar `steadyFrom` on; before it Y[0] = X[0]
// (EMA) or X[0]/N (SMA), and EMA's bars 1 to N-1 weigh 2 against i - 1.
struct Recurrence
{
    const double *x = nullptr;
    double *y = nullptr;
    double p = 0, q = 0, d = 1;
    int steadyFrom = 1;
    int bars = 0;
    bool ema = false;
};

// The most recurrences one pass computes.
constexpr int MaxRecurrences = 6;

// Reads a call's arguments and opens its result, as its handler does (same errors);
// false when the handler would fail.
using RecurrenceSetup = bool (*)(FuncCall &call, Recurrence &r);

// The setup of a recurrence's handler; null for every other handler.
RecurrenceSetup recurrenceSetup(TFuncHandler handler);

// Computes count (1 to MaxRecurrences) recurrences of the same bar count in one
// pass, each bar in their order: a later one may read an earlier one's result of
// the same bar. The arithmetic of every bar is the definition's, in its order, so
// the values are those of one recurrence alone.
void runRecurrences(const Recurrence *r, int count);

} // namespace FormulaFunctions
