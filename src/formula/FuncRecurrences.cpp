// EMA, EXPMA and SMA: one recurrence each, or two side by side (Recurrences.h). The
// arithmetic of every bar is the definition's, in its order, so the values are the
// same either way.
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"
#include "formula/Recurrences.h"

#include <algorithm>

namespace FormulaFunctions {

namespace {

// One bar before the steady part: the start value, or EMA's growing weight.
inline double warmStep(const Recurrence &r, int i, double previous)
{
    if (i == 0)
        return r.ema ? r.x[0] : r.x[0] / r.d;
    return (2 * r.x[i] + (i - 1) * previous) / (i + 1);
}

// The previous value stays in a register: the loop's chain is the arithmetic alone.
void runOne(const Recurrence &r)
{
    double v = 0;
    const int head = std::min(r.steadyFrom, r.bars);
    for (int i = 0; i < head; ++i)
        r.y[i] = v = warmStep(r, i, v);
    for (int i = head; i < r.bars; ++i)
        r.y[i] = v = (r.p * r.x[i] + r.q * v) / r.d;
}

// Both chains in one loop, the first's bar before the second's: the second may read
// the first's result of the same bar.
void runTwo(const Recurrence &a, const Recurrence &b)
{
    double u = 0, v = 0;
    const int n = std::min(a.bars, b.bars);
    const int head = std::min(std::max(a.steadyFrom, b.steadyFrom), n);
    for (int i = 0; i < head; ++i) {
        a.y[i] = u = i < a.steadyFrom ? warmStep(a, i, u) : (a.p * a.x[i] + a.q * u) / a.d;
        b.y[i] = v = i < b.steadyFrom ? warmStep(b, i, v) : (b.p * b.x[i] + b.q * v) / b.d;
    }
    for (int i = head; i < n; ++i) {
        a.y[i] = u = (a.p * a.x[i] + a.q * u) / a.d;
        b.y[i] = v = (b.p * b.x[i] + b.q * v) / b.d;
    }
}

// EMA and EXPMA: Y[0] = X[0], then weights 2/(i+1) until bar N, 2/(N+1) after.
bool setupEma(FuncCall &c, Recurrence &r)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    r = {job.x, job.y, 2, job.window - 1.0, job.window + 1.0,
         std::max(std::min(job.bars, job.window), 1), job.bars, true};
    return true;
}

// SMA(X,N,M): starts from X[0]/N, not X[0].
bool setupSma(FuncCall &c, Recurrence &r)
{
    const Tbian *x = c.series(0);
    int window = 0, weight = 0;
    if (!c.count(1, window)) {
        c.appendError(FormulaTexts::notDefinedName(c.argText(1)));
        return false;
    }
    if (!c.count(2, weight)) {
        c.appendError(FormulaTexts::notDefinedName(c.argText(2)));
        return false;
    }
    if (!atLeast(c, window, 1))
        return false;
    const int n = c.barCount();
    double *y = c.output(x ? x->count() : n);
    if (!x)
        return false;
    r = {x->data(), y, double(weight), double(window) - weight, double(window), 1, n, false};
    return true;
}

bool runAlone(FuncCall &c, RecurrenceSetup setup)
{
    Recurrence r;
    if (!setup(c, r))
        return false;
    runOne(r);
    return true;
}

} // namespace

bool emaF(FuncCall &c)
{
    return runAlone(c, setupEma);
}

bool smaF(FuncCall &c)
{
    return runAlone(c, setupSma);
}

RecurrenceSetup recurrenceSetup(TFuncHandler handler)
{
    if (handler == emaF)
        return setupEma;
    if (handler == smaF)
        return setupSma;
    return nullptr;
}

int runRecurrencePair(FuncCall &first, RecurrenceSetup setupFirst, FuncCall &second,
                      RecurrenceSetup setupSecond)
{
    Recurrence a, b;
    if (!setupFirst(first, a))
        return 0;
    if (!setupSecond(second, b)) {
        runOne(a);
        first.finish();
        return 1;
    }
    // A result written through the shared scratch buffer needs the calls one by one.
    if (first.aliased() || second.aliased()) {
        runOne(a);
        first.finish();
        runOne(b);
        second.finish();
        return -1;
    }
    runTwo(a, b);
    return -1;
}

} // namespace FormulaFunctions
