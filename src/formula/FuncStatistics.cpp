// Dispersion over a window of M = N - 1 bars: DEVSQ, VARP, VAR, STDP, STD and
// AVEDEV (a sum of absolute deviations, not a mean).
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"
#include "formula/PairedQuotients.h"
#include "formula/VectorState.h"

#include <algorithm>
#include <cmath>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define AVX_LOOPS 1
#include <immintrin.h>
#endif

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

// A window's sum of squared deviations as the measure: DEVSQ keeps it, the others
// divide by M (population) or M - 1 (sample), STDP and STD take the root. For one
// bar, or for two in one vector division and one vector root.
template <Measure measure> struct Finish
{
    static constexpr bool root = measure == Measure::StdP || measure == Measure::Std;
    static constexpr bool sample = measure == Measure::Var || measure == Measure::Std;
    double divisor;

    explicit Finish(int size) : divisor(sample ? size - 1 : size) {}
    double operator()(double squares) const
    {
        if constexpr (measure == Measure::DevSq)
            return squares;
        return root ? std::sqrt(squares / divisor) : squares / divisor;
    }
    DoublePair operator()(DoublePair squares) const
    {
        if constexpr (measure == Measure::DevSq)
            return squares;
        const DoublePair v = squares / DoublePair{divisor, divisor};
        if constexpr (root)
            return sqrtPair(v);
        return v;
    }
};

// Bars before M take the value of bar M; with n <= M every bar is 0.
void fillHead(double *y, int n, int size)
{
    if (n <= size)
        std::fill_n(y, n, 0.0);
    else
        std::fill_n(y, size, y[size]);
}

// The windows of M bars ending at four bars, side by side in two pairs of lanes:
// each lane sums its window in bar order, as one window alone would, while four
// windows' chains of additions are in flight.
struct FourWindows
{
    DoublePair mean[2], squares[2];

    // x[k] is the first bar of window k.
    FourWindows(const double *const (&x)[4], int size)
    {
        const DoublePair by = {double(size), double(size)};
        DoublePair s1 = {0, 0}, s2 = {0, 0};
        for (int j = 0; j < size; ++j) {
            s1 += DoublePair{x[0][j], x[1][j]};
            s2 += DoublePair{x[2][j], x[3][j]};
        }
        mean[0] = s1 / by;
        mean[1] = s2 / by;
        DoublePair q1 = {0, 0}, q2 = {0, 0};
        for (int j = 0; j < size; ++j) {
            const DoublePair d1 = DoublePair{x[0][j], x[1][j]} - mean[0];
            const DoublePair d2 = DoublePair{x[2][j], x[3][j]} - mean[1];
            q1 += d1 * d1;
            q2 += d2 * d2;
        }
        squares[0] = q1;
        squares[1] = q2;
    }
    double meanOf(int k) const { return mean[k / 2][k % 2]; }
    double squaresOf(int k) const { return squares[k / 2][k % 2]; }
};

// Bars size..n-1, each window summed on its own, four bars at a time; the last
// group repeats bar n-1 where it runs short.
template <Measure measure> void directSquares(const double *in, double *y, int n, int size)
{
    const Finish<measure> finish(size);
    int i = size;
    for (; i + 4 <= n; i += 4) {
        const double *x = in + i - size + 1;
        const FourWindows w({x, x + 1, x + 2, x + 3}, size);
        const DoublePair first = finish(w.squares[0]), second = finish(w.squares[1]);
        y[i] = first[0];
        y[i + 1] = first[1];
        y[i + 2] = second[0];
        y[i + 3] = second[1];
    }
    if (i >= n)
        return;
    const double *x = in + i - size + 1, *last = in + n - size;
    const FourWindows w({x, std::min(x + 1, last), std::min(x + 2, last), last}, size);
    for (int k = 0; i + k < n; ++k)
        y[i + k] = finish(w.squaresOf(k));
}

// Welford's update for a window that drops in[i-size] and takes in[i]: the squared
// deviations after bar i, given the mean's shift delta / M.
struct Welford
{
    const double *in;
    int size;
    double mean, m2;

