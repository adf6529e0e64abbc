#pragma once

// Lines whose computing the run holds back so that recurrences share one pass
// (Recurrences.h): RSI's six SMAs, say, lie between operator lines that read them,
// and MACD's DEA smooths an operator line over two EMAs. A held line is computed
// when a later line needs what it writes, when a later line would write what it
// reads or writes, and at the end of the run.
//
// The held lines run stretch by stretch, 256 to 1,024 bars that stay in the caches:
// the recurrences of a stretch side by side, then the operator lines in their
// order. A recurrence over a held operator line's result is a level deeper and
// runs one stretch behind, so that the recurrences of every level still share
// their pass. Every bar is computed as the line alone computes it. Internal to the
// formula folder.

#include "formula/FormulaOperand.h"
#include "formula/Recurrences.h"

#include <vector>

class Tbian;
enum class BinaryOp : quint8;

class LineBatch final
{
public:
    LineBatch();

    bool empty() const { return m_recurrences.empty() && m_operators.empty(); }
    // A held line computes series.
    bool writes(const Tbian *series) const;
    // A held line reads or computes series.
    bool holds(const Tbian *series) const;
    // f is true for a series a held line computes.
    template <class F> bool writesAny(F f) const
    {
        for (const Written &w : m_writes) {
            if (f(w.series))
                return true;
        }
        return false;
    }
    // The line's target must not be one a held line reads or computes.
    void addRecurrence(const FormulaFunctions::Recurrence &r, const Tbian *input,
                       const Tbian *target);
    void addOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, const Tbian *left,
                     const Tbian *right, Tbian *target);

    // Computes the held lines over bars (every held recurrence's count) and forgets
    // them.
    void run(int bars);

private:
    struct HeldRecurrence
    {
        FormulaFunctions::Recurrence r;
        int level;
        double previous;
    };
    struct Operator
    {
        BinaryOp op;
        ValueArg a, b;
        Tbian *target;
        int level;
    };
    struct Written
    {
        const Tbian *series;
        int level;
        bool byOperator;
    };
    // The level of a line that reads input: that of the held line computing it, one
    // deeper for a recurrence over an operator line.
    int levelAfter(const Tbian *input, bool recurrence) const;
    void noteLevel(int level);
    // The recurrences' part of pass step, side by side where their stretches have
    // the same length.
    void runRecurrences(int step, int stretches, int bars, int stretchBars);

    std::vector<HeldRecurrence> m_recurrences;
    std::vector<Operator> m_operators;
    std::vector<const Tbian *> m_reads;
    std::vector<Written> m_writes;
    int m_levels = 0;
};
