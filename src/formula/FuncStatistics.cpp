// Dispersion over a window of M = N - 1 bars: DEVSQ, VARP, VAR, STDP, STD and
// AVEDEV (a sum of absolute deviations, not a mean).
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"

#include <algorithm>
#include <cmath>

namespace FormulaFunctions {

namespace {

enum class Measure
{
    DevSq,
    VarP,
    Var,
    StdP,
    Std,
};

// Short windows are summed directly: two nearly equal prices have a tiny variance
// that a sliding update's rounding would swamp. Longer windows slide, and are
// summed exactly again this often so that rounding cannot build up.
constexpr int DirectUpTo = 16;
constexpr int ExactEvery = 128;

double exactSquares(const double *x, int from, int size, double &mean)
{
    double sum = 0;
    for (int j = from; j < from + size; ++j)
        sum += x[j];
    mean = sum / size;
    double squares = 0;
    for (int j = from; j < from + size; ++j)
        squares += (x[j] - mean) * (x[j] - mean);
    return squares;
}

double finish(Measure measure, double squares, int size)
{
    switch (measure) {
    case Measure::DevSq:
        return squares;
    case Measure::VarP:
        return squares / size;
    case Measure::Var:
        return squares / (size - 1);
    case Measure::StdP:
        return std::sqrt(squares / size);
    case Measure::Std:
        return std::sqrt(squares / (size - 1));
    }
    return 0;
}

// Bars before M take the value of bar M; with n <= M every bar is 0.
void fillHead(double *y, int n, int size)
{
    if (n <= size)
        std::fill_n(y, n, 0.0);
    else
        std::fill_n(y, size, y[size]);
}

// Bars size..n-1 of one measure; the measure is fixed at compile time so that the
// loop holds no switch, and the exact sums start each block of ExactEvery bars.
template <Measure measure> void squaresOver(const double *in, double *y, int n, int size)
{
    double mean = 0, m2 = 0;
    if (size <= DirectUpTo) {
        for (int i = size; i < n; ++i)
            y[i] = finish(measure, exactSquares(in, i - size + 1, size, mean), size);
        return;
    }
    for (int block = size; block < n; block += ExactEvery) {
        m2 = exactSquares(in, block - size + 1, size, mean);
        y[block] = finish(measure, m2, size);
        const int end = std::min(n, block + ExactEvery);
        for (int i = block + 1; i < end; ++i) {
            // Welford's update for a window that drops in[i-size] and takes in[i].
            const double out = in[i - size], delta = in[i] - out;
            const double next = mean + delta / size;
            m2 = std::max(0.0, m2 + delta * (in[i] - next + out - mean));
            mean = next;
            y[i] = finish(measure, m2, size);
        }
    }
}

template <Measure measure> bool squares(FuncCall &c)
{
    constexpr bool sample = measure == Measure::Var || measure == Measure::Std;
    WindowJob job;
    if (!beginWindow(c, job, sample ? 3 : 2))
        return false;
    const int size = job.window - 1;
    squaresOver<measure>(job.x, job.y, job.bars, size);
    fillHead(job.y, job.bars, size);
    return true;
}

// Bars i to i + 7 of AVEDEV into y[0..7]; sum slides on with them.
void eightDeviations(const double *in, double *y, int i, int size, double &sum)
{
    double m[8];
    for (int k = 0; k < 8; ++k) {
        sum += in[i + k] - in[i + k - size];
        m[k] = sum / size;
    }
    const double *w = in + i - size + 1;
    double d0 = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, d6 = 0, d7 = 0;
    for (int j = 0; j < size; ++j) {
        d0 += std::fabs(w[j] - m[0]);
        d1 += std::fabs(w[j + 1] - m[1]);
        d2 += std::fabs(w[j + 2] - m[2]);
        d3 += std::fabs(w[j + 3] - m[3]);
        d4 += std::fabs(w[j + 4] - m[4]);
        d5 += std::fabs(w[j + 5] - m[5]);
        d6 += std::fabs(w[j + 6] - m[6]);
        d7 += std::fabs(w[j + 7] - m[7]);
    }
    const double d[8] = {d0, d1, d2, d3, d4, d5, d6, d7};
    std::copy_n(d, 8, y);
}

} // namespace

bool devsqF(FuncCall &c)
{
    return squares<Measure::DevSq>(c);
}
bool varpF(FuncCall &c)
{
    return squares<Measure::VarP>(c);
}
bool varF(FuncCall &c)
{
    return squares<Measure::Var>(c);
}
bool stdpF(FuncCall &c)
{
    return squares<Measure::StdP>(c);
}
bool stdF(FuncCall &c)
{
    return squares<Measure::Std>(c);
}

// The absolute deviations depend on every value of the window against its mean,
// so each bar reads its window once; the mean itself slides. Each bar's sum runs in
// window order on a chain of additions; eight bars at a time keep eight such
// chains going side by side instead of waiting on one.
bool avedevF(FuncCall &c)
{
    WindowJob job;
    if (!beginWindow(c, job, 2))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars, size = job.window - 1;
    double sum = 0;
    for (int j = 0; j < std::min(size, n); ++j)
        sum += in[j];
    int i = size;
    for (; i + 8 <= n; i += 8)
        eightDeviations(in, y + i, i, size, sum);
    for (; i < n; ++i) {
        sum += in[i] - in[i - size];
        const double mean = sum / size;
        double deviation = 0;
        for (int j = i - size + 1; j <= i; ++j)
            deviation += std::fabs(in[j] - mean);
        y[i] = deviation;
    }
    fillHead(y, n, size);
    return true;
}

} // namespace FormulaFunctions
