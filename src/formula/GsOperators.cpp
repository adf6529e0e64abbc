// The operators of the language, one per translated line, over whole series.
#include "foundation/CheckedInt.h"
#include "formula/FormulaSyntax.h"
#include "formula/RunLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

struct OperatorText
{
    const char16_t *text;
    BinaryOp op;
};

// The run's search order; "^" (power) sits before the "-" that is looked for last.
const OperatorText SearchOrder[] = {
    {u">=", BinaryOp::GreaterEqual}, {u"<=", BinaryOp::LessEqual}, {u"+", BinaryOp::Add},
    {u"*", BinaryOp::Multiply},      {u"/", BinaryOp::Divide},     {u"<", BinaryOp::Less},
    {u">", BinaryOp::Greater},       {u"=", BinaryOp::Equal},      {u"|", BinaryOp::Or},
    {u"&", BinaryOp::And},           {u"^", BinaryOp::Power},      {u"-", BinaryOp::Subtract},
};

template <class F> void apply(const ValueArg &a, const ValueArg &b, double *y, int n, F f)
{
    if (a.series && b.series) {
        const double *x = a.series, *z = b.series;
        for (int i = 0; i < n; ++i)
            y[i] = f(x[i], z[i]);
    } else if (a.series) {
        const double *x = a.series, c = b.constant;
        for (int i = 0; i < n; ++i)
            y[i] = f(x[i], c);
    } else if (b.series) {
        const double c = a.constant, *z = b.series;
        for (int i = 0; i < n; ++i)
            y[i] = f(c, z[i]);
    } else {
        const double v = f(a.constant, b.constant);
        for (int i = 0; i < n; ++i)
            y[i] = v;
    }
}

} // namespace

bool findBinaryOperator(QStringView expr, qsizetype &at, qsizetype &size, BinaryOp &op)
{
    for (const OperatorText &candidate : SearchOrder) {
        const QStringView text(candidate.text);
        for (qsizetype i = FormulaSyntax::findOutside(expr, text); i >= 0;
             i = FormulaSyntax::findOutside(expr, text, i + 1)) {
            if (FormulaSyntax::isNumberSign(expr, i))
                continue;
            // "<" and ">" are not the start of "<=" and ">=".
            if (text.size() == 1 && (text[0] == u'<' || text[0] == u'>') && i + 1 < expr.size() &&
                expr[i + 1] == u'=')
                continue;
            at = i;
            size = text.size();
            op = candidate.op;
            return true;
        }
    }
    return false;
}

void applyBinaryOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, double *y, int n)
{
    switch (op) {
    case BinaryOp::Add:
        return apply(a, b, y, n, [](double p, double q) { return p + q; });
    case BinaryOp::Subtract:
        return apply(a, b, y, n, [](double p, double q) { return p - q; });
    case BinaryOp::Multiply:
        return apply(a, b, y, n, [](double p, double q) { return p * q; });
    case BinaryOp::Divide:
        return apply(a, b, y, n, [](double p, double q) { return q == 0 ? 0.0 : p / q; });
    case BinaryOp::Greater:
        return apply(a, b, y, n, [](double p, double q) { return p > q ? 1.0 : 0.0; });
    case BinaryOp::GreaterEqual:
        return apply(a, b, y, n, [](double p, double q) { return p >= q ? 1.0 : 0.0; });
    case BinaryOp::Less:
        return apply(a, b, y, n, [](double p, double q) { return p < q ? 1.0 : 0.0; });
    case BinaryOp::LessEqual:
        return apply(a, b, y, n, [](double p, double q) { return p <= q ? 1.0 : 0.0; });
    case BinaryOp::Equal:
        return apply(a, b, y, n, [](double p, double q) { return p == q ? 1.0 : 0.0; });
    case BinaryOp::Or:
        return apply(a, b, y, n,
                     [](double p, double q) { return double(checkedInt<qint64>(p) | checkedInt<qint64>(q)); });
    case BinaryOp::And:
        return apply(a, b, y, n,
                     [](double p, double q) { return double(checkedInt<qint64>(p) & checkedInt<qint64>(q)); });
    case BinaryOp::Power:
        return apply(a, b, y, n, [](double p, double q) { return std::pow(p, q); });
    }
}