    double step(int i, double shift)
    {
        const double out = in[i - size], delta = in[i] - out;
        const double next = mean + shift;
        m2 = std::max(0.0, m2 + delta * (in[i] - next + out - mean));
        mean = next;
        return m2;
    }
};

// Bars block..end-1 from the exact sums at block; two bars share the division of
// the mean's shifts and the finish.
template <Measure measure>
void slideBlock(const double *in, double *y, int block, int end, int size, double mean, double m2)
{
    const Finish<measure> finish(size);
    const DoublePair by = {double(size), double(size)};
    Welford w{in, size, mean, m2};
    y[block] = finish(m2);
    int i = block + 1;
    for (; i + 2 <= end; i += 2) {
        const DoublePair shifts =
            DoublePair{in[i] - in[i - size], in[i + 1] - in[i + 1 - size]} / by;
        const double first = w.step(i, shifts[0]);
        const DoublePair v = finish(DoublePair{first, w.step(i + 1, shifts[1])});
        y[i] = v[0];
        y[i + 1] = v[1];
    }
    if (i < end)
        y[i] = finish(w.step(i, (in[i] - in[i - size]) / size));
}

#ifdef AVX_LOOPS
// As slideBlock with four bars to one division of the shifts and one finish: the
// divider and the root, not the chain, bound the sliding windows.
template <Measure measure>
__attribute__((target("avx"))) void slideBlockAvx(const double *in, double *y, int block, int end,
                                                  int size, double mean, double m2)
{
    const Finish<measure> finish(size);
    const __m256d by = _mm256_set1_pd(size), divisor = _mm256_set1_pd(finish.divisor);
    Welford w{in, size, mean, m2};
    y[block] = finish(m2);
    int i = block + 1;
    for (; i + 4 <= end; i += 4) {
        alignas(32) double shifts[4];
        const __m256d deltas =
            _mm256_sub_pd(_mm256_loadu_pd(in + i), _mm256_loadu_pd(in + i - size));
        _mm256_store_pd(shifts, _mm256_div_pd(deltas, by));
        // The squares go into the vector from registers: a wide load of four narrow
        // stores would wait for them to reach the cache.
        const double a = w.step(i, shifts[0]);
        const double b = w.step(i + 1, shifts[1]);
        const double c = w.step(i + 2, shifts[2]);
        __m256d v = _mm256_setr_pd(a, b, c, w.step(i + 3, shifts[3]));
        if constexpr (measure != Measure::DevSq)
            v = _mm256_div_pd(v, divisor);
        if constexpr (Finish<measure>::root)
            v = _mm256_sqrt_pd(v);
        _mm256_storeu_pd(y + i, v);
    }
    for (; i < end; ++i)
        y[i] = finish(w.step(i, (in[i] - in[i - size]) / size));
}
#endif

// Blocks of ExactEvery bars, four blocks' exact starting sums taken side by side.
template <Measure measure> void slidingSquares(const double *in, double *y, int n, int size)
{
    for (int first = size; first < n; first += 4 * ExactEvery) {
        const double *x[4];
        for (int k = 0; k < 4; ++k)
            x[k] = in + std::min(first + k * ExactEvery, n - 1) - size + 1;
        const FourWindows w(x, size);
        for (int k = 0; k < 4; ++k) {
            const int block = first + k * ExactEvery;
            if (block >= n)
                break;
            const int end = std::min(n, block + ExactEvery);
#ifdef AVX_LOOPS
            if (processorHasAvx()) {
                slideBlockAvx<measure>(in, y, block, end, size, w.meanOf(k), w.squaresOf(k));
                continue;
            }
#endif
            slideBlock<measure>(in, y, block, end, size, w.meanOf(k), w.squaresOf(k));
        }
    }
}

template <Measure measure> void squaresOver(const double *in, double *y, int n, int size)
{
    if (size <= DirectUpTo)
        directSquares<measure>(in, y, n, size);
    else
        slidingSquares<measure>(in, y, n, size);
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
    storeQuotients(m, 0, 8, size, [&](int k) { return sum += in[i + k] - in[i + k - size]; });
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
