#include "TightLoops.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace TightLoops {

namespace {

constexpr double HighFloor = -1000000.0; // HHV's search starts here
constexpr double LowCeiling = 1000000.0; // LLV's search starts here
constexpr int ResumEvery = 256;          // STD's running sums are summed exactly again

// EMA's warm-up: weight 2/(k+1) with k growing to N.
inline double emaWarm(double x, double y, int i, int window)
{
    const int k = std::min(i, window);
    return (2 * x + (k - 1) * y) / (k + 1);
}

// The extreme of the last N + 1 bars (van Herk / Gil-Werman): blocks of N + 1 bars,
// the extreme to each block's end swept backward into toEnd, then forward from each
// block's start; a window is the tail of one block and the head of the next. Pick is
// std::max or std::min; the result is held at the search's start bound.
template <class Pick>
void blockExtreme(const double *x, double *y, int n, int window, double bound, Pick pick)
{
    static std::vector<double> buffer;
    buffer.resize(size_t(n));
    double *toEnd = buffer.data();
    const int len = std::min(window, n) + 1;
    for (int start = 0; start < n; start += len) {
        const int end = std::min(start + len, n) - 1;
        double h = toEnd[end] = x[end];
        for (int j = end - 1; j >= start; --j)
            toEnd[j] = h = pick(h, x[j]);
    }
    double g = x[0];
    for (int i = 0; i < std::min(len, n); ++i)
        y[i] = pick(g = pick(g, x[i]), bound);
    for (int start = len; start < n; start += len) {
        const int end = std::min(start + len, n);
        g = x[start];
        for (int i = start; i < end; ++i) {
            g = pick(g, x[i]);
            y[i] = pick(pick(g, toEnd[i - len + 1]), bound);
        }
    }
}

struct Higher
{
    double operator()(double a, double b) const { return std::max(a, b); }
};

struct Lower
{
    double operator()(double a, double b) const { return std::min(a, b); }
};

// Sums of x - ref and (x - ref)² over a window, ref being a recent value so that the
// squares stay small and the difference s2 - s1²/M loses little.
struct ShiftedSums
{
    double ref = 0, s1 = 0, s2 = 0;

    void resum(const double *x, int from, int to)
    {
        ref = x[to - 1];
        s1 = s2 = 0;
        for (int j = from; j < to; ++j) {
            const double d = x[j] - ref;
            s1 += d;
            s2 += d * d;
        }
    }
    void slide(double in, double out)
    {
        const double a = in - ref, b = out - ref;
        s1 += a - b;
        s2 += a * a - b * b;
    }
    double squares(double invSize) const { return std::max(0.0, s2 - s1 * s1 * invSize); }
};

// Smoothing y = a·x + b·y from bar 1 on, after y[0] = x[0]/N (SMA with weight 1).
inline void smooth(double x, double &y, double a, double b)
{
    y = a * x + b * y;
}

} // namespace

void ma(const double *x, double *y, int n, int window)
{
    const int head = std::min(n, window);
    const double inv = 1.0 / window;
    double s = 0;
    for (int i = 0; i < head; ++i) {
        s += x[i];
        y[i] = s / (i + 1);
    }
    for (int i = head; i < n; ++i) {
        s += x[i] - x[i - window];
        y[i] = s * inv;
    }
}

void sum(const double *x, double *y, int n, int window)
{
    const int head = std::min(n, window);
    double s = 0;
    for (int i = 0; i < head; ++i)
        y[i] = s += x[i];
    for (int i = head; i < n; ++i)
        y[i] = s += x[i] - x[i - window];
}

void ema(const double *x, double *y, int n, int window)
{
    if (n == 0)
        return;
    const int head = std::min(n, window);
    double v = y[0] = x[0];
    for (int i = 1; i < head; ++i)
        y[i] = v = emaWarm(x[i], v, i, window);
    const double a = 2.0 / (window + 1), b = (window - 1.0) / (window + 1);
    for (int i = head; i < n; ++i) {
        smooth(x[i], v, a, b);
        y[i] = v;
    }
}

