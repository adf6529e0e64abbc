// The operators of the language, one per translated line, over whole series.
#include "formula/FormulaSyntax.h"
#include "formula/PairedQuotients.h"
#include "formula/RunLine.h"
#include "formula/VectorState.h"
#include "foundation/CheckedInt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A vector of bars from v at bar i: a series' values, or the constant in each lane.
template <class Vector> void loadAt(Vector &out, const ValueArg &v, int i)
{
    if (v.series) {
        std::memcpy(&out, v.series + i, sizeof out);
    } else {
        for (size_t k = 0; k < sizeof out / sizeof(double); ++k)
            out[k] = v.constant;
    }
}

// "/": the quotient, 0 where the divisor is 0. The compiler keeps the division in
// a branch of a loop of single bars; a vector division at a time keeps up.
template <class Vector> void divideIn(const ValueArg &a, const ValueArg &b, double *y, int n)
{
    constexpr int width = sizeof(Vector) / sizeof(double);
    const Vector zero = {};
    int i = 0;
    for (; i + width <= n; i += width) {
        Vector p, q;
        loadAt(p, a, i);
        loadAt(q, b, i);
        const Vector quotient = q == zero ? zero : p / q;
        std::memcpy(y + i, &quotient, sizeof quotient);
    }
    for (; i < n; ++i)
        y[i] = b[i] == 0 ? 0.0 : a[i] / b[i];
}

#if defined(__x86_64__) && defined(__GNUC__)
#define AVX_LOOPS
using DoubleQuad = double __attribute__((vector_size(32)));

// Four quotients a division where the processor has AVX.
__attribute__((target("avx"), flatten)) void divideAvx(const ValueArg &a, const ValueArg &b,
                                                       double *y, int n)
{
    divideIn<DoubleQuad>(a, b, y, n);
}
#endif

void divide(const ValueArg &a, const ValueArg &b, double *y, int n)
{
#ifdef AVX_LOOPS
    if (processorHasAvx())
        return divideAvx(a, b, y, n);
#endif
    divideIn<FormulaFunctions::DoublePair>(a, b, y, n);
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
        return divide(a, b, y, n);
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
        return apply(a, b, y, n, [](double p, double q) {
            return double(checkedInt<qint64>(p) | checkedInt<qint64>(q));
        });
    case BinaryOp::And:
        return apply(a, b, y, n, [](double p, double q) {
            return double(checkedInt<qint64>(p) & checkedInt<qint64>(q));
        });
    case BinaryOp::Power:
        return apply(a, b, y, n, [](double p, double q) { return std::pow(p, q); });
    }
}
