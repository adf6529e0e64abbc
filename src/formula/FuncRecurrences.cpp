// EMA, EXPMA and SMA: one recurrence each, or several side by side (Recurrences.h).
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

// The recurrences' constants and previous values stay in registers: each chain is
// its arithmetic alone, and the chains of one bar run side by side.
template <int K> void runGroup(const Recurrence *r)
{
    const int n = r[0].bars;
    int head = 0;
    double v[K] = {};
    for (int k = 0; k < K; ++k)
        head = std::max(head, std::min(r[k].steadyFrom, n));
    for (int i = 0; i < head; ++i) {
        for (int k = 0; k < K; ++k) {
            const Recurrence &c = r[k];
            c.y[i] = v[k] =
                i < c.steadyFrom ? warmStep(c, i, v[k]) : (c.p * c.x[i] + c.q * v[k]) / c.d;
        }
    }
    const double *x[K];
    double *y[K];
    double p[K], q[K], d[K];
    for (int k = 0; k < K; ++k) {
        x[k] = r[k].x;
        y[k] = r[k].y;
        p[k] = r[k].p;
        q[k] = r[k].q;
        d[k] = r[k].d;
    }
    for (int i = head; i < n; ++i) {
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k)
            y[k][i] = v[k] = (p[k] * x[k][i] + q[k] * v[k]) / d[k];
    }
}

// EMA and EXPMA: Y[0] = X[0], then weights 2/(i+1) until bar N, 2/(N+1) after.
bool setupEma(FuncCall &c, Recurrence &r)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    r = {job.x,
         job.y,
         2,
         job.window - 1.0,
         job.window + 1.0,
         std::max(std::min(job.bars, job.window), 1),
         job.bars,
         true};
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
    runRecurrences(&r, 1);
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

void runRecurrences(const Recurrence *r, int count)
{
    switch (count) {
    case 1:
        return runGroup<1>(r);
    case 2:
        return runGroup<2>(r);
    case 3:
        return runGroup<3>(r);
    case 4:
        return runGroup<4>(r);
    case 5:
        return runGroup<5>(r);
    case 6:
        return runGroup<6>(r);
    default:
        return;
    }
}

} // namespace FormulaFunctions
