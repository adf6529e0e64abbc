#pragma once

#include <QtGlobal>

class Tbian;

// Where a constant comes from, fixed when a line first runs; its value is read
// again by every run.
struct ConstantSource
{
    enum class Kind : quint8
    {
        None,
        Number,      // a literal
        SeriesStart, // a series' value at bar 0
        Parameter,   // a slot of the parameter table
        Block,       // an element of an information block, divided by number
    };
    Kind kind = Kind::None;
    double number = 0;
    const Tbian *series = nullptr;
    int parameter = -1;
    const float *element = nullptr;

    bool valid() const { return kind != Kind::None; }
};

// A value that is a series or one constant for every bar.
struct ValueArg
{
    const double *series = nullptr;
    double constant = 0;

    double operator[](int i) const { return series ? series[i] : constant; }
};
