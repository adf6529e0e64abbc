#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// One --param: a single value (NAME=V) or a sweep (NAME=FROM:TO:STEP).
struct ParameterRange
{
    QString name;
    double from = 0, to = 0, step = 0; // step 0: one value

    int count() const;
    double value(int index) const;
};

// "NAME=V" or "NAME=FROM:TO:STEP" (finite numbers, FROM <= TO, STEP > 0, at most
// MaxValues values); false with a one-line error.
bool ParseParameterRange(const QString &text, ParameterRange &range, QString &error);

// Every combination of the ranges' values, the last range varying fastest.
class ParameterGrid final
{
public:
    static constexpr qint64 MaxSets = 1000000;

    explicit ParameterGrid(std::vector<ParameterRange> ranges);
    const std::vector<ParameterRange> &ranges() const { return m_ranges; }
    qint64 count() const;
    void values(qint64 index, std::vector<double> &out) const;

private:
    std::vector<ParameterRange> m_ranges;
};

// A strategy's text with its parameters' INPUT lines ("NAME:=INPUT(min,max,
// default,current);") ready to take values. A name without an INPUT line is
// declared (at the top) when declare is set, else refused; a range outside an
// existing line's bounds is refused.
class StrategyText final
{
public:
    bool Prepare(const QString &text, const std::vector<ParameterRange> &ranges, bool declare,
                 QString &error);
    // The text with the current values set to values (one per range, in order).
    QString With(const std::vector<double> &values) const;
    // The same into text, whose room is kept: a sweep's sets allocate nothing here.
    void With(const std::vector<double> &values, QString &text) const;

private:
    void makePieces(const QStringList &lines, const std::vector<std::vector<int>> &lineOf);

    // A stretch of the text, after the value of range when range is not -1 (the
    // line's own current value when no value is given for it).
    struct Piece
    {
        QString text;
        int range = -1;
        QString current;
    };
    std::vector<Piece> m_pieces;
};
