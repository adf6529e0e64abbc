// Compiling and running a program: the translated lines are resolved on their
// first run into RunLine records, which every later run executes directly.
#include "formula/FormulaCompiler.h"
#include "formula/FormulaSyntax.h"
#include "formula/FormulaTexts.h"
#include "formula/GsState.h"
#include "formula/RunLine.h"
#include "formula/Tbian.h"
#include "formula/VectorState.h"
#include "foundation/USysDebugLog.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using FormulaSyntax::findOutside;

namespace {

constexpr int MaxArguments = 101;
constexpr qsizetype MaxExpression = 1000;

const QString DefaultColours[] = {u"colorwhite"_s, u"coloryellow"_s, u"colormagenta"_s,
                                  u"colorgreen"_s, u"colorgray"_s,   u"colorblue"_s};

} // namespace

GsState::GsState(GsState *parent)
{
    if (parent) {
        inputs = parent->inputs;
        sharesParent = true;
        dynaInfo = parent->dynaInfo;
        finance = parent->finance;
        marketIndex = parent->marketIndex;
        sink = parent->sink;
    }
    functions.setMessageSink([this](const QString &text) { message(text); });
}

GsState::~GsState() = default;

void GsState::message(const QString &text) const
{
    if (sink)
        sink(text);
    else
        DebugLog(u"Formula: "_s + text);
}

double *GsState::scratch()
{
    if (m_scratch.empty())
        m_scratch.resize(size_t(Tbian::Capacity));
    return m_scratch.data();
}

double *GsState::valueScratch()
{
    if (m_valueScratch.empty())
        m_valueScratch.resize(size_t(Tbian::Capacity));
    return m_valueScratch.data();
}

int *GsState::indexScratch()
{
    if (m_indexScratch.empty())
        m_indexScratch.resize(size_t(Tbian::Capacity) + 1);
    return m_indexScratch.data();
}

bool GsState::compile(const QStringList &lines)
{
    FormulaCompiler compiler(functions);
    QStringList translated;
    const bool ok = compiler.translate(lines, translated);
    error = compiler.errorText();
    if (!compiler.message().isEmpty())
        message(compiler.message());
    if (ok && !translated.isEmpty()) {
        resetProgram();
        source = lines;
        program = translated;
        run();
    }
    return ok;
}

void GsState::resetWorking()
{
    resolved.clear();
    resolvedValid = false;
    derived.clear();
    shadows.clear();
    working.clear();
    parameters.clear();
}

void GsState::resetProgram()
{
    output.clear();
    resetWorking();
    formulaFile.clear();
    source.clear();
    program.clear();
    drawK = -1;
    indicatorName.clear();
    indicatorTitle.clear();
    symbolName.clear();
    symbolCode.clear();
    periodCaption.clear();
}

int GsState::run()
{
    if (program.isEmpty() || barCount() == 0)
        return -1;
    // Series came or went since the lines were resolved: resolve them again.
    if (!resolvedValid || resolvedLayout != inputs->layout) {
        resetWorking();
        resolved.resize(size_t(program.size()));
        resolvedValid = true;
        resolvedLayout = inputs->layout;
    }
    bars = barCount();
    error.clear();
    stopLine = -1;
    output.clear();
    parameters.beginRun();
    colourIndex = 0;
    refreshDerived();
    for (int i = 0; i < program.size(); ++i) {
        std::unique_ptr<RunLine> &line = resolved[size_t(i)];
        const bool fresh = !line;
        if (fresh)
            line = prepare(i);
        // Data input, resolving and handlers' texts hash strings; the loops after
        // them must not pay for it (VectorState.h).
        clearUpperVectorState();
        const Hold held = fresh || !line->holdable ? Hold::NotHeld : hold(*line);
        if (held == Hold::Held)
            continue;
        // A line resolved on this run may read anything: the batch goes first.
        if (held == Hold::NotHeld && (fresh || touchesBatch(*line)))
            runBatch();
        if (held == Hold::Failed || !execute(*line, i)) {
            runBatch();
            stopLine = i;
            return i;
        }
        if (fresh)
            line->holdable = (line->kind == RunLine::Kind::Operator && line->target) ||
                             (line->recurrence && line->call->target());
    }
    runBatch();
    return int(program.size());
}

GsState::Hold GsState::hold(RunLine &line)
{
    return line.kind == RunLine::Kind::Operator ? holdOperator(line) : holdRecurrence(line);
}

