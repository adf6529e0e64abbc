#include "formula/LineBatch.h"

#include "formula/RunLine.h"
#include "formula/Tbian.h"

#include <algorithm>

namespace {

bool contains(const std::vector<const Tbian *> &list, const Tbian *series)
{
    return series && std::find(list.begin(), list.end(), series) != list.end();
}

} // namespace

LineBatch::LineBatch()
{
    // Room for a program's worth of held lines: runs after the first allocate nothing.
    m_operators.reserve(32);
    m_reads.reserve(64);
    m_writes.reserve(64);
    m_operatorResults.reserve(32);
}

bool LineBatch::writes(const Tbian *series) const
{
    return contains(m_writes, series);
}

bool LineBatch::holds(const Tbian *series) const
{
    return contains(m_reads, series) || contains(m_writes, series);
}

bool LineBatch::canJoin(const FormulaFunctions::Recurrence &r, const Tbian *input) const
{
    return !contains(m_operatorResults, input) &&
           (m_recurrenceCount == 0 || m_recurrences[0].bars == r.bars);
}

void LineBatch::addRecurrence(const FormulaFunctions::Recurrence &r, const Tbian *input,
                              const Tbian *target)
{
    m_recurrences[m_recurrenceCount++] = r;
    m_reads.push_back(input);
    m_writes.push_back(target);
}

void LineBatch::addOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, const Tbian *left,
                            const Tbian *right, Tbian *target)
{
    m_operators.push_back({op, a, b, target});
    for (const Tbian *input : {left, right}) {
        if (input)
            m_reads.push_back(input);
    }
    m_writes.push_back(target);
    m_operatorResults.push_back(target);
}

void LineBatch::run(int bars)
{
    if (m_recurrenceCount > 0)
        FormulaFunctions::runRecurrences(m_recurrences, m_recurrenceCount);
    for (const Operator &o : m_operators) {
        o.target->setCount(bars);
        applyBinaryOperator(o.op, o.a, o.b, o.target->data(), bars);
    }
    m_recurrenceCount = 0;
    m_operators.clear();
    m_reads.clear();
    m_writes.clear();
    m_operatorResults.clear();
}