void sma(const double *x, double *y, int n, int window)
{
    if (n == 0)
        return;
    const double a = 1.0 / window, b = (window - 1.0) / window;
    double v = y[0] = x[0] * a;
    for (int i = 1; i < n; ++i) {
        smooth(x[i], v, a, b);
        y[i] = v;
    }
}

void hhv(const double *x, double *y, int n, int window)
{
    blockExtreme(x, y, n, window, HighFloor, Higher());
}

void llv(const double *x, double *y, int n, int window)
{
    blockExtreme(x, y, n, window, LowCeiling, Lower());
}

void wma(const double *x, double *y, int n, int window)
{
    const int head = std::min(n, window);
    double weighted = 0, s = 0;
    for (int i = 0; i < head; ++i) {
        weighted += (i + 1) * x[i];
        s += x[i];
        y[i] = weighted / ((i + 1.0) * (i + 2) / 2);
    }
    const double inv = 2.0 / (double(window) * (window + 1));
    for (int i = head; i < n; ++i) {
        weighted += window * x[i] - s;
        s += x[i] - x[i - window];
        y[i] = weighted * inv;
    }
}

// Window of M = N - 1 bars ending at i >= M, divided by M - 1; bars before M copy M.
void stdev(const double *x, double *y, int n, int window)
{
    const int m = window - 1;
    if (n <= m) {
        std::fill_n(y, n, 0.0);
        return;
    }
    const double invM = 1.0 / m, invM1 = 1.0 / (m - 1);
    ShiftedSums sums;
    for (int block = m; block < n; block += ResumEvery) {
        sums.resum(x, block - m + 1, block + 1);
        y[block] = std::sqrt(sums.squares(invM) * invM1);
        const int end = std::min(n, block + ResumEvery);
        for (int i = block + 1; i < end; ++i) {
            sums.slide(x[i], x[i - m]);
            y[i] = std::sqrt(sums.squares(invM) * invM1);
        }
    }
    std::fill_n(y, m, y[m]);
}

// The sum of absolute deviations from the window's mean; four partial sums keep the
// adder busy instead of waiting on one chain.
void avedev(const double *x, double *y, int n, int window)
{
    const int m = window - 1;
    if (n <= m) {
        std::fill_n(y, n, 0.0);
        return;
    }
    const double inv = 1.0 / m;
    double s = 0;
    for (int j = 0; j < m; ++j)
        s += x[j];
    for (int i = m; i < n; ++i) {
        s += x[i] - x[i - m];
        const double mean = s * inv;
        const double *w = x + i - m + 1;
        double d0 = 0, d1 = 0, d2 = 0, d3 = 0;
        int j = 0;
        for (; j + 4 <= m; j += 4) {
            d0 += std::fabs(w[j] - mean);
            d1 += std::fabs(w[j + 1] - mean);
            d2 += std::fabs(w[j + 2] - mean);
            d3 += std::fabs(w[j + 3] - mean);
        }
        for (; j < m; ++j)
            d0 += std::fabs(w[j] - mean);
        y[i] = (d0 + d1) + (d2 + d3);
    }
    std::fill_n(y, m, y[m]);
}

// DIF = EMA(C,12) - EMA(C,26), DEA = EMA(DIF,9), MACD = (DIF - DEA)·2.
void macd(const Bars &bars, const MacdOut &out)
{
    const double *c = bars.close;
    const int n = bars.n;
    if (n == 0)
        return;
    double fast = c[0], slow = c[0], dea = 0;
    const int head = std::min(n, 26);
    for (int i = 0; i < head; ++i) {
        if (i > 0) {
            fast = emaWarm(c[i], fast, i, 12);
            slow = emaWarm(c[i], slow, i, 26);
        }
        const double dif = fast - slow;
        dea = i == 0 ? dif : emaWarm(dif, dea, i, 9);
        out.dif[i] = dif;
        out.dea[i] = dea;
        out.macd[i] = (dif - dea) * 2;
    }
    const double af = 2.0 / 13, bf = 11.0 / 13, as = 2.0 / 27, bs = 25.0 / 27, ad = 2.0 / 10,
                 bd = 8.0 / 10;
    for (int i = head; i < n; ++i) {
        smooth(c[i], fast, af, bf);
        smooth(c[i], slow, as, bs);
        const double dif = fast - slow;
        smooth(dif, dea, ad, bd);
        out.dif[i] = dif;
        out.dea[i] = dea;
        out.macd[i] = (dif - dea) * 2;
    }
}

