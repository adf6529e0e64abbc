#pragma once

// Lines whose computing the run holds back so that smoothing recurrences share one
// pass (Recurrences.h): RSI's six SMAs, say, lie between operator lines that read
// them. A held line is computed when a later line needs what it writes, when a
// later line would write what it reads or writes, and at the end of the run; the
// recurrences go first, in their order, then the operator lines in theirs, which
// is the order of their dependencies. Internal to the formula folder.

#include "formula/FormulaOperand.h"
#include "formula/Recurrences.h"

#include <vector>

class Tbian;
enum class BinaryOp : quint8;

class LineBatch final
{
public:
    LineBatch();

    bool empty() const { return m_recurrenceCount == 0 && m_operators.empty(); }
    // A held line computes series.
    bool writes(const Tbian *series) const;
    // A held line reads or computes series.
    bool holds(const Tbian *series) const;
    // f is true for a series a held line computes.
    template <class F> bool writesAny(F f) const
    {
        for (const Tbian *series : m_writes) {
            if (f(series))
                return true;
        }
        return false;
    }
    // A recurrence over input can join: it reads no held operator line's result
    // and has the held recurrences' bar count.
    bool canJoin(const FormulaFunctions::Recurrence &r, const Tbian *input) const;

    void addRecurrence(const FormulaFunctions::Recurrence &r, const Tbian *input,
                       const Tbian *target);
    void addOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, const Tbian *left,
                     const Tbian *right, Tbian *target);
    bool full() const { return m_recurrenceCount == FormulaFunctions::MaxRecurrences; }

    // Computes the held lines over bars and forgets them.
    void run(int bars);

private:
    struct Operator
    {
        BinaryOp op;
        ValueArg a, b;
        Tbian *target;
    };
    FormulaFunctions::Recurrence m_recurrences[FormulaFunctions::MaxRecurrences];
    int m_recurrenceCount = 0;
    std::vector<Operator> m_operators;
    std::vector<const Tbian *> m_reads, m_writes, m_operatorResults;
};
