#include "formula/gongsi.h"

#include "formula/FormulaCompiler.h"
#include "formula/FormulaFunctions.h"
#include "formula/FormulaTexts.h"
#include "formula/GsState.h"
#include "formula/Tbian.h"
#include "foundation/TextCodec.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QStringList splitLines(const QString &text)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Formula files come from Windows in code page 936 or from elsewhere in UTF-8.
QString decodeFormulaFile(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    return utf8.hasError() ? fromCp936(bytes) : text;
}

std::vector<const Tbian *> seriesOf(const SeriesTable &table)
{
    std::vector<const Tbian *> out;
    for (const auto &series : table.list)
        out.push_back(series.get());
    return out;
}

} // namespace

TGS::TGS(TGS *parent) : d(std::make_unique<GsState>(parent ? parent->d.get() : nullptr))
{
    registerFormulaFunctions(d->functions, this);
}

TGS::~TGS() = default;

Tbian *TGS::AddSeriesData(const QString &name, const double *values, int count)
{
    const QString lower = name.toLower();
    Tbian *series = d->inputs->find(lower);
    if (!series)
        series = d->working.find(lower);
    // Never past the capacity: a block that would overflow is refused whole.
    if (count < 0 || count > Tbian::Capacity ||
        (series && (count > MaxBlock || series->count() + count > Tbian::Capacity))) {
        d->error = FormulaTexts::dataOverflow();
        return series;
    }
    if (!series) {
        series = d->inputs->add(lower, count);
        std::copy_n(values, count, series->data());
        series->touch();
        return series;
    }
    std::copy_n(values, count, series->data() + series->count());
    series->setCount(series->count() + count);
    series->touch();
    return series;
}

Tbian *TGS::PutBarValue(const QString &name, bool newBar, double value)
{
    const QString lower = name.toLower();
    Tbian *series = d->inputs->find(lower);
    if (!series)
        series = d->working.find(lower);
    if (!series)
        series = d->inputs->add(lower, 0);
    if (series->count() >= MaxPutValues) {
        d->error = FormulaTexts::dataOverflow();
        return series;
    }
    if (newBar || series->count() == 0)
        series->setCount(series->count() + 1);
    (*series)[series->count() - 1] = value;
    series->touch();
    return series;
}

int TGS::BarCount() const
{
    return d->barCount();
}

Tbian *TGS::FindSeries(const QString &name) const
{
    const QString lower = name.toLower();
    d->writeStale(d->findSeries(lower));
    return d->findSeries(lower);
}

Tbian *TGS::GetSeries(const QString &name)
{
    d->writeStale(d->getSeries(name));
    return d->getSeries(name);
}

bool TGS::GetConstant(const QString &name, double &value)
{
    const ConstantSource source = d->constantSource(name);
    if (source.kind == ConstantSource::Kind::SeriesStart)
        d->writeStale(source.series);
    return d->constantValue(source, value);
}

Tbian *TGS::MakeVariable(const QString &name, int count)
{
    return d->makeVariable(name, count);
}

bool TGS::CompileText(const QString &text)
{
    if (text.isEmpty()) {
        d->error = FormulaTexts::emptyProgram();
        d->message(d->error);
        return false;
    }
    d->formulaFile.clear();
    return d->compile(splitLines(text));
}

bool TGS::ReadFormulaFile(const QString &fileName, QString &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = decodeFormulaFile(file.readAll());
    return true;
}

bool TGS::CompileFile(const QString &fileName)
{
    QString text;
    if (!ReadFormulaFile(fileName, text)) {
        d->error = FormulaTexts::formulaFileMissing(fileName);
        d->message(d->error);
        return false;
    }
    if (text.isEmpty())
        return CompileText(text);
    const bool ok = d->compile(splitLines(text));
    if (ok)
        d->formulaFile = fileName;
    return ok;
}

bool TGS::Translate(const QString &text, QStringList &program)
{
    FormulaCompiler compiler(d->functions);
    const bool ok = compiler.translate(splitLines(text), program);
    d->error = compiler.errorText();
    return ok;
}

int TGS::Run()
{
    return d->run();
}

void TGS::ResetProgram()
{
    d->resetProgram();
}

void TGS::ClearAll()
{
    if (!d->sharesParent)
        d->ownInputs.clear();
    d->resetProgram();
}

std::vector<XXLine> &TGS::ChartLines()
{
    return d->chartLines;
}

const std::vector<XXLine> &TGS::ChartLines() const
{
    return d->chartLines;
}

void TGS::ClearChartLines()
{
    d->chartLines.clear();
}

QString TGS::GetSourceText() const
{
    return d->source.join(u"\r\n"_s);
}

const TFunclist &TGS::GetFunctionTable() const
{
    return d->functions;
}

QString TGS::ErrorText() const
{
    return d->error;
}

const QStringList &TGS::TranslatedProgram() const
{
    return d->program;
}

const QStringList &TGS::OutputItems() const
{
    return d->output;
}

QStringList TGS::ParameterLines() const
{
    return d->parameters.lines();
}

bool TGS::ParameterValue(const QString &name, QString &value) const
{
    return d->parameters.value(name, value);
}

int TGS::StopLine() const
{
    return d->stopLine;
}

std::vector<const Tbian *> TGS::InputSeries() const
{
    return seriesOf(*d->inputs);
}

std::vector<const Tbian *> TGS::WorkingSeries() const
{
    d->writeAllStale();
    return seriesOf(d->working);
}

QString TGS::IndicatorName() const
{
    return d->indicatorName;
}

QString TGS::IndicatorTitle() const
{
    return d->indicatorTitle;
}

QString TGS::FormulaFileName() const
{
    return d->formulaFile;
}

int TGS::DrawK() const
{
    return d->drawK;
}

QString TGS::SymbolName() const
{
    return d->symbolName;
}

QString TGS::SymbolCode() const
{
    return d->symbolCode;
}

QString TGS::PeriodCaption() const
{
    return d->periodCaption;
}

void TGS::SetSymbol(const QString &name, const QString &code)
{
    d->symbolName = name;
    d->symbolCode = code;
}

void TGS::SetPeriodCaption(const QString &caption)
{
    d->periodCaption = caption;
}

quint8 TGS::AdjustMode() const
{
    return d->adjustMode;
}

void TGS::SetAdjustMode(quint8 mode)
{
    d->adjustMode = mode;
}

double TGS::PrevClose() const
{
    return d->prevClose;
}

void TGS::SetPrevClose(double value)
{
    d->prevClose = value;
}

void TGS::SetInfoBlocks(const float *dynaInfo, const float *finance, const float *marketIndex)
{
    d->dynaInfo = dynaInfo;
    d->finance = finance;
    d->marketIndex = marketIndex;
    // Resolved constants may point into the old blocks.
    d->resetWorking();
}

void TGS::SetMessageSink(FormulaMessageSink sink)
{
    d->sink = std::move(sink);
}
