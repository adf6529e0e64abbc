#pragma once

#include <QString>
#include <cstdlib>
#include <memory>

// A named series of up to Capacity reals. Bar 0 is the oldest; only values 0 to
// count()-1 are meaningful, the rest stay zero until written.
class Tbian final
{
public:
    static constexpr int Capacity = 20000;

    Tbian(const QString &name, int count);
    // Starts over as a new series: name and count set, every value zero.
    void Reset(const QString &name, int count);

    const QString &name() const { return m_name; }
    int count() const { return m_count; }
    void setCount(int count) { m_count = qBound(0, count, Capacity); }

    double *data() { return m_data; }
    const double *data() const { return m_data; }
    double &operator[](int index) { return m_data[size_t(index)]; }
    double operator[](int index) const { return m_data[size_t(index)]; }

    // count := count; values 0 to count-1 copied from values.
    void SetValues(const double *values, int count);
    // Name, count and meaningful values copied from other.
    void Assign(const Tbian &other);
    // Binary search over the ascending values 0 to count-1; -1 when x is absent.
    int IndexOfValue(double x) const;

    // Grows whenever data input changes the values; derived series compare it.
    quint64 version() const { return m_version; }
    void touch() { ++m_version; }

private:
    struct Free
    {
        void operator()(double *p) const { std::free(p); }
    };
    QString m_name;
    int m_count = 0;
    quint64 m_version = 0;
    // Zeroed by calloc: untouched pages cost no memory.
    std::unique_ptr<double[], Free> m_values;
    double *m_data = nullptr; // bar 0, a few cache lines into m_values (Tbian.cpp)
};
