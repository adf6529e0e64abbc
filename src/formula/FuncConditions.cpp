// Counters of conditions over runs of bars: EXIST, EVERY, LAST, NDAY, UPNDAY,
// DOWNNDAY and BARSLASTCOUNT.
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"

#include <algorithm>

namespace FormulaFunctions {

namespace {

// Y[i] = 1 when the run of bars with X exactly 1 ending at bar i has exactly
// `length` bars; 0 before bar `from`.
void exactRun(const double *x, double *y, int n, int from, int length)
{
    int run = 0;
    for (int i = 0; i < n; ++i) {
        run = x[i] == 1 ? run + 1 : 0;
        y[i] = (i >= from && run == length) ? 1.0 : 0.0;
    }
}

// Runs of bars moving one way against the bar before; bar 0 is 0.
template <class Moves> bool runOfMoves(FuncCall &c, Moves moves)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const int length = job.window;
    int run = 0;
    if (n > 0)
        y[0] = 0;
    for (int i = 1; i < n; ++i) {
        run = moves(in[i], in[i - 1]) ? run + 1 : 0;
        y[i] = run >= length ? 1.0 : 0.0;
    }
    return true;
}

} // namespace

// The window sum is kept in single precision, as formulas written for it expect.
bool existF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    if (job.window < 1) {
        c.appendError(FormulaTexts::existTooShort());
        return false;
    }
    float sum = 0;
    for (int i = 0; i < job.bars; ++i) {
        sum += float(job.x[i]);
        if (i >= job.window)
            sum -= float(job.x[i - job.window]);
        job.y[i] = sum > 0 ? 1.0 : 0.0;
    }
    return true;
}

bool everyF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    exactRun(job.x, job.y, job.bars, job.window, job.window);
    return true;
}

// LAST(X,A,B): a run of exactly A - B bars; computed only when A > B > 0.
bool lastF(FuncCall &c)
{
    const Tbian *x = c.series(0);
    int a = 0, b = 0;
    if (!x)
        return c.undefined(0);
    if (!c.count(1, a))
        return c.undefined(1);
    if (!c.count(2, b))
        return c.undefined(2);
    double *y = c.output(x->count());
    const int n = c.barCount();
    if (a > b && b > 0)
        exactRun(x->data(), y, n, a, a - b);
    else
        std::fill_n(y, n, 0.0);
    return true;
}

// NDAY(X,Y,N): X > Y on each of the last N bars.
bool ndayF(FuncCall &c)
{
    const Tbian *x = c.series(0);
    const Tbian *other = c.series(1);
    int window = 0;
    if (!x)
        return c.undefined(0);
    if (!other)
        return c.undefined(1);
    if (!c.count(2, window))
        return c.undefined(2);
    const double *a = x->data(), *b = other->data();
    double *y = c.output(x->count());
    const int n = c.barCount();
    int count = 0;
    for (int i = 0; i < n; ++i) {
        count += a[i] > b[i];
        if (window >= 0 && i >= window)
            count -= a[i - window] > b[i - window];
        y[i] = count == window ? 1.0 : 0.0;
    }
    return true;
}

bool upndayF(FuncCall &c)
{
    return runOfMoves(c, [](double now, double before) { return now > before; });
}

bool downndayF(FuncCall &c)
{
    return runOfMoves(c, [](double now, double before) { return now < before; });
}

bool barslastcountF(FuncCall &c)
{
    const Tbian *x = c.series(0);
    if (!x)
        return c.undefined(0);
    const double *in = x->data();
    double *y = c.output(x->count());
    const int n = c.barCount();
    int run = 0;
    for (int i = 0; i < n; ++i) {
        run = in[i] != 0 ? run + 1 : 0;
        y[i] = run;
    }
    return true;
}

} // namespace FormulaFunctions
