#include "formula/Tbian.h"

#include <algorithm>
#include <atomic>
#include <new>

namespace {

// Series of one size are allocated alike: without a stagger every series starts at
// the same place of a memory page, and the stretches of bars that the run computes
// side by side (LineBatch.h) compete for the same cache sets while their loads wait
// on stores to other series (4K aliasing). Each new series starts some cache lines
// further on, 29 starting places 192 bytes apart, all different within a page.
constexpr int StaggerPlaces = 29;
constexpr int StaggerStep = 24; // reals
std::atomic<unsigned> seriesMade{0};

} // namespace

Tbian::Tbian(const QString &name, int count)
    : m_name(name), m_values(static_cast<double *>(
                        std::calloc(Capacity + (StaggerPlaces - 1) * StaggerStep, sizeof(double))))
{
    if (!m_values)
        throw std::bad_alloc();
    m_data = m_values.get() + seriesMade++ % StaggerPlaces * StaggerStep;
    setCount(count);
}

void Tbian::Reset(const QString &name, int count)
{
    m_name = name;
    std::fill_n(data(), Capacity, 0.0);
    setCount(count);
    touch();
}

void Tbian::SetValues(const double *values, int count)
{
    setCount(count);
    std::copy_n(values, m_count, data());
    touch();
}

void Tbian::Assign(const Tbian &other)
{
    m_name = other.m_name;
    SetValues(other.data(), other.m_count);
}

int Tbian::IndexOfValue(double x) const
{
    int low = 0;
    int high = m_count - 1;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const double v = m_data[size_t(middle)];
        if (v == x)
            return middle;
        if (x <= v)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}
