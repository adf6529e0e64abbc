#pragma once

// Argument checks shared by the function families. Internal to the formula folder.

#include "formula/FormulaTexts.h"
#include "formula/FuncCall.h"
#include "formula/Tbian.h"

#include <limits>

namespace FormulaFunctions {

// X as a series and N as a count, the arguments of the window functions; a
// missing one appends "<argument>未定义!".
inline bool seriesAndCount(FuncCall &call, const Tbian *&x, int &n)
{
    x = call.series(0);
    if (!x)
        return call.undefined(0);
    if (!call.count(1, n))
        return call.undefined(1);
    return true;
}

// X as a series and A as a constant, not truncated (DMA, SUMBARS); a missing one
// appends "<argument>未定义!".
inline bool seriesAndConstant(FuncCall &call, const Tbian *&x, double &a)
{
    x = call.series(0);
    if (!x)
        return call.undefined(0);
    if (!call.constant(1, a))
        return call.undefined(1);
    return true;
}

// Refuses a window shorter than smallest with an error text.
inline bool atLeast(FuncCall &call, int n, int smallest)
{
    if (n >= smallest)
        return true;
    call.appendError(FormulaTexts::windowTooShort(call.functionName(), smallest));
    return false;
}

// A window function's work: X, its window N, where the result goes, the bar count.
struct WindowJob
{
    const double *x = nullptr;
    double *y = nullptr;
    int window = 0;
    int bars = 0;
};

// Reads X (a series) and N (a count), refuses N below smallest, and opens the result
// with X's count.
inline bool beginWindow(FuncCall &call, WindowJob &job,
                        int smallest = std::numeric_limits<int>::min())
{
    const Tbian *x = nullptr;
    if (!seriesAndCount(call, x, job.window) || !atLeast(call, job.window, smallest))
        return false;
    job.x = x->data();
    job.y = call.output(x->count());
    job.bars = call.barCount();
    return true;
}

} // namespace FormulaFunctions
