#pragma once

// The smoothing recurrences (EMA, EXPMA, SMA) as the run can compute two of them in
// one pass: each bar's value waits on the previous one through a multiplication, an
// addition and a division, so one recurrence leaves the processor idle most of the
// time, and a second one beside it costs almost nothing. Internal to the formula
// folder.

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

// Reads a call's arguments and opens its result, as its handler does (same errors);
// false when the handler would fail.
using RecurrenceSetup = bool (*)(FuncCall &call, Recurrence &r);

// The setup of a recurrence's handler; null for every other handler.
RecurrenceSetup recurrenceSetup(TFuncHandler handler);

// Computes the calls of two consecutive lines: -1 when both are done, 0 when the
// first failed (nothing computed), 1 when the second failed (the first is done).
// The second must not read the first's result as a constant.
int runRecurrencePair(FuncCall &first, RecurrenceSetup setupFirst, FuncCall &second,
                      RecurrenceSetup setupSecond);

} // namespace FormulaFunctions
