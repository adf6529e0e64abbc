#pragma once

// The formula engine's state, shared by the engine, the run form and the function
// handlers. Internal to the formula folder.

#include "formula/FormulaOperand.h"
#include "formula/LineBatch.h"
#include "formula/ParameterTable.h"
#include "formula/TFunclist.h"
#include "formula/XXLine.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Tbian;
struct RunLine;

// A translated line taken apart: target name, expression and style, lower case.
struct LineText
{
    int index = 0;
    QString name, expr, style;
};

// A list of series with a name index. layout grows when series come or go, which
// tells resolved programs that their series pointers are no longer valid. Cleared
// series are kept for reuse: a new program then writes into memory that is
// already mapped instead of faulting in fresh pages on every compile.
struct SeriesTable
{
    std::vector<std::unique_ptr<Tbian>> list;
    std::vector<std::unique_ptr<Tbian>> spare;
    QHash<QString, Tbian *> byName;
    quint64 layout = 0;

    Tbian *find(const QString &lowerName) const { return byName.value(lowerName, nullptr); }
    Tbian *add(const QString &lowerName, int count);
    bool owns(const Tbian *series) const;
    void clear();
};

// A series computed from the date or time series, rebuilt when its base changes.
struct DerivedSeries
{
    enum class Kind
    {
        DateToDay,
        Year,
        Month,
        Day,
        Week,
        Hour,
        Minute,
        FromOpen,
    };
    Tbian *series = nullptr;
    const Tbian *base = nullptr;
    Kind kind = Kind::Year;
    quint64 baseVersion = 0;
    int baseCount = -1;
};

class GsState final
{
public:
    explicit GsState(GsState *parent);
    ~GsState();

    // Names (GsNames.cpp).
    Tbian *findSeries(const QString &lowerName) const;
    Tbian *getSeries(const QString &name);
    ConstantSource constantSource(const QString &name);
    bool constantValue(const ConstantSource &source, double &value) const;
    Tbian *makeVariable(const QString &name, int count);
    int barCount() const;
    void refreshDerived();

    // Program and run (GsRun.cpp).
    bool compile(const QStringList &lines);
    int run();
    void resetProgram();
    // Frees the working series and the resolved form; the program stays.
    void resetWorking();
    // A batched run leaves temporaries that only its operator lines read unwritten
    // (LineBatch.h). Before such a series is shown, the program runs again with
    // every series written: over unchanged bars, the values the last run computed.
    void writeStale(const Tbian *series);
    void writeAllStale();

    void message(const QString &text) const;
    double *scratch();
    // A handler's own room for Capacity reals, apart from scratch(), which an
    // aliased result may be using.
    double *valueScratch();
    int *indexScratch();

    TFunclist functions;
    SeriesTable ownInputs;
    SeriesTable *inputs = &ownInputs;
    bool sharesParent = false;
    SeriesTable working;
    QSet<QString> shadows; // working series that hide input series of that name
    std::vector<DerivedSeries> derived;

    QStringList output;
    ParameterTable parameters;
    QStringList source;
    QStringList program;
    std::vector<std::unique_ptr<RunLine>> resolved; // per program line, made on first run
    quint64 resolvedLayout = 0;
    bool resolvedValid = false;

    const float *dynaInfo = nullptr;
    const float *finance = nullptr;
    const float *marketIndex = nullptr;

    QString indicatorName, indicatorTitle, formulaFile, symbolName, symbolCode, periodCaption;
    int drawK = -1;
    quint8 adjustMode = 0;
    double prevClose = -10000000.0;
    QString error;
    FormulaMessageSink sink;
    std::vector<XXLine> chartLines;

    int bars = 0;        // bar count of the running run
    int stopLine = -1;   // where the last run stopped
    int colourIndex = 0; // next default line colour

private:
    Tbian *derivedSeries(const QString &name);
    std::unique_ptr<RunLine> prepare(int index);
    void setDrawingItem(RunLine &line, const QString &what, const QString &style);
    void nameLine(LineText &t);
    void prepareCall(RunLine &line, LineText &t, qsizetype open, qsizetype close);
    void prepareOperator(RunLine &line, LineText &t, qsizetype at, qsizetype size);
    void preparePlain(RunLine &line, const LineText &t);
    void record(const RunLine &line);
    bool execute(RunLine &line, int index);
    // Holding lines back for a batch (LineBatch.h).
    enum class Hold
    {
        Held,    // recorded and in the batch (or computed)
        NotHeld, // nothing done: execute it
        Failed,  // recorded, and its call failed
    };
    Hold hold(RunLine &line);
    Hold holdRecurrence(RunLine &line);
    Hold holdOperator(RunLine &line);
    bool touchesBatch(const RunLine &line) const;
    void runBatch();
    void countTemporaryReaders();

    LineBatch batch;
    std::vector<const Tbian *> m_stale; // series the last run left unwritten
    bool m_writeEverySeries = false;
    std::vector<double> m_scratch;
    std::vector<double> m_valueScratch;
    std::vector<int> m_indexScratch;
};
