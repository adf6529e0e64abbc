#pragma once

#include "formula/FormulaOperand.h"

#include <QString>
#include <QStringList>
#include <vector>

class GsState;
class Tbian;

// One call of a built-in function in the program, as its handler sees it: the
// result name, the function name and the argument texts, with each argument
// resolved on first use and kept for later runs.
class FuncCall final
{
public:
    FuncCall(GsState &state, const QString &resultName, const QString &functionName,
             const QStringList &args);

    const QString &resultName() const { return m_result; }
    const QString &functionName() const { return m_function; }
    // The text of argument k; empty beyond the last.
    QString argText(int k) const { return m_args.value(k); }
    const QStringList &args() const { return m_args; }
    // The engine's bar count for this run.
    int barCount() const;

    // Argument k as a series, or null.
    Tbian *series(int k);
    // Argument k as a constant (a series gives its value at bar 0).
    bool constant(int k, double &value);
    // As constant(), truncated toward zero.
    bool count(int k, int &value);
    // The engine's series of that name (looked up once).
    const Tbian *engineSeries(const QString &name);
    // Argument k as a series when it is one, else as a constant.
    bool value(int k, ValueArg &arg);

    // The result series with count set: where the handler writes bars 0 to
    // barCount()-1. A result that is also an argument is written through a scratch
    // buffer that finish() copies back.
    double *output(int count);
    void finish();
    // True between output() and finish() when the result is written through scratch.
    bool aliased() const { return m_aliased; }
    // The result series, once output() made it.
    const Tbian *target() const { return m_target; }
    // True when an argument resolved as a constant is a value of series.
    bool readsAsConstant(const Tbian *series) const;
    // Calls f with each series the call has read: arguments resolved as series or as
    // a series' first value, and the engine series looked up by name. False as soon
    // as f returns false, and when an argument is not resolved (inputs unknown).
    template <class F> bool visitInputs(F f) const
    {
        for (const Arg &a : m_resolved) {
            if (!a.seriesDone && !a.constantDone)
                return false;
            if (a.series && !f(a.series))
                return false;
            if (a.constantDone && a.constant.kind == ConstantSource::Kind::SeriesStart &&
                !f(a.constant.series))
                return false;
        }
        return !m_named || f(m_named);
    }
    // The result as the constant text name=text of the parameter table.
    void setConstant(QStringView text);
    void setConstant(QLatin1StringView text);
    void addOutputItem(const QString &item);
    void appendError(const QString &text);
    // Appends "<argument k>未定义!" and returns false.
    bool undefined(int k);

    // Room for Tbian::Capacity + 1 indices, and for Tbian::Capacity reals, shared
    // by all calls.
    int *indexScratch();
    double *valueScratch();
    const float *dynaInfo() const;
    const float *finance() const;
    // A text a handler works out on the first run and keeps (a drawing item, say).
    bool hasMemo() const { return m_memoReady; }
    const QString &memo() const { return m_memo; }
    void setMemo(const QString &text)
    {
        m_memo = text;
        m_memoReady = true;
    }

private:
    struct Arg
    {
        bool seriesDone = false;
        bool constantDone = false;
        Tbian *series = nullptr;
        ConstantSource constant;
    };
    Arg &arg(int k);

    GsState &m_state;
    QString m_result;
    QString m_function;
    QStringList m_args;
    std::vector<Arg> m_resolved;
    const Tbian *m_named = nullptr;
    bool m_namedDone = false;
    Tbian *m_target = nullptr;
    bool m_aliased = false;
    int m_parameter = -1;
    QString m_memo;
    bool m_memoReady = false;
};
