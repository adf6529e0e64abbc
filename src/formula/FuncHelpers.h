#pragma once

// Argument checks shared by the function families. Internal to the formula folder.

#include "formula/FormulaTexts.h"
#include "formula/FuncCall.h"
#include "formula/Tbian.h"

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

// Refuses a window shorter than smallest with an error text.
inline bool atLeast(FuncCall &call, int n, int smallest)
{
    if (n >= smallest)
        return true;
    call.appendError(FormulaTexts::windowTooShort(call.functionName(), smallest));
    return false;
}

} // namespace FormulaFunctions
