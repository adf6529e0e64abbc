// Functions of one and two values computed bar by bar, IF and BETWEEN.
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"
#include "formula/PairedQuotients.h"
#include "foundation/CheckedInt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace FormulaFunctions {

namespace {

constexpr double Degree = std::numbers::pi / 180.0;

// CROSS of two series two bars a step, the comparisons as masks: the scalar loop's
// "&&" becomes a jump per bar that costs more than the comparisons. Returns the
// first bar not done.
int crossSeries(const double *a, const double *b, double *y, int n)
{
    using Mask = long long __attribute__((vector_size(16)));
    const Mask one = Mask(DoublePair{1.0, 1.0});
    int i = 1;
    for (; i + 2 <= n; i += 2) {
        DoublePair a0, a1, b0, b1;
        std::memcpy(&a0, a + i - 1, sizeof a0);
        std::memcpy(&a1, a + i, sizeof a1);
        std::memcpy(&b0, b + i - 1, sizeof b0);
        std::memcpy(&b1, b + i, sizeof b1);
        const DoublePair v = DoublePair((a0 < b0) & (a1 > b1) & one);
        std::memcpy(y + i, &v, sizeof v);
    }
    return i;
}

// Y[i] = f(X[i]) over n bars; X a series or a constant.
template <class F> bool unary(FuncCall &call, F f)
{
    ValueArg x;
    if (!call.value(0, x))
        return false;
    const int n = call.barCount();
    double *y = call.output(n);
    if (x.series) {
        for (int i = 0; i < n; ++i)
            y[i] = f(x.series[i]);
    } else {
        std::fill_n(y, n, f(x.constant));
    }
    return true;
}

template <class F> bool binary(FuncCall &call, F f)
{
    ValueArg a, b;
    if (!call.value(0, a) || !call.value(1, b))
        return false;
    const int n = call.barCount();
    double *y = call.output(n);
    // One loop per kind of argument, so that the compiler can go a vector at a time.
    if (a.series && b.series) {
        for (int i = 0; i < n; ++i)
            y[i] = f(a.series[i], b.series[i]);
    } else if (a.series) {
        for (int i = 0; i < n; ++i)
            y[i] = f(a.series[i], b.constant);
    } else if (b.series) {
        for (int i = 0; i < n; ++i)
            y[i] = f(a.constant, b.series[i]);
    } else {
        std::fill_n(y, n, f(a.constant, b.constant));
    }
    return true;
}

// The bar-indexed functions read X as a series or a constant alike.
template <class F> bool scan(FuncCall &call, F f)
{
    ValueArg x;
    if (!call.value(0, x))
        return false;
    const int n = call.barCount();
    f(x, call.output(n), n);
    return true;
}

} // namespace

bool sinF(FuncCall &c)
{
    return unary(c, [](double x) { return std::sin(x * Degree); });
}
bool cosF(FuncCall &c)
{
    return unary(c, [](double x) { return std::cos(x * Degree); });
}
bool tanF(FuncCall &c)
{
    return unary(c, [](double x) { return std::tan(x * Degree); });
}
bool asinF(FuncCall &c)
{
    return unary(c, [](double x) { return std::asin(x * Degree); });
}
bool acosF(FuncCall &c)
{
    return unary(c, [](double x) { return std::acos(x * Degree); });
}
bool atanF(FuncCall &c)
{
    return unary(c, [](double x) { return std::atan(x * Degree); });
}
bool absF(FuncCall &c)
{
    return unary(c, [](double x) { return std::fabs(x); });
}
bool sqrtF(FuncCall &c)
{
    return unary(c, [](double x) { return std::sqrt(x); });
}
bool logF(FuncCall &c)
{
    return unary(c, [](double x) { return std::log10(x); });
}
// LN is the base-10 logarithm too; formulas written for it expect that.
bool lnF(FuncCall &c)
{
    return unary(c, [](double x) { return std::log10(x); });
}
bool expF(FuncCall &c)
{
    return unary(c, [](double x) { return std::exp(x); });
}
bool reverseF(FuncCall &c)
{
    return unary(c, [](double x) { return -x; });
}
bool ceilingF(FuncCall &c)
{
    return unary(c, [](double x) { return std::ceil(x); });
}
bool floorF(FuncCall &c)
{
    return unary(c, [](double x) { return std::floor(x); });
}
bool intpartF(FuncCall &c)
{
    return unary(c, [](double x) { return std::trunc(x); });
}
bool notF(FuncCall &c)
{
    return unary(c, [](double x) { return x == 0 ? 1.0 : 0.0; });
}
bool sgnF(FuncCall &c)
{
    return unary(c, [](double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); });
}

bool barscountF(FuncCall &c)
{
    return scan(c, [](const ValueArg &, double *y, int n) {
        for (int i = 0; i < n; ++i)
            y[i] = i + 1;
    });
}

// Distance to the latest earlier bar with X > 0; the current bar is not examined.
bool barslastF(FuncCall &c)
{
    return scan(c, [](const ValueArg &x, double *y, int n) {
        int last = -1;
        for (int i = 0; i < n; ++i) {
            y[i] = last >= 0 ? i - last : 0;
            if (x[i] > 0)
                last = i;
        }
    });
}

// Bar number (not distance) of the first earlier bar with X > 0.
bool barssinceF(FuncCall &c)
{
    return scan(c, [](const ValueArg &x, double *y, int n) {
        int first = -1;
        for (int i = 0; i < n; ++i) {
            y[i] = first >= 0 ? first : 0;
            if (first < 0 && x[i] > 0)
                first = i;
        }
    });
}

bool maxF(FuncCall &c)
{
    return binary(c, [](double a, double b) { return a > b ? a : b; });
}
bool minF(FuncCall &c)
{
    return binary(c, [](double a, double b) { return a > b ? b : a; });
}
bool powF(FuncCall &c)
{
    return binary(c, [](double a, double b) { return std::pow(a, b); });
}

// Integer remainder with the sign of A; a divisor of 0 gives 0, as "/" does.
bool modF(FuncCall &c)
{
    return binary(c, [](double a, double b) {
        const qint64 p = checkedInt<qint64>(a), q = checkedInt<qint64>(b);
        return (q == 0 || q == -1) ? 0.0 : double(p % q);
    });
}

bool crossF(FuncCall &c)
{
    ValueArg a, b;
    if (!c.value(0, a) || !c.value(1, b))
        return false;
    const int n = c.barCount();
    double *y = c.output(n);
    if (n > 0)
        y[0] = 0;
    int i = 1;
    if (a.series && b.series)
        i = crossSeries(a.series, b.series, y, n);
    for (; i < n; ++i)
        y[i] = (a[i - 1] < b[i - 1] && a[i] > b[i]) ? 1.0 : 0.0;
    return true;
}

bool ifF(FuncCall &c)
{
    const Tbian *x = c.series(0);
    ValueArg a, b;
    if (!x || !c.value(1, a) || !c.value(2, b))
        return false;
    const int n = c.barCount();
    const double *cond = x->data();
    double *y = c.output(n);
    for (int i = 0; i < n; ++i)
        y[i] = cond[i] != 0 ? a[i] : b[i];
    return true;
}

bool betweenF(FuncCall &c)
{
    double a = 0, b = 0, low = 0;
    if (!c.constant(0, a) || !c.constant(1, b) || !c.constant(2, low))
        return false;
    const int n = c.barCount();
    std::fill_n(c.output(n), n, ((b > a && a > low) || (b < a && a < low)) ? 1.0 : 0.0);
    return true;
}

} // namespace FormulaFunctions
