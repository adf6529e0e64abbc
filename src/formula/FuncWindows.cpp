// Functions over windows of earlier bars: REF, the extremes, counts, FILTER and
// BACKSET. The extremes cost a few comparisons a bar whatever the window: HHV and
// LLV sweep blocks of N + 1 bars, the BARS forms (and series holding NaN, whose
// comparisons the block sweeps would order differently) keep a monotonic queue.
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"

#include <algorithm>
#include <cmath>

namespace FormulaFunctions {

namespace {

constexpr double HighFloor = -1000000.0; // HHV searches start here
constexpr double LowCeiling = 1000000.0; // LLV searches start here

// For each bar the index of the first (oldest) extreme of the window s..i, where
// s = i - N when i > N, else 0 (N + 1 bars); fromStart makes every window start at
// bar 0. better(a, b) is true when a beats b strictly.
template <class Better>
void windowExtremes(const double *x, int n, int window, bool fromStart, int *queue, Better better,
                    double *y, bool indices, double bound)
{
    int head = 0, tail = 0; // queue[head..tail) holds candidate indices
    for (int i = 0; i < n; ++i) {
        // The search from the bound passes over NaN: no comparison takes it.
        if (!std::isnan(x[i])) {
            // Equal older values stay in front: the first extreme wins.
            while (tail > head && better(x[i], x[queue[tail - 1]]))
                --tail;
            queue[tail++] = i;
        }
        const int start = (!fromStart && i > window) ? i - window : 0;
        while (head < tail && queue[head] < start)
            ++head;
        const int at = head < tail ? queue[head] : 0;
        const bool passes = head < tail && better(x[at], bound);
        if (indices)
            y[i] = passes ? at : 0;
        else
            y[i] = passes ? x[at] : bound;
    }
}

// HHV and LLV over windows s..i of N + 1 bars, as windowExtremes gives them: the
// bars fall into blocks of N + 1, each window into the tail of one block (older)
// and the head of the next (newer). One sweep per block backward keeps the extreme
// from each bar to its block's end, one forward the extreme from the block's start;
// ties keep the older bar throughout, so the value is that of the first extreme.
// False, with nothing written, when X holds NaN.
template <class Better>
bool blockExtremes(const double *x, double *y, int n, int window, double *toEnd, Better better,
                   double bound)
{
    const int len = std::min(window, n) + 1;
    bool nan = false;
    for (int start = 0; start < n; start += len) {
        const int end = std::min(start + len, n) - 1;
        double h = toEnd[end] = x[end];
        nan |= std::isnan(h);
        for (int j = end - 1; j >= start; --j) {
            nan |= std::isnan(x[j]);
            toEnd[j] = h = better(h, x[j]) ? h : x[j];
        }
    }
    if (nan)
        return false;
    // The first block: every window starts at bar 0.
    double g = x[0];
    for (int i = 0; i < std::min(len, n); ++i) {
        g = better(x[i], g) ? x[i] : g;
        y[i] = better(g, bound) ? g : bound;
    }
    const int lag = len - 1;
    for (int start = len; start < n; start += len) {
        const int end = std::min(start + len, n);
        g = x[start];
        for (int i = start; i < end; ++i) {
            g = better(x[i], g) ? x[i] : g;
            const double older = toEnd[i - lag];
            const double m = better(g, older) ? g : older;
            y[i] = better(m, bound) ? m : bound;
        }
    }
    return true;
}

template <class Better> bool extremes(FuncCall &c, Better better, bool indices, double bound)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const int window = job.window;
    // N <= 0: HHV and LLV look at the current bar alone, the BARS forms at every bar.
    if (window <= 0 && !indices) {
        for (int i = 0; i < n; ++i)
            y[i] = better(in[i], bound) ? in[i] : bound;
        return true;
    }
    if (indices || !blockExtremes(in, y, n, window, c.valueScratch(), better, bound))
        windowExtremes(in, n, window, window <= 0, c.indexScratch(), better, y, indices, bound);
    return true;
}

struct Higher
{
    bool operator()(double a, double b) const { return a > b; }
};

struct Lower
{
    bool operator()(double a, double b) const { return a < b; }
};

} // namespace

// Y[i] = X[i-N]; bars before N take X[0].
bool refF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 0))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const int shift = job.window;
    for (int i = 0; i < n; ++i)
        y[i] = in[i >= shift ? i - shift : 0];
    return true;
}

bool hhvF(FuncCall &c)
{
    return extremes(c, Higher(), false, HighFloor);
}

bool llvF(FuncCall &c)
{
    return extremes(c, Lower(), false, LowCeiling);
}

bool hhvbarsF(FuncCall &c)
{
    return extremes(c, Higher(), true, HighFloor);
}

bool llvbarsF(FuncCall &c)
{
    return extremes(c, Lower(), true, LowCeiling);
}

// Bars with X > 0 among the last N; N <= 0 counts from bar 0.
bool countF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const int window = job.window;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        count += in[i] > 0;
        if (window > 0 && i >= window)
            count -= in[i - window] > 0;
        y[i] = count;
    }
    return true;
}

// The smallest k with (k+1)·X[i] > A, found directly; i when there is none.
bool sumbarsF(FuncCall &c)
{
    const Tbian *x = nullptr;
    double a = 0;
    if (!seriesAndConstant(c, x, a))
        return false;
    const double *in = x->data();
    double *y = c.output(x->count());
    const int n = c.barCount();
    for (int i = 0; i < n; ++i) {
        const double v = in[i];
        double k = -1;
        if (v > a) {
            k = 0;
        } else if (v > 0 && std::floor(a / v) <= i) {
            // k is floor(A/X) give or take the rounding of the division.
            k = std::max(0.0, std::floor(a / v));
            while (k > 0 && k * v > a)
                --k;
            while ((k + 1) * v <= a)
                ++k;
        }
        y[i] = (k < 0 || k > i) ? i : k;
    }
    return true;
}

// Each bar with X > 0 becomes 1 and clears the N bars after it, which a later bar
// with X > 0 sets again when reached: so the result is 1 exactly where X > 0.
bool filterF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    for (int i = 0; i < job.bars; ++i)
        job.y[i] = job.x[i] > 0 ? 1.0 : 0.0;
    return true;
}

// Every bar with X exactly 1 marks itself and the N bars before it. Walking back,
// bar i is marked when the nearest bar at or after it with X = 1 lies within N.
bool backsetF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const int window = job.window;
    const qint64 reach = std::max(window, 0);
    qint64 nearest = -1;
    for (int i = n - 1; i >= 0; --i) {
        if (in[i] == 1)
            nearest = i;
        y[i] = (nearest >= 0 && nearest - i <= reach) ? 1.0 : 0.0;
    }
    return true;
}

} // namespace FormulaFunctions
