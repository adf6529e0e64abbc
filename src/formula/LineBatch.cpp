#include "formula/LineBatch.h"

#include "formula/RunLine.h"
#include "formula/Tbian.h"

#include <algorithm>
#include <bit>

using FormulaFunctions::Stretch;

namespace {

constexpr int MaxStretch = 1024;
// Temporaries kept stretch by stretch in a batch; the others are written out.
constexpr int MaxRooms = 8;

// Bars of one stretch: long enough that the series stream through the caches at
// their pace, short enough that a deeper level, a stretch behind, overlaps the
// others for most of the bars.
int stretchBars(int bars)
{
    return std::clamp((bars / 8 + 63) / 64 * 64, 256, MaxStretch);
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
    m_rooms.resize(size_t(MaxRooms) * MaxStretch);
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
                            const Tbian *right, Tbian *target, int readers)
{
    const int level = std::max(levelAfter(left, false), levelAfter(right, false));
    m_operators.push_back({op, a, b, target, level, readers});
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

void LineBatch::placeTemporaries(std::vector<const Tbian *> &stale)
{
    int rooms = 0;
    for (size_t i = 0; i < m_operators.size() && rooms < MaxRooms; ++i) {
        Operator &o = m_operators[i];
        if (o.readers == 0)
            continue;
        const double *values = o.target->data();
        int readers = 0;
        for (size_t j = i + 1; j < m_operators.size(); ++j) {
            const Operator &r = m_operators[j];
            if (r.level == o.level)
                readers += (r.a.series == values) + (r.b.series == values);
        }
        if (readers != o.readers)
            continue;
        const Operator *same = sameTemporary(o, i);
        o.repeat = same != nullptr;
        o.slot = same ? same->slot : rooms++;
        stale.push_back(o.target);
        for (size_t j = i + 1; j < m_operators.size(); ++j) {
            Operator &r = m_operators[j];
            if (r.a.series == values)
                r.aSlot = o.slot;
            if (r.b.series == values)
                r.bSlot = o.slot;
        }
    }
}

namespace {

bool sameValue(const ValueArg &a, const ValueArg &b)
{
    return a.series == b.series &&
           (a.series || std::bit_cast<quint64>(a.constant) == std::bit_cast<quint64>(b.constant));
}

} // namespace

// An earlier temporary of the same level that computes the same: its room serves.
// Neither operand can have changed in between, as no held line writes what
// another reads.
const LineBatch::Operator *LineBatch::sameTemporary(const Operator &o, size_t index) const
{
    for (size_t k = 0; k < index; ++k) {
        const Operator &p = m_operators[k];
        if (p.slot >= 0 && p.level == o.level && p.op == o.op && sameValue(p.a, o.a) &&
            sameValue(p.b, o.b))
            return &p;
    }
    return nullptr;
}

ValueArg LineBatch::operandAt(const ValueArg &v, int slot, int bar)
{
    if (slot < 0)
        return from(v, bar);
    return {m_rooms.data() + size_t(slot) * MaxStretch, 0};
}

void LineBatch::run(int bars, std::vector<const Tbian *> &stale)
{
    for (const Operator &o : m_operators)
        o.target->setCount(bars);
    placeTemporaries(stale);
    const int size = stretchBars(bars);
    const int stretches = (bars + size - 1) / size;
    for (int step = 0; step < stretches + m_levels - 1; ++step) {
        runRecurrences(step, stretches, bars, size);
        for (const Operator &o : m_operators) {
            const int stretch = step - o.level;
            if (o.repeat || stretch < 0 || stretch >= stretches)
                continue;
            const int first = stretch * size;
            double *y = o.slot < 0 ? o.target->data() + first
                                   : m_rooms.data() + size_t(o.slot) * MaxStretch;
            applyBinaryOperator(o.op, operandAt(o.a, o.aSlot, first),
                                operandAt(o.b, o.bSlot, first), y, std::min(size, bars - first));
        }
    }
    m_recurrences.clear();
    m_operators.clear();
    m_reads.clear();
    m_writes.clear();
    m_levels = 0;
}
