#include "cli/FormulaCommand.h"

#include "cli/CliArgs.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"
#include "foundation/CsvTable.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsText.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTextStream>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QString Usage =
    u"usage: qvxcli formula (--file F | --text T | --indicator NAME [--library FILE]) "
    "--bars BARS.csv [--param NAME=VALUE]... [--translated] [--json]"_s;

struct Options
{
    QString file, text, indicator, library, bars;
    QList<std::pair<QString, QString>> params;
    bool translated = false;
    bool json = false;
    bool help = false;
};

bool parseOptions(const QStringList &args, Options &o, QString &error)
{
    // --param repeats, so it is taken out before the other options are read.
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool joined = args.at(i).startsWith(u"--param="_s);
        if (args.at(i) != u"--param"_s && !joined) {
            rest.append(args.at(i));
            continue;
        }
        const QString pair = joined ? args.at(i).mid(8) : args.value(++i);
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0) {
            error = u"--param needs NAME=VALUE, not \"%1\""_s.arg(pair);
            return false;
        }
        o.params.append({pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed()});
    }
    const CliArgs parsed(rest, {{u"file"_s, u"text"_s, u"indicator"_s, u"library"_s, u"bars"_s},
                                {u"translated"_s, u"json"_s}});
    o.help = parsed.help();
    if (o.help)
        return true;
    o.file = parsed.value(u"file"_s);
    o.text = parsed.value(u"text"_s);
    o.indicator = parsed.value(u"indicator"_s);
    o.library = parsed.value(u"library"_s, AppDir() + u"/Chart.ind"_s);
    o.bars = parsed.value(u"bars"_s);
    o.translated = parsed.flag(u"translated"_s);
    o.json = parsed.flag(u"json"_s);
    const int sources =
        int(parsed.has(u"file"_s)) + int(parsed.has(u"text"_s)) + int(parsed.has(u"indicator"_s));
    if (!parsed.ok() || !parsed.command().isEmpty() || sources != 1 ||
        (o.bars.isEmpty() && !o.translated)) {
        error = parsed.ok() ? Usage : parsed.error();
        return false;
    }
    return true;
}

// Seconds since 1970 on the server's clock as the engine's date (YYYYMMDD) or
// time (hhmm).
double barClock(qint64 seconds, bool date)
{
    const QDateTime t = QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    return date ? t.date().year() * 10000 + t.date().month() * 100 + t.date().day()
                : t.time().hour() * 100 + t.time().minute();
}

// The bars as the chart feeds them: date, time, open, high, low, close (and vol).
bool loadBars(const QString &path, TGS &gs, QString &error)
{
    CsvTable table;
    if (!table.read(path, error))
        return false;
    QStringList columns = {u"date"_s, u"time"_s, u"open"_s, u"high"_s, u"low"_s, u"close"_s};
    if (table.header.contains(u"vol"_s))
        columns.append(u"vol"_s);
    // Without a date column, time is seconds since 1970 (the form bars --csv writes).
    const bool unixTime = !table.header.contains(u"date"_s);
    std::vector<std::vector<double>> values(size_t(columns.size()));
    for (const CsvTable::Row &row : table.rows) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            bool ok = false;
            const QString column = unixTime && c < 2 ? u"time"_s : columns.at(c);
            double v = table.cell(row, column).toDouble(&ok);
            // Seconds within what a bar's 32-bit time holds, checked before the cast.
            if (ok && unixTime && c < 2) {
                ok = v >= 0 && v <= 4294967295.0;
                v = ok ? barClock(qint64(v), c == 0) : v;
            }
            if (!ok) {
                error = u"%1 line %2: no number in column %3"_s.arg(path).arg(row.line).arg(
                    columns.at(c));
                return false;
            }
            values[size_t(c)].push_back(v);
        }
    }
    if (values[0].size() > size_t(Tbian::Capacity)) {
        error = u"%1: more than %2 bars"_s.arg(path).arg(Tbian::Capacity);
        return false;
    }
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const std::vector<double> &v = values[size_t(c)];
        gs.AddSeriesData(columns.at(c), v.data(), int(v.size()));
    }
    return true;
}

// A parameter's new value must be a number inside its INPUT range.
bool inRange(const TIndPara &p, const QString &value, QString &error)
{
    bool ok = false, lowOk = false, highOk = false;
    const double v = value.toDouble(&ok);
    const double low = p.VRangeS.toDouble(&lowOk);
    const double high = p.VRangeE.toDouble(&highOk);
    if (ok && std::isfinite(v) && (!lowOk || v >= low) && (!highOk || v <= high))
        return true;
    error = u"--param %1 takes a number from %2 to %3, not \"%4\""_s.arg(p.SName, p.VRangeS,
                                                                         p.VRangeE, value);
    return false;
}