// The window and weight are read now, as in the line's turn: a held line's result
// must not be among them, nor may a held line read or compute what this one writes.
GsState::Hold GsState::holdRecurrence(RunLine &line)
{
    FuncCall &call = *line.call;
    if (batch.holds(call.target()) ||
        batch.writesAny([&](const Tbian *s) { return call.readsAsConstant(s); }))
        runBatch();
    record(line);
    FormulaFunctions::Recurrence r;
    if (!line.recurrence(call, r))
        return Hold::Failed;
    const Tbian *input = call.series(0);
    // A result that is also its argument is written through the shared scratch
    // buffer: computed at once.
    if (call.aliased()) {
        runBatch();
        FormulaFunctions::runRecurrence(r);
        call.finish();
        return Hold::Held;
    }
    batch.addRecurrence(r, input, call.target());
    return Hold::Held;
}

// Its operands are taken now, as in the line's turn; a constant that cannot be
// read leaves the line to execute(), which reports it. Held lines of different
// levels run stretches apart: a held line must not read or compute its target.
GsState::Hold GsState::holdOperator(RunLine &line)
{
    if (batch.holds(line.target))
        runBatch();
    ValueArg a, b;
    for (auto [operand, out] : {std::pair{&line.left, &a}, std::pair{&line.right, &b}}) {
        if (operand->series) {
            out->series = operand->series->data();
            continue;
        }
        if (operand->constant.kind == ConstantSource::Kind::SeriesStart &&
            batch.writes(operand->constant.series))
            runBatch();
        if (!constantValue(operand->constant, out->constant))
            return Hold::NotHeld;
    }
    record(line);
    batch.addOperator(line.op, a, b, line.left.series, line.right.series, line.target);
    return Hold::Held;
}

// Whether a line that is not held must wait for the batch: it reads what a held
// line computes, or writes what a held line reads or computes.
bool GsState::touchesBatch(const RunLine &line) const
{
    if (batch.empty())
        return false;
    const auto readsHeld = [this](const Operand &o) {
        return batch.writes(o.series) || (o.constant.kind == ConstantSource::Kind::SeriesStart &&
                                          batch.writes(o.constant.series));
    };
    switch (line.kind) {
    case RunLine::Kind::Skip:
    case RunLine::Kind::Inert:
    case RunLine::Kind::TechTitle:
    case RunLine::Kind::DrawK:
    case RunLine::Kind::TechName:
        return false;
    case RunLine::Kind::Copy:
        return batch.writes(line.from) || batch.holds(line.target);
    case RunLine::Kind::Operator:
        return readsHeld(line.left) || readsHeld(line.right) || batch.holds(line.target);
    case RunLine::Kind::Call:
        return !line.call->visitInputs([this](const Tbian *s) { return !batch.writes(s); }) ||
               batch.holds(line.call->target());
    case RunLine::Kind::SetParameter:
        return true;
    }
    return true;
}

void GsState::runBatch()
{
    if (!batch.empty())
        batch.run(bars);
}

std::unique_ptr<RunLine> GsState::prepare(int index)
{
    auto line = std::make_unique<RunLine>();
    LineText t;
    const QString text = program.at(index).trimmed().toLower();
    if (text.isEmpty() || text.startsWith(u'#') || text.startsWith(u'*') || text.startsWith(u'{'))
        return line;
    const FormulaSyntax::Target target = FormulaSyntax::findTarget(text);
    t.index = index;
    t.name = target.found() ? text.left(target.at).trimmed() : QString();
    t.expr = (target.found() ? text.mid(target.exprStart()) : text).left(MaxExpression);
    if (const qsizetype comma = FormulaSyntax::styleComma(t.expr); comma >= 0) {
        t.style = t.expr.mid(comma + 1);
        t.expr.truncate(comma);
    }
    const std::pair<QString, RunLine::Kind> declarations[] = {
        {u"techtitle"_s, RunLine::Kind::TechTitle},
        {u"drawk"_s, RunLine::Kind::DrawK},
        {u"techname"_s, RunLine::Kind::TechName}};
    for (const auto &[word, kind] : declarations) {
        if (t.name == word) {
            line->kind = kind;
            line->text = t.expr;
            return line;
        }
    }
    // An output line records its drawing item before its value is computed.
    if (target.output)
        setDrawingItem(*line, t.name, t.style);
    const qsizetype open = findOutside(t.expr, u"(");
    const qsizetype close = findOutside(t.expr, u")");
    qsizetype at = 0, size = 0;
    if (open >= 0 && close > open)
        prepareCall(*line, t, open, close);
    else if (open >= 0 || close >= 0)
        line->kind = RunLine::Kind::Inert;
    else if (findBinaryOperator(t.expr, at, size, line->op))
        prepareOperator(*line, t, at, size);
    else
        preparePlain(*line, t);
    return line;
}

void GsState::setDrawingItem(RunLine &line, const QString &what, const QString &style)
{
    line.takesColour = !style.contains(u"color"_s);
    const QString fullStyle =
        line.takesColour ? DefaultColours[colourIndex % 6] + u',' + style : style;
    line.item = u"syline="_s + what + u"::"_s + fullStyle;
}

