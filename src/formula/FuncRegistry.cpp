// The function table of every engine: reserved words, then the 80 functions in
// their fixed order.
#include "formula/FormulaFunctions.h"
#include "formula/TFunclist.h"

using namespace Qt::StringLiterals;
using namespace FormulaFunctions;

namespace {

// Names that may be used but never called.
const char16_t *const ReservedWords[] = {
    u"drawk",
    u"techname",
    u"techtitle",
    u"IndexA",
    u"IndexADV",
    u"IndexDEC",
    u"IndexC",
    u"IndexH",
    u"IndexL",
    u"IndexO",
    u"IndexV",
    u"capital",
    u"totalcapital",
    u"advance",
    u"decline",
    u"h",
    u"l",
    u"o",
    u"c",
    u"v",
    u"high",
    u"low",
    u"open",
    u"close",
    u"vol",
    u"amount",
    u"year",
    u"month",
    u"day",
    u"week",
    u"hour",
    u"minute",
    u"fromopen",
};

struct Function
{
    const char16_t *name;
    TFuncHandler handler;
};

const Function Functions[] = {
    {u"BARSLASTCOUNT", barslastcountF},
    {u"RGB", rgbF},
    {u"EXIST", existF},
    {u"DOWNNDAY", downndayF},
    {u"UPNDAY", upndayF},
    {u"NDAY", ndayF},
    {u"EVERY", everyF},
    {u"CONST", constF},
    {u"REFDATE", refdateF},
    {u"FINANCE", financeF},
    {u"DYNAINFO", dynainfoF},
    {u"EMA", emaF},
    {u"WMA", wmaF},
    {u"XMA", xmaF},
    {u"EXPMA", emaF},
    {u"HHV", hhvF},
    {u"LLV", llvF},
    {u"MA", maF},
    {u"SMA", smaF},
    {u"DMA", dmaF},
    {u"REF", refF},
    {u"IF", ifF},
    {u"VAR", varF},
    {u"VARP", varpF},
    {u"STD", stdF},
    {u"STDP", stdpF},
    {u"DEVSQ", devsqF},
    {u"AVEDEV", avedevF},
    {u"MAX", maxF},
    {u"MIN", minF},
    {u"SUM", sumF},
    {u"POW", powF},
    {u"MOD", modF},
    {u"CROSS", crossF},
    {u"SIN", sinF},
    {u"ABS", absF},
    {u"COS", cosF},
    {u"SQRT", sqrtF},
    {u"LOG", logF},
    {u"TAN", tanF},
    {u"EXP", expF},
    {u"REVERSE", reverseF},
    {u"ACOS", acosF},
    {u"SGN", sgnF},
    {u"LN", lnF},
    {u"NOT", notF},
    {u"ATAN", atanF},
    {u"ASIN", asinF},
    {u"PLOYLINE", drawingF},
    {u"STICKLINE", drawingF},
    {u"DRAWKLINE", drawingF},
    {u"DRAWICON", drawingF},
    {u"DRAWTEXT", drawingF},
    {u"PARTLINE", drawingF},
    {u"COLORSTICK", drawingF},
    {u"VOLSTICK", drawingF},
    {u"TWR", drawingF},
    {u"BTX", drawingF},
    {u"BACKSET", backsetF},
    {u"BARSCOUNT", barscountF},
    {u"BARSLAST", barslastF},
    {u"BARSSINCE", barssinceF},
    {u"COUNT", countF},
    {u"HHVBARS", hhvbarsF},
    {u"LLVBARS", llvbarsF},
    {u"FILTER", filterF},
    {u"SUMBARS", sumbarsF},
    {u"RANGE", rangeF},
    {u"CEILING", ceilingF},
    {u"FLOOR", floorF},
    {u"INTPART", intpartF},
    {u"BETWEEN", betweenF},
    {u"LAST", lastF},
    {u"INPUT", inputF},
    {u"FORECAST", forecastF},
    {u"SLOPE", slopeF},
    {u"WINNER", unsupportedF},
    {u"COST", unsupportedF},
    {u"PEAK", unsupportedF},
    {u"TROUGH", unsupportedF},
};

static_assert(std::size(ReservedWords) + std::size(Functions) == 113);

} // namespace

void registerFormulaFunctions(TFunclist &functions, TGS *engine)
{
    for (const char16_t *word : ReservedWords)
        functions.RegisterFunction(QString::fromUtf16(word), QString(), nullptr, engine);
    for (const Function &f : Functions)
        functions.RegisterFunction(QString::fromUtf16(f.name), QString(), f.handler, engine);
}
