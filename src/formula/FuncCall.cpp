#include "formula/FuncCall.h"

#include "formula/FormulaTexts.h"
#include "formula/GsState.h"
#include "formula/Tbian.h"
#include "foundation/CheckedInt.h"

#include <algorithm>
#include <cmath>
#include <limits>

FuncCall::FuncCall(GsState &state, const QString &resultName, const QString &functionName,
                   const QStringList &args)
    : m_state(state), m_result(resultName), m_function(functionName), m_args(args),
      m_resolved(size_t(args.size()) + 1)
{
}

int FuncCall::barCount() const
{
    return m_state.bars;
}

FuncCall::Arg &FuncCall::arg(int k)
{
    // The spare last entry stands for every argument beyond the given ones.
    return m_resolved[size_t(qBound(0, k, int(m_args.size())))];
}

Tbian *FuncCall::series(int k)
{
    Arg &a = arg(k);
    if (!a.seriesDone) {
        a.series = k < m_args.size() ? m_state.getSeries(m_args.at(k)) : nullptr;
        a.seriesDone = true;
    }
    return a.series;
}

bool FuncCall::constant(int k, double &value)
{
    Arg &a = arg(k);
    if (!a.constantDone) {
        if (k < m_args.size())
            a.constant = m_state.constantSource(m_args.at(k));
        a.constantDone = true;
    }
    return m_state.constantValue(a.constant, value);
}

bool FuncCall::count(int k, int &value)
{
    double v = 0;
    if (!constant(k, v) || std::isnan(v))
        return false;
    // An infinite count means "all of them", so it clamps rather than falls back.
    constexpr double limit = std::numeric_limits<int>::max();
    value = checkedInt<int>(std::clamp(v, -limit, limit));
    return true;
}

const Tbian *FuncCall::engineSeries(const QString &name)
{
    if (!m_namedDone) {
        m_named = m_state.getSeries(name);
        m_namedDone = true;
    }
    return m_named;
}

bool FuncCall::value(int k, ValueArg &out)
{
    if (const Tbian *s = series(k)) {
        out.series = s->data();
        return true;
    }
    out.series = nullptr;
    return constant(k, out.constant);
}

double *FuncCall::output(int count)
{
    if (!m_target)
        m_target = m_state.makeVariable(m_result, count);
    else
        m_target->setCount(count);
    const int n = m_state.bars;
    if (m_target->count() > n)
        std::fill(m_target->data() + n, m_target->data() + m_target->count(), 0.0);
    m_aliased = std::any_of(m_resolved.begin(), m_resolved.end(),
                            [&](const Arg &a) { return a.series == m_target; });
    return m_aliased ? m_state.scratch() : m_target->data();
}

bool FuncCall::readsAsConstant(const Tbian *series) const
{
    return std::any_of(m_resolved.begin(), m_resolved.end(), [&](const Arg &a) {
        return a.constantDone && a.constant.kind == ConstantSource::Kind::SeriesStart &&
               a.constant.series == series;
    });
}

bool FuncCall::mayRead(const Tbian *series) const
{
    for (size_t k = 0; k < m_resolved.size(); ++k) {
        const Arg &a = m_resolved[k];
        if (!a.seriesDone && !a.constantDone) {
            if (k < size_t(m_args.size()) &&
                m_args.at(qsizetype(k)).trimmed().compare(series->name(), Qt::CaseInsensitive) == 0)
                return true;
            continue;
        }
        if (a.series == series ||
            (a.constantDone && a.constant.kind == ConstantSource::Kind::SeriesStart &&
             a.constant.series == series))
            return true;
    }
    return m_named == series;
}

void FuncCall::finish()
{
    if (m_aliased)
        std::copy_n(m_state.scratch(), m_state.bars, m_target->data());
    m_aliased = false;
}

void FuncCall::setConstant(QStringView text)
{
    if (m_parameter < 0)
        m_parameter = m_state.parameters.ensure(m_result.toLower());
    m_state.parameters.set(m_parameter, text);
}

void FuncCall::setConstant(QLatin1StringView text)
{
    if (m_parameter < 0)
        m_parameter = m_state.parameters.ensure(m_result.toLower());
    m_state.parameters.set(m_parameter, text);
}

void FuncCall::addOutputItem(const QString &item)
{
    m_state.output.append(item);
}

void FuncCall::appendError(const QString &text)
{
    m_state.error += text;
}

bool FuncCall::undefined(int k)
{
    appendError(FormulaTexts::undefinedName(argText(k)));
    return false;
}

int *FuncCall::indexScratch()
{
    return m_state.indexScratch();
}

double *FuncCall::valueScratch()
{
    return m_state.valueScratch();
}

const float *FuncCall::dynaInfo() const
{
    return m_state.dynaInfo;
}

const float *FuncCall::finance() const
{
    return m_state.finance;
}
