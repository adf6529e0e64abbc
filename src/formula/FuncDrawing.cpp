// The drawing words record their call as a drawing item for the pane painter.
#include "formula/FormulaFunctions.h"

namespace FormulaFunctions {

// "word=arg1,arg2,...", built once and recorded by every run.
bool drawingF(FuncCall &c)
{
    if (!c.hasMemo())
        c.setMemo(c.functionName().toLower() + u'=' + c.args().join(u','));
    c.addOutputItem(c.memo());
    return true;
}

} // namespace FormulaFunctions
