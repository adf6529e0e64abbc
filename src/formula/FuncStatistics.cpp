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

bool squares(FuncCall &c, Measure measure)
{
    const bool sample = measure == Measure::Var || measure == Measure::Std;
    WindowJob job;
    if (!beginWindow(c, job, sample ? 3 : 2))
        return false;
    const double *in = job.x;
    double *y = job.y;
    const int n = job.bars, size = job.window - 1;
    double mean = 0, m2 = 0;
    for (int i = size; i < n; ++i) {
        const int from = i - size + 1;
        if (size <= DirectUpTo || (i - size) % ExactEvery == 0) {
            m2 = exactSquares(in, from, size, mean);
        } else {
            // Welford's update for a window that drops in[from-1] and takes in[i].
            const double out = in[from - 1], delta = in[i] - out;
            const double next = mean + delta / size;
            m2 = std::max(0.0, m2 + delta * (in[i] - next + out - mean));
            mean = next;
        }
        y[i] = finish(measure, m2, size);
    }
    fillHead(y, n, size);
    return true;
}

} // namespace

bool devsqF(FuncCall &c)
{
    return squares(c, Measure::DevSq);
}
bool varpF(FuncCall &c)
{
    return squares(c, Measure::VarP);
}
bool varF(FuncCall &c)
{
    return squares(c, Measure::Var);
}
bool stdpF(FuncCall &c)
{
    return squares(c, Measure::StdP);
}
bool stdF(FuncCall &c)
{
    return squares(c, Measure::Std);
}

// The absolute deviations depend on every value of the window against its mean,
// so each bar reads its window once; the mean itself slides.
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
    for (int i = size; i < n; ++i) {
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
