#pragma once

// A running sum divided by a constant each bar: the divider, not the sum's chain of
// additions, sets the pace when every quotient waits for its own division. Two
// bars' quotients in one vector division let it keep up; each quotient is still the
// one correctly rounded division of the same sum, so the values do not change.
// Internal to the formula folder.

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <cmath>
#endif

namespace FormulaFunctions {

using DoublePair = double __attribute__((vector_size(16)));

// y[i] = next() / divisor for i = from..n-1, next() called once a bar in bar order.
template <class Next>
inline void storeQuotients(double *y, int from, int n, double divisor, Next next)
{
    const DoublePair by = {divisor, divisor};
    int i = from;
    for (; i + 2 <= n; i += 2) {
        const double first = next(i);
        const double second = next(i + 1);
        const DoublePair q = DoublePair{first, second} / by;
        y[i] = q[0];
        y[i + 1] = q[1];
    }
    if (i < n)
        y[i] = next(i) / divisor;
}

// Both square roots in one instruction where the processor has one.
inline DoublePair sqrtPair(DoublePair v)
{
#if defined(__SSE2__)
    return DoublePair(_mm_sqrt_pd(__m128d(v)));
#else
    return DoublePair{std::sqrt(v[0]), std::sqrt(v[1])};
#endif
}

} // namespace FormulaFunctions
