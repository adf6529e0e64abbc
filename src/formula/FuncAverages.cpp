// Moving averages and the regression pair. Windows slide: every bar costs the
// same whatever the window length.
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"
#include "formula/PairedQuotients.h"

#include <algorithm>

namespace FormulaFunctions {

namespace {

// Running means over the last N bars; fewer at the start.
// The running sum adds the difference of the bar entering and the bar leaving,
// which keeps one addition a bar on the loop's critical path; the divisions go two
// at a time (PairedQuotients.h).
void movingAverage(const double *x, double *y, int n, int window)
{
    double sum = 0;
    const int head = std::min(n, window);
    for (int i = 0; i < head; ++i) {
        sum += x[i];
        y[i] = sum / (i + 1);
    }
    storeQuotients(y, head, n, window, [&](int i) { return sum += x[i] - x[i - window]; });
}

// Weights 1..k on the first k = i+1 bars until the window is full, then N on the
// newest bar down to 1. Both forms share one recursion: W += w·X[i] - S.
void weightedAverage(const double *x, double *y, int n, int window)
{
    double weighted = 0, sum = 0;
    const int head = std::min(n, window);
    for (int i = 0; i < head; ++i) {
        weighted += (i + 1) * x[i];
        sum += x[i];
        y[i] = weighted / (double(i + 1) * (i + 2) / 2);
    }
    const double fullDivisor = double(window) * (double(window) + 1) / 2;
    storeQuotients(y, head, n, fullDivisor, [&](int i) {
        weighted += window * x[i] - sum;
        sum += x[i] - x[i - window];
        return weighted;
    });
}

} // namespace

bool maF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    movingAverage(job.x, job.y, job.bars, job.window);
    return true;
}

bool wmaF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    weightedAverage(job.x, job.y, job.bars, job.window);
    return true;
}

// Centred mean: it reads later bars, w on each side.
bool xmaF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    const int side = job.window - (job.window / 2 + 1);
    double sum = 0;
    int low = 0, high = -1;
    for (int i = 0; i < job.bars; ++i) {
        while (high < std::min(job.bars - 1, i + side))
            sum += job.x[++high];
        while (low < std::max(0, i - side))
            sum -= job.x[low++];
        job.y[i] = sum / (high - low + 1);
    }
    return true;
}

// N <= 0 sums from bar 0.
bool sumF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job))
        return false;
    const int head = job.window > 0 ? std::min(job.bars, job.window) : job.bars;
    double sum = 0;
    for (int i = 0; i < head; ++i)
        job.y[i] = sum += job.x[i];
    for (int i = head; i < job.bars; ++i)
        job.y[i] = sum += job.x[i] - job.x[i - job.window];
    return true;
}

// 3·WMA - 2·MA.
bool forecastF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 1))
        return false;
    weightedAverage(job.x, job.y, job.bars, job.window);
    double sum = 0;
    for (int i = 0; i < job.bars; ++i) {
        sum += job.x[i];
        if (i >= job.window)
            sum -= job.x[i - job.window];
        job.y[i] = 3 * job.y[i] - 2 * (sum / std::min(i + 1, job.window));
    }
    return true;
}

// f·S/Q with S the sum of the window and Q the squared distances from f; from
// bar N on the window is the N bars before the current one.
bool slopeF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 2))
        return false;
    const int window = job.window;
    auto squares = [](double count, double f) { // sum of (f - j)^2 for j = 0..count-1
        const double last = count - 1;
        return last * (last + 1) * (2 * last + 1) / 6 - f * last * (last + 1) + count * f * f;
    };
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars;
    const double fullF = std::floor((double(window) + 1) / 2);
    // j = 1..N equals j' = 0..N with the j' = 0 term removed.
    const double fullQ = squares(double(window) + 1, fullF) - fullF * fullF;
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        if (i < window) {
            sum += in[i];
            const double f = (i + 2) / 2;
            y[i] = f * sum / squares(i + 1, f);
        } else {
            // At bar N the sum of bars 0..N-1 is already the window.
            if (i > window)
                sum += in[i - 1] - in[i - 1 - window];
            y[i] = fullF * sum / fullQ;
        }
    }
    return true;
}

} // namespace FormulaFunctions
