// The drawing words record their call as a drawing item for the pane painter.
#include "formula/FormulaFunctions.h"

namespace FormulaFunctions {

// "word=arg1,arg2,...", built once and recorded by every run.
bool drawingF(FuncCall &c)
{
    if (!c.memoReady) {
        c.memo() = c.functionName().toLower() + u'=' + c.args().join(u',');
        c.memoReady = true;
    }
    c.addOutputItem(c.memo());
    return true;
}

} // namespace FormulaFunctions
