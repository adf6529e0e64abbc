// Functions whose result is a constant of the parameter table, RANGE, and the
// names the engine does not compute.
#include "foundation/CheckedInt.h"
#include "formula/FormulaFunctions.h"
#include "formula/FuncHelpers.h"

#include <QLatin1StringView>
#include <cmath>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace FormulaFunctions {

namespace {

// Writes the constant without allocating: runs repeat it on every quote.
void setFormatted(FuncCall &c, const char *format, double value)
{
    char text[64];
    const int size = std::snprintf(text, sizeof text, format, value);
    c.setConstant(QLatin1StringView(text, qBound(0, size, int(sizeof text) - 1)));
}

bool blockValue(FuncCall &c, const float *block)
{
    int index = 0;
    if (!block || !c.count(0, index) || index < 1 || index > 64)
        return false;
    setFormatted(c, "%7.3f", double(block[index]));
    return true;
}

} // namespace

// X at the last bar.
bool constF(FuncCall &c)
{
    const Tbian *x = c.series(0);
    if (!x)
        return c.undefined(0);
    setFormatted(c, "%.3f", (*x)[std::max(0, c.barCount() - 1)]);
    return true;
}

// X at the first bar dated D + 19000000 (D is yyyymmdd - 19000000).
bool refdateF(FuncCall &c)
{
    const Tbian *dates = c.engineSeries(u"date"_s);
    if (!dates) {
        c.appendError(FormulaTexts::refDateWithoutDate());
        return false;
    }
    const Tbian *x = c.series(0);
    double day = 0;
    if (!x)
        return c.undefined(0);
    if (!c.constant(1, day))
        return c.undefined(1);
    const double wanted = std::trunc(day) + 19000000;
    const int n = std::min(c.barCount(), dates->count());
    for (int i = 0; i < n; ++i) {
        if ((*dates)[i] == wanted) {
            setFormatted(c, "%.3f", (*x)[i]);
            break;
        }
    }
    return true;
}

bool dynainfoF(FuncCall &c)
{
    return blockValue(c, c.dynaInfo());
}

bool financeF(FuncCall &c)
{
    return blockValue(c, c.finance());
}

// "COLOR" and blue, green, red in hexadecimal: the colour names' own form.
bool rgbF(FuncCall &c)
{
    double channel[3] = {};
    for (int k = 0; k < 3; ++k) {
        if (!c.constant(k, channel[k]))
            return c.undefined(k);
    }
    char text[40];
    const auto part = [&](int k) { return unsigned(checkedInt<qint32>(channel[k])); };
    const int size =
        std::snprintf(text, sizeof text, "COLOR%.02X%.02X%.02X", part(2), part(1), part(0));
    c.setConstant(QLatin1StringView(text, qBound(0, size, int(sizeof text) - 1)));
    return true;
}

// The fourth argument, the current value; all four must be whole numbers.
bool inputF(FuncCall &c)
{
    if (!c.hasMemo()) {
        for (int k = 0; k < 4; ++k) {
            bool ok = false;
            c.argText(k).toInt(&ok);
            if (!ok) {
                c.appendError(FormulaTexts::inputNotInteger(c.argText(k)));
                return false;
            }
        }
        c.setMemo(c.argText(3));
    }
    c.setConstant(QStringView(c.memo()));
    return true;
}

bool rangeF(FuncCall &)
{
    return true;
}

bool unsupportedF(FuncCall &c)
{
    c.appendError(FormulaTexts::functionNotSupported(c.functionName()));
    return false;
}

} // namespace FormulaFunctions
