#pragma once

#include "backtest/BacktestTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TGS;

// One formula engine fed with one bar set, compiling strategy texts and reading
// their signal lines: outputs named ENTERLONG, EXITLONG, ENTERSHORT and EXITSHORT
// (case ignored), a bar's signal set when the line's value there is set and not 0.
// An engine belongs to one thread; give each thread its own.
class SignalFormula final
{
public:
    // bars must hold no more than the engine's block of values.
    explicit SignalFormula(const BacktestBars &bars);
    // An engine of its own that reads the bars inputs was fed with in place: the
    // threads of a sweep share one copy of them. inputs must outlive it.
    static std::unique_ptr<SignalFormula> Reading(SignalFormula &inputs);
    ~SignalFormula();
    SignalFormula(const SignalFormula &) = delete;
    SignalFormula &operator=(const SignalFormula &) = delete;

    // Compiles and runs text, then fills signals (one SignalBit set per bar).
    // False with the engine's text on a compile or run error, or when the text
    // has none of the four lines.
    bool Run(const QString &text, std::vector<quint8> &signals, QString &error);

    // The most bars an engine takes in.
    static int MaxBars();

private:
    SignalFormula(std::unique_ptr<TGS> gs, int bars);

    std::unique_ptr<TGS> m_gs;
    int m_bars = 0;
};
