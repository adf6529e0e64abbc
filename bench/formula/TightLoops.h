#pragma once

// The fastest straightforward C++ for each definition the formula engine computes,
// as a performance engineer would write it without an engine: one multiply-add a
// bar for the EMA and SMA recurrences, running sums for MA, SUM and WMA, block sweeps
// (van Herk / Gil-Werman) for HHV and LLV, shifted running sums of x and x² re-summed exactly now and
// then for STD, and one fused loop for each library formula. They stand for the same
// definitions (windows, warm-up bars, start values) and agree with the engine within
// rounding; the benchmark checks that before it measures.
namespace TightLoops {

// Single functions: y[0..n) from x[0..n) with window N (SMA with weight 1).
void ma(const double *x, double *y, int n, int window);
void sum(const double *x, double *y, int n, int window);
void ema(const double *x, double *y, int n, int window);
void sma(const double *x, double *y, int n, int window);
void hhv(const double *x, double *y, int n, int window);
void llv(const double *x, double *y, int n, int window);
void wma(const double *x, double *y, int n, int window);
void stdev(const double *x, double *y, int n, int window);
void avedev(const double *x, double *y, int n, int window);

// The library formulas at their default parameters, each in one pass over the bars.
struct Bars
{
    const double *high, *low, *close;
    int n;
};
struct MacdOut
{
    double *dif, *dea, *macd;
};
struct KdjOut
{
    double *k, *d, *j;
};
struct RsiOut
{
    double *rsi1, *rsi2, *rsi3;
};
struct BollOut
{
    double *boll, *ub, *lb;
};
void macd(const Bars &bars, const MacdOut &out); // SHORT 12, LONG 26, MID 9
void kdj(const Bars &bars, const KdjOut &out);   // N 9, M1 3, M2 3
void rsi(const Bars &bars, const RsiOut &out);   // N1 6, N2 12, N3 24
void boll(const Bars &bars, const BollOut &out); // M 20

} // namespace TightLoops
