#pragma once

#include "formula/TFunclist.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class GsState;
class Tbian;
struct XXLine;

// The formula engine of one chart pane: input series fed by the chart, a compiled
// program and what its last run left (variables, drawing items, parameters).
//
// CompileText translates the program into single-operation lines (the translated
// program, which editors show and snapshots keep) and runs it. The first run
// resolves every line once (names, handlers, operands); later runs only compute,
// so a run after a new quote costs the arithmetic and nothing else.
class TGS final
{
public:
    static constexpr double Missing = -10000000.0;
    // Data input refuses a block of more values than this...
    static constexpr int MaxBlock = 19998;
    // ...and a single value once a series holds this many.
    static constexpr int MaxPutValues = 19999;

    // With a parent the engine reads the parent's input series and information
    // blocks; the parent must outlive it.
    explicit TGS(TGS *parent = nullptr);
    ~TGS();
    TGS(const TGS &) = delete;
    TGS &operator=(const TGS &) = delete;

    // Data input. Neither runs the program.
    Tbian *AddSeriesData(const QString &name, const double *values, int count);
    Tbian *PutBarValue(const QString &name, bool newBar, double value);
    // The count of the first input series: the number of bars.
    int BarCount() const;

    // Names, ignoring case. FindSeries looks in the input, then the working series;
    // GetSeries adds the aliases h, l, o, c, v, the close in place of a missing
    // high, low or open, and the series derived from date and time.
    Tbian *FindSeries(const QString &name) const;
    Tbian *GetSeries(const QString &name);
    bool GetConstant(const QString &name, double &value);
    // The series GetSeries finds, with count set, or a new working series. Assigning
    // to a data name makes a working series that hides the shared input one.
    Tbian *MakeVariable(const QString &name, int count);

    // Translates and, on success, runs. A failed translation keeps the previous
    // program and results.
    bool CompileText(const QString &text);
    bool CompileFile(const QString &fileName);
    // The text of a formula file: UTF-8, or code page 936 when it is no UTF-8.
    static bool ReadFormulaFile(const QString &fileName, QString &text);
    // Translation alone, for the editors' test compile; sets ErrorText().
    bool Translate(const QString &text, QStringList &program);
    // Executes the program: the number of lines, or the index of the line at which
    // the run stopped; -1 without program or bars.
    int Run();
    void ResetProgram();
    void ClearAll();

    QString GetSourceText() const;
    const TFunclist &GetFunctionTable() const;
    bool SaveSnapshot(const QString &fileName) const;
    bool LoadSnapshot(const QString &fileName);
    QString ErrorText() const;
    // The translated program, then a table of every input and working series by bar.
    QString DumpText() const;
    // DumpText written to fileName in code page 936; false when it cannot be written.
    bool DumpData(const QString &fileName) const;

    // What the last compile and run left.
    const QStringList &TranslatedProgram() const;
    const QStringList &OutputItems() const;
    QStringList ParameterLines() const;
    bool ParameterValue(const QString &name, QString &value) const;
    // Line at which the last run stopped, -1 when it ran to the end.
    int StopLine() const;
    std::vector<const Tbian *> InputSeries() const;
    std::vector<const Tbian *> WorkingSeries() const;

    // Set by the program (TECHNAME, TECHTITLE, DRAWK) or by the chart.
    QString IndicatorName() const;
    QString IndicatorTitle() const;
    QString FormulaFileName() const;
    int DrawK() const; // -1 not given, 0 false, 1 true
    QString SymbolName() const;
    QString SymbolCode() const;
    QString PeriodCaption() const;
    void SetSymbol(const QString &name, const QString &code);
    void SetPeriodCaption(const QString &caption);
    quint8 AdjustMode() const; // 0 none, 1 backward, 2 forward
    void SetAdjustMode(quint8 mode);
    double PrevClose() const;
    void SetPrevClose(double value);
    // Dynamic information and financial blocks of 65 values (1 to 64 used) and the
    // market-index block of 8; not owned, null when absent.
    void SetInfoBlocks(const float *dynaInfo, const float *finance, const float *marketIndex);

    // The chart objects placed on this pane, in drawing order.
    std::vector<XXLine> &ChartLines();
    const std::vector<XXLine> &ChartLines() const;
    void ClearChartLines();

    // Messages the engine shows the user; the core only logs them by default.
    void SetMessageSink(FormulaMessageSink sink);

private:
    std::unique_ptr<GsState> d;
};
