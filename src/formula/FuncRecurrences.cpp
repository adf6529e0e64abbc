// EMA, EXPMA, SMA and DMA: one recurrence each, or several side by side
// (Recurrences.h).
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"
#include "formula/Recurrences.h"
#include "formula/VectorState.h"

#include <algorithm>

namespace FormulaFunctions {

namespace {

// The steady bar, unfused: a multiplication and an addition wait on y.
struct Unfused
{
    static double step(double a, double x, double b, double y) { return a * x + b * y; }
};

// The steady bar, fused: a·x is ready early, one multiply-add waits on y.
struct Fused
{
    static double step(double a, double x, double b, double y)
    {
        return __builtin_fma(b, y, a * x);
    }
};

// A bar before the steady part: the start value, or EMA's growing weight.
inline double warmStep(const Recurrence &r, int i, double previous)
{
    if (i == 0)
        return r.x[0] / r.firstDivisor;
    return (2 * r.x[i] + (i - 1) * previous) / (i + 1);
}

// The recurrences' constants and previous values stay in registers: each chain is
// its arithmetic alone, and the chains of one bar run side by side.
template <class Arith, int K> void sideBySide(Stretch *s)
{
    const int length = s[0].length;
    const double *x[K];
    double *y[K];
    double a[K], b[K], v[K];
    int head = 0;
    for (int k = 0; k < K; ++k) {
        const Recurrence &r = *s[k].r;
        x[k] = r.x + s[k].from;
        y[k] = r.y + s[k].from;
        a[k] = r.a;
        b[k] = r.b;
        v[k] = s[k].previous;
        head = std::max(head, std::clamp(r.steadyFrom - s[k].from, 0, length));
    }
    for (int j = 0; j < head; ++j) {
        for (int k = 0; k < K; ++k) {
            const int i = s[k].from + j;
            y[k][j] = v[k] = i < s[k].r->steadyFrom ? warmStep(*s[k].r, i, v[k])
                                                    : Arith::step(a[k], x[k][j], b[k], v[k]);
        }
    }
    for (int j = head; j < length; ++j) {
#pragma GCC unroll 8
        for (int k = 0; k < K; ++k)
            y[k][j] = v[k] = Arith::step(a[k], x[k][j], b[k], v[k]);
    }
    for (int k = 0; k < K; ++k)
        s[k].previous = v[k];
}

template <class Arith> void runSideBySide(Stretch *s, int count)
{
    switch (count) {
    case 1:
        return sideBySide<Arith, 1>(s);
    case 2:
        return sideBySide<Arith, 2>(s);
    case 3:
        return sideBySide<Arith, 3>(s);
    case 4:
        return sideBySide<Arith, 4>(s);
    case 5:
        return sideBySide<Arith, 5>(s);
    case 6:
        return sideBySide<Arith, 6>(s);
    default:
        return;
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define FUSED_LOOPS
// Everything it calls is compiled into it, for the processor's multiply-add.
__attribute__((target("fma"), flatten)) void runFused(Stretch *s, int count)
{
    runSideBySide<Fused>(s, count);
}
#endif

bool &fusedSwitch()
{
    static bool fused = processorHasFma();
    return fused;
}

// EMA and EXPMA: Y[0] = X[0], then weights 2/(i+1) until bar N, 2/(N+1) after.
bool setupEma(FuncCall &c, Recurrence &r)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    const double divisor = job.window + 1.0;
    r = {job.x,       job.y,
         2 / divisor, (job.window - 1.0) / divisor,
         1,           std::max(std::min(job.bars, job.window), 1),
         job.bars};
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
    const double divisor = window;
    r = {x->data(), y, weight / divisor, (divisor - weight) / divisor, divisor, 1, n};
    return true;
}

// DMA(X,A): A unchanged, Y[0] = X[0].
bool setupDma(FuncCall &c, Recurrence &r)
{
    const Tbian *x = nullptr;
    double a = 0;
    if (!seriesAndConstant(c, x, a))
        return false;
    double *y = c.output(x->count());
    r = {x->data(), y, a, 1 - a, 1, 1, c.barCount()};
    return true;
}

bool runAlone(FuncCall &c, RecurrenceSetup setup)
{
    Recurrence r;
    if (!setup(c, r))
        return false;
    runRecurrence(r);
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

bool dmaF(FuncCall &c)
{
    return runAlone(c, setupDma);
}

RecurrenceSetup recurrenceSetup(TFuncHandler handler)
{
    if (handler == emaF)
        return setupEma;
    if (handler == smaF)
        return setupSma;
    if (handler == dmaF)
        return setupDma;
    return nullptr;
}

void runStretches(Stretch *s, int count)
{
#ifdef FUSED_LOOPS
    if (fusedSwitch())
        return runFused(s, count);
#endif
    runSideBySide<Unfused>(s, count);
}

void runRecurrence(const Recurrence &r)
{
    Stretch s{&r, 0, r.bars, 0};
    runStretches(&s, 1);
}

bool fusedRecurrences()
{
    return fusedSwitch();
}

void setFusedRecurrences(bool fused)
{
    fusedSwitch() = fused && processorHasFma();
}

} // namespace FormulaFunctions
