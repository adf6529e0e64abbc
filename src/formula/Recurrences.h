#pragma once

// The first-order recurrences (EMA, EXPMA, SMA, DMA), which the run can compute
// several at a time. Each is y = a·x + b·y′ with a and b worked out once per line:
// a bar waits on the previous one through one multiply-add (fused where the
// processor has it), so one recurrence leaves the processor idle most of the time,
// and others beside it cost little. Internal to the formula folder.

#include "formula/TFunclist.h"

class FuncCall;

namespace FormulaFunctions {

// From bar steadyFrom on Y[i] = a·X[i] + b·Y[i-1]; Y[0] = X[0] / firstDivisor, and
// the bars between (EMA's warm-up) weigh 2 against i - 1, as defined.
struct Recurrence
{
    const double *x = nullptr;
    double *y = nullptr;
    double a = 0, b = 0;
    double firstDivisor = 1;
    int steadyFrom = 1;
    int bars = 0;
};

// Reads a call's arguments and opens its result, as its handler does (same errors);
// false when the handler would fail.
using RecurrenceSetup = bool (*)(FuncCall &call, Recurrence &r);

// The setup of a recurrence's handler; null for every other handler.
RecurrenceSetup recurrenceSetup(TFuncHandler handler);

// One stretch of a recurrence: bars from to from + length - 1, carrying on from
// previous (its value at bar from - 1; unread at bar 0), which it leaves at the
// stretch's last value.
struct Stretch
{
    const Recurrence *r = nullptr;
    int from = 0;
    int length = 0;
    double previous = 0;
};

// The most stretches one pass computes side by side.
constexpr int MaxSideBySide = 6;

// Computes count (1 to MaxSideBySide) stretches of the same length side by side,
// each bar in their order: a later one may read an earlier one's result of the
// same bar. Every bar's arithmetic is the same wherever a stretch starts and
// whatever runs beside it, so the values are those of one recurrence alone.
void runStretches(Stretch *s, int count);

// The whole of one recurrence.
void runRecurrence(const Recurrence &r);

// Whether the steady bars use a fused multiply-add: where the processor has one,
// unless a test asked for the unfused form, whose rounding every processor shares.
bool fusedRecurrences();
void setFusedRecurrences(bool fused);

} // namespace FormulaFunctions
