#pragma once

// The built-in functions of the formula language, by family. Internal to the
// formula folder.

#include "formula/FuncCall.h"

class TFunclist;
class TGS;

// Registers the reserved words, then the 80 functions in their fixed order.
void registerFormulaFunctions(TFunclist &functions, TGS *engine);

namespace FormulaFunctions {

// Single-argument and two-argument arithmetic, IF, BETWEEN (FuncMath.cpp).
bool sinF(FuncCall &), cosF(FuncCall &), tanF(FuncCall &), asinF(FuncCall &), acosF(FuncCall &),
    atanF(FuncCall &), absF(FuncCall &), sqrtF(FuncCall &), logF(FuncCall &), lnF(FuncCall &),
    expF(FuncCall &), reverseF(FuncCall &), ceilingF(FuncCall &), floorF(FuncCall &),
    intpartF(FuncCall &), notF(FuncCall &), sgnF(FuncCall &), barscountF(FuncCall &),
    barslastF(FuncCall &), barssinceF(FuncCall &);
bool maxF(FuncCall &), minF(FuncCall &), powF(FuncCall &), modF(FuncCall &), crossF(FuncCall &),
    ifF(FuncCall &), betweenF(FuncCall &);

// Moving averages and regressions (FuncAverages.cpp); the smoothing recurrences EMA
// and SMA (FuncRecurrences.cpp).
bool maF(FuncCall &), emaF(FuncCall &), smaF(FuncCall &), dmaF(FuncCall &), wmaF(FuncCall &),
    xmaF(FuncCall &), sumF(FuncCall &), forecastF(FuncCall &), slopeF(FuncCall &);

// Windows over earlier bars (FuncWindows.cpp).
bool refF(FuncCall &), hhvF(FuncCall &), llvF(FuncCall &), hhvbarsF(FuncCall &),
    llvbarsF(FuncCall &), countF(FuncCall &), sumbarsF(FuncCall &), filterF(FuncCall &),
    backsetF(FuncCall &);

// Statistics (FuncStatistics.cpp).
bool stdF(FuncCall &), stdpF(FuncCall &), varF(FuncCall &), varpF(FuncCall &), devsqF(FuncCall &),
    avedevF(FuncCall &);

// Condition counters (FuncConditions.cpp).
bool existF(FuncCall &), everyF(FuncCall &), lastF(FuncCall &), ndayF(FuncCall &),
    upndayF(FuncCall &), downndayF(FuncCall &), barslastcountF(FuncCall &);

// Constants, RANGE and the unsupported ones (FuncConstants.cpp).
bool constF(FuncCall &), refdateF(FuncCall &), dynainfoF(FuncCall &), financeF(FuncCall &),
    rgbF(FuncCall &), inputF(FuncCall &), rangeF(FuncCall &), unsupportedF(FuncCall &);

// Drawing words (FuncDrawing.cpp).
bool drawingF(FuncCall &);

} // namespace FormulaFunctions
