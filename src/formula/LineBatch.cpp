#include "formula/LineBatch.h"

#include "formula/RunLine.h"
#include "formula/Tbian.h"

#include <algorithm>

using FormulaFunctions::Stretch;

namespace {

// Bars of one stretch: long enough that the series stream through the caches at
// their pace, short enough that a deeper level, a stretch behind, overlaps the
// others for most of the bars.
int stretchBars(int bars)
{
    return std::clamp((bars / 8 + 63) / 64 * 64, 256, 1024);
}

ValueArg from(const ValueArg &v, int bar)
{
    ValueArg out = v;
    if (out.series)
        out.series += bar;
    return out;
}

} // namespace

LineBatch::LineBatch()
{
    // Room for a program's worth of held lines: runs after the first allocate nothing.
    m_recurrences.reserve(16);
    m_operators.reserve(32);
    m_reads.reserve(64);
    m_writes.reserve(64);
}

bool LineBatch::writes(const Tbian *series) const
{
    return series && std::any_of(m_writes.begin(), m_writes.end(),
                                 [&](const Written &w) { return w.series == series; });
}

bool LineBatch::holds(const Tbian *series) const
{
    return writes(series) ||
           (series && std::find(m_reads.begin(), m_reads.end(), series) != m_reads.end());
}

int LineBatch::levelAfter(const Tbian *input, bool recurrence) const
{
    for (const Written &w : m_writes) {
        if (input && w.series == input)
            return w.level + (recurrence && w.byOperator ? 1 : 0);
    }
    return 0;
}

void LineBatch::noteLevel(int level)
{
    m_levels = std::max(m_levels, level + 1);
}

void LineBatch::addRecurrence(const FormulaFunctions::Recurrence &r, const Tbian *input,
                              const Tbian *target)
{
    const int level = levelAfter(input, true);
    m_recurrences.push_back({r, level, 0});
    m_reads.push_back(input);
    m_writes.push_back({target, level, false});
    noteLevel(level);
}

void LineBatch::addOperator(BinaryOp op, const ValueArg &a, const ValueArg &b, const Tbian *left,
                            const Tbian *right, Tbian *target)
{
    const int level = std::max(levelAfter(left, false), levelAfter(right, false));
    m_operators.push_back({op, a, b, target, level});
    for (const Tbian *input : {left, right}) {
        if (input)
            m_reads.push_back(input);
    }
    m_writes.push_back({target, level, true});
    noteLevel(level);
}

void LineBatch::runRecurrences(int step, int stretches, int bars, int stretchBars)
{
    Stretch group[FormulaFunctions::MaxSideBySide];
    HeldRecurrence *members[FormulaFunctions::MaxSideBySide];
    int count = 0;
    const auto flush = [&] {
        FormulaFunctions::runStretches(group, count);
        for (int k = 0; k < count; ++k)
            members[k]->previous = group[k].previous;
        count = 0;
    };
    for (HeldRecurrence &h : m_recurrences) {
        const int stretch = step - h.level;
        if (stretch < 0 || stretch >= stretches)
            continue;
        const int first = stretch * stretchBars;
        const int length = std::min(stretchBars, bars - first);
        if (count == FormulaFunctions::MaxSideBySide || (count > 0 && group[0].length != length))
            flush();
        group[count] = {&h.r, first, length, h.previous};
        members[count++] = &h;
    }
    if (count > 0)
        flush();
}

void LineBatch::run(int bars)
{
    for (const Operator &o : m_operators)
        o.target->setCount(bars);
    const int size = stretchBars(bars);
    const int stretches = (bars + size - 1) / size;
    for (int step = 0; step < stretches + m_levels - 1; ++step) {
        runRecurrences(step, stretches, bars, size);
        for (const Operator &o : m_operators) {
            const int stretch = step - o.level;
            if (stretch < 0 || stretch >= stretches)
                continue;
            const int first = stretch * size;
            applyBinaryOperator(o.op, from(o.a, first), from(o.b, first), o.target->data() + first,
                                std::min(size, bars - first));
        }
    }
    m_recurrences.clear();
    m_operators.clear();
    m_reads.clear();
    m_writes.clear();
    m_levels = 0;
}