// RSV over the highest high and lowest low of 9 bars, K = SMA(RSV,3,1), D = SMA(K,3,1),
// J = 3K - 2D.
void kdj(const Bars &bars, const KdjOut &out)
{
    const int n = bars.n;
    // The extremes are block sweeps of their own; K and D take over their result.
    static std::vector<double> highs, lows;
    highs.resize(size_t(n));
    lows.resize(size_t(n));
    hhv(bars.high, highs.data(), n, 8);
    llv(bars.low, lows.data(), n, 8);
    constexpr double a = 1.0 / 3, b = 2.0 / 3;
    double k = 0, d = 0;
    for (int i = 0; i < n; ++i) {
        const double hi = highs[size_t(i)], lo = lows[size_t(i)];
        const double range = hi - lo;
        const double rsv = range == 0 ? 0.0 : (bars.close[i] - lo) / range * 100;
        if (i == 0) {
            k = rsv * a;
            d = k * a;
        } else {
            smooth(rsv, k, a, b);
            smooth(k, d, a, b);
        }
        out.k[i] = k;
        out.d[i] = d;
        out.j[i] = 3 * k - 2 * d;
    }
}

// RSI_N = SMA(MAX(C - LC, 0), N, 1) / SMA(ABS(C - LC), N, 1) · 100 for N = 6, 12, 24.
void rsi(const Bars &bars, const RsiOut &out)
{
    const double *c = bars.close;
    const int n = bars.n;
    const int periods[3] = {6, 12, 24};
    double *results[3] = {out.rsi1, out.rsi2, out.rsi3};
    double a[3], b[3], up[3] = {}, all[3] = {};
    for (int p = 0; p < 3; ++p) {
        a[p] = 1.0 / periods[p];
        b[p] = (periods[p] - 1.0) / periods[p];
    }
    // Bar 0 has no change: every sum starts at 0, and so does every RSI.
    for (int p = 0; p < 3 && n > 0; ++p)
        results[p][0] = 0;
    for (int i = 1; i < n; ++i) {
        const double change = c[i] - c[i - 1];
        const double gain = change > 0 ? change : 0.0, move = std::fabs(change);
        for (int p = 0; p < 3; ++p) {
            smooth(gain, up[p], a[p], b[p]);
            smooth(move, all[p], a[p], b[p]);
            results[p][i] = all[p] == 0 ? 0.0 : up[p] / all[p] * 100;
        }
    }
}

// BOLL = MA(C,20); UB, LB = BOLL ± 2·STD(C,21), whose window is the same 20 bars.
void boll(const Bars &bars, const BollOut &out)
{
    const double *c = bars.close;
    const int n = bars.n, m = 20;
    const double inv = 1.0 / m, invM1 = 1.0 / (m - 1);
    double s = 0;
    for (int i = 0; i < std::min(n, m); ++i) {
        s += c[i];
        out.boll[i] = s / (i + 1);
    }
    if (n <= m) {
        std::copy_n(out.boll, n, out.ub);
        std::copy_n(out.boll, n, out.lb);
        return;
    }
    ShiftedSums sums;
    for (int block = m; block < n; block += ResumEvery) {
        sums.resum(c, block - m + 1, block + 1);
        const int end = std::min(n, block + ResumEvery);
        for (int i = block; i < end; ++i) {
            if (i > block)
                sums.slide(c[i], c[i - m]);
            s += c[i] - c[i - m];
            const double mean = s * inv, width = 2 * std::sqrt(sums.squares(inv) * invM1);
            out.boll[i] = mean;
            out.ub[i] = mean + width;
            out.lb[i] = mean - width;
        }
    }
    const double width = out.ub[m] - out.boll[m];
    for (int i = 0; i < m; ++i) {
        out.ub[i] = out.boll[i] + width;
        out.lb[i] = out.boll[i] - width;
    }
}

} // namespace TightLoops