// Sets the current value of every INPUT line that names a given parameter.
bool applyToText(QString &text, const Options &o, QString &error)
{
    static const QRegularExpression lineBreak(u"\r\n|\n|\r"_s);
    QStringList lines = text.split(lineBreak);
    for (const auto &[name, value] : o.params) {
        bool found = false;
        for (QString &line : lines) {
            TIndPara p;
            if (!line.contains(u"INPUT"_s, Qt::CaseInsensitive))
                continue;
            p.ParseInputLine(TrimText(line));
            if (p.SName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (!inRange(p, value, error))
                return false;
            p.Value = value;
            line = p.GetInputLine();
            found = true;
        }
        if (!found) {
            error = u"the formula has no parameter %1"_s.arg(name);
            return false;
        }
    }
    text = lines.join(u"\r\n"_s);
    return true;
}

bool indicatorText(const Options &o, QString &text, QString &error)
{
    TIndicators library;
    if (!QFile::exists(o.library) || !library.LoadFromFile(o.library)) {
        error = u"cannot read the indicator library %1 %2"_s.arg(o.library, library.errorString());
        return false;
    }
    TIndicator *indicator = library.FindIndicator(o.indicator);
    if (!indicator) {
        error = u"no indicator %1 in %2"_s.arg(o.indicator, o.library);
        return false;
    }
    for (const auto &[name, value] : o.params) {
        TIndPara *p = TIndParas::FindParameter(indicator->Parameters, name);
        if (!p) {
            error = u"%1 has no parameter %2"_s.arg(indicator->SName, name);
            return false;
        }
        if (!inRange(*p, value, error))
            return false;
        p->Value = value;
    }
    indicator->GetProgramText(text);
    return true;
}

bool programText(const Options &o, QString &text, QString &error)
{
    if (!o.indicator.isEmpty())
        return indicatorText(o, text, error);
    if (!o.file.isEmpty() && !TGS::ReadFormulaFile(o.file, text)) {
        error = u"cannot read %1"_s.arg(o.file);
        return false;
    }
    if (o.file.isEmpty())
        text = o.text;
    return applyToText(text, o, error);
}

// One output line: its name, style and values (a constant fills every bar).
struct Output
{
    QString name, style;
    const Tbian *series = nullptr;
    bool constant = false;
    double value = 0;

    bool has(int bar) const
    {
        return constant || (series && bar < series->count() && (*series)[bar] != TGS::Missing);
    }
    double at(int bar) const { return series ? (*series)[bar] : value; }
};

std::vector<Output> outputsOf(TGS &gs)
{
    std::vector<Output> outputs;
    for (const QString &item : gs.OutputItems()) {
        if (!item.startsWith(u"syline="_s))
            continue;
        const qsizetype styleAt = item.indexOf(u"::"_s);
        Output o;
        o.name = item.mid(7, styleAt - 7);
        o.style = item.mid(styleAt + 2);
        o.series = gs.GetSeries(o.name);
        o.constant = !o.series && gs.GetConstant(o.name, o.value);
        outputs.push_back(o);
    }
    return outputs;
}

void printCsv(TGS &gs, QTextStream &out)
{
    const std::vector<Output> outputs = outputsOf(gs);
    out << u"bar"_s;
    for (const Output &o : outputs)
        out << u',' << o.name;
    out << u'\n';
    for (int bar = 0; bar < gs.BarCount(); ++bar) {
        out << bar;
        for (const Output &o : outputs) {
            out << u',';
            if (o.has(bar))
                out << QString::asprintf("%.17g", o.at(bar));
        }
        out << u'\n';
    }
}

void printJson(TGS &gs, QTextStream &out)
{
    QJsonArray outputs;
    for (const Output &o : outputsOf(gs)) {
        QJsonArray values;
        for (int bar = 0; bar < gs.BarCount(); ++bar)
            values.append(o.has(bar) && std::isfinite(o.at(bar)) ? QJsonValue(o.at(bar))
                                                                 : QJsonValue());
        outputs.append(
            QJsonObject{{u"name"_s, o.name}, {u"style"_s, o.style}, {u"values"_s, values}});
    }
    QJsonObject parameters;
    for (const QString &line : gs.ParameterLines())
        parameters.insert(line.section(u'=', 0, 0), line.section(u'=', 1));
    const QJsonObject all{{u"bars"_s, gs.BarCount()},
                          {u"program"_s, QJsonArray::fromStringList(gs.TranslatedProgram())},
                          {u"items"_s, QJsonArray::fromStringList(gs.OutputItems())},
                          {u"parameters"_s, parameters},
                          {u"outputs"_s, outputs}};
    out << QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Indented));
}

} // namespace

int runFormulaCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    Options o;
    QString error, text;
    TGS gs;
    QStringList messages;
    gs.SetMessageSink([&](const QString &m) { messages.append(m); });
    const bool parsed = parseOptions(args, o, error);
    if (parsed && o.help) {
        out << Usage
            << u"\nBARS.csv: a header, then date (YYYYMMDD), time (hhmm), open, high, "
               "low, close[, vol]; or time in seconds since 1970 without date, as "
               "qvxcli bars --csv writes it\n"_s;
        return 0;
    }
    if (!parsed || !programText(o, text, error) ||
        (!o.bars.isEmpty() && !loadBars(o.bars, gs, error))) {
        err << u"qvxcli: "_s << error << u'\n';
        return 2;
    }
    QStringList program;
    const bool compiled = o.bars.isEmpty() ? gs.Translate(text, program) : gs.CompileText(text);
    QString failure = compiled ? QString() : gs.ErrorText();
    if (compiled && gs.StopLine() >= 0) {
        failure = gs.ErrorText();
        if (failure.isEmpty())
            failure = u"the run stopped at line %1: %2"_s.arg(gs.StopLine() + 1)
                          .arg(gs.TranslatedProgram().value(gs.StopLine()));
    }
    for (const QString &m : std::as_const(messages)) {
        if (m != failure)
            err << u"qvxcli: "_s << m.simplified() << u'\n';
    }
    if (!failure.isEmpty()) {
        err << failure.simplified() << u'\n';
        return 1;
    }
    if (o.translated)
        out << (o.bars.isEmpty() ? program : gs.TranslatedProgram()).join(u'\n') << u'\n';
    else if (o.json)
        printJson(gs, out);
    else
        printCsv(gs, out);
    return 0;
}
