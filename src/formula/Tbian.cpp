#include "formula/Tbian.h"

#include <algorithm>
#include <new>

Tbian::Tbian(const QString &name, int count)
    : m_name(name), m_values(static_cast<double *>(std::calloc(Capacity, sizeof(double))))
{
    if (!m_values)
        throw std::bad_alloc();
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
        const double v = m_values[size_t(middle)];
        if (v == x)
            return middle;
        if (x <= v)
            high = middle - 1;
        else
            low = middle + 1;
    }
    return -1;
}