// A line without a name is given one, "@TT_" and its index, in the program too.
void GsState::nameLine(LineText &t)
{
    if (!t.name.isEmpty())
        return;
    t.name = u"@tt_%1"_s.arg(t.index);
    program[t.index] = u"@TT_%1:="_s.arg(t.index) + program.at(t.index);
}

void GsState::prepareCall(RunLine &line, LineText &t, qsizetype open, qsizetype close)
{
    nameLine(t);
    const QString function = t.expr.left(open).trimmed();
    line.kind = RunLine::Kind::Call;
    line.handler = functions.FindFunction(function).handler;
    line.recurrence = FormulaFunctions::recurrenceSetup(line.handler);
    line.call = std::make_unique<FuncCall>(
        *this, t.name, function,
        FormulaSyntax::fields(QStringView(t.expr).mid(open + 1, close - open - 1), u',',
                              MaxArguments));
}

void GsState::prepareOperator(RunLine &line, LineText &t, qsizetype at, qsizetype size)
{
    nameLine(t);
    line.kind = RunLine::Kind::Operator;
    for (auto [operand, part] :
         {std::pair{&line.left, t.expr.left(at)}, std::pair{&line.right, t.expr.mid(at + size)}}) {
        operand->series = getSeries(part);
        if (!operand->series)
            operand->constant = constantSource(part);
    }
    line.operandMissing = !line.left.valid() || !line.right.valid();
    if (!line.operandMissing)
        line.target = makeVariable(t.name, bars);
}

// A name alone: a bare one is drawn when it is a constant or a series; a named one
// copies the series or takes the constant.
void GsState::preparePlain(RunLine &line, const LineText &t)
{
    line.kind = RunLine::Kind::Inert;
    double value = 0;
    if (t.name.isEmpty()) {
        if (constantValue(constantSource(t.expr), value))
            setDrawingItem(line, t.expr, t.style);
    } else if (const Tbian *from = getSeries(t.expr)) {
        line.kind = RunLine::Kind::Copy;
        line.from = from;
        line.target = makeVariable(t.name, from->count());
    } else if (const ConstantSource c = constantSource(t.expr); constantValue(c, value)) {
        line.kind = RunLine::Kind::SetParameter;
        line.constant = c;
        line.parameter = parameters.ensure(t.name);
        line.text = t.expr;
    }
}

void GsState::record(const RunLine &line)
{
    if (!line.item.isEmpty())
        output.append(line.item);
    if (line.takesColour)
        ++colourIndex;
}

bool GsState::execute(RunLine &line, int index)
{
    record(line);
    switch (line.kind) {
    case RunLine::Kind::Skip:
    case RunLine::Kind::Inert:
        return true;
    case RunLine::Kind::TechTitle:
        indicatorTitle = line.text;
        return true;
    case RunLine::Kind::DrawK:
        drawK = line.text == u"true"_s ? 1 : 0;
        return true;
    case RunLine::Kind::TechName:
        indicatorName = line.text;
        return true;
    case RunLine::Kind::Call:
        if (!line.handler || !line.handler(*line.call))
            return false;
        line.call->finish();
        return true;
    case RunLine::Kind::Operator: {
        ValueArg a, b;
        auto valueOf = [&](const Operand &operand, ValueArg &out) {
            out.series = operand.series ? operand.series->data() : nullptr;
            return operand.series || constantValue(operand.constant, out.constant);
        };
        if (line.operandMissing || !valueOf(line.left, a) || !valueOf(line.right, b)) {
            error = FormulaTexts::runError(symbolName, formulaFile, index + 1, program.at(index));
            message(error);
            return false;
        }
        line.target->setCount(bars);
        applyBinaryOperator(line.op, a, b, line.target->data(), bars);
        return true;
    }
    case RunLine::Kind::Copy:
        line.target->setCount(line.from->count());
        if (line.target != line.from)
            std::copy_n(line.from->data(), line.from->count(), line.target->data());
        return true;
    case RunLine::Kind::SetParameter: {
        // A constant named after another parameter takes that parameter's value.
        if (line.constant.kind == ConstantSource::Kind::Parameter) {
            if (parameters.isSet(line.constant.parameter))
                parameters.set(line.parameter, parameters.text(line.constant.parameter));
        } else if (line.constant.kind == ConstantSource::Kind::Number) {
            parameters.set(line.parameter, line.text);
        } else if (double value = 0; constantValue(line.constant, value)) {
            parameters.set(line.parameter, QString::number(value, 'g', 17));
        }
        return true;
    }
    }
    return true;
}
