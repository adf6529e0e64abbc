// Every value the engine computes stays what it was when reference_values.txt was
// written: the shipped indicators and a broad set of functions and operators, over
// ordinary bars, over rough bars (NaN, the missing-value marker, ties, signed zeros,
// huge values) and over a single bar, programs of several lines, with windows of 0, 1, 2, 5, 20 and
// beyond the bar count. Each line of the file holds a case, its outcome (the value count and a hash
// of the values' bits, or the line and text at which the run stopped) and two values to read. A
// first run and a re-run must both match, bit for bit.
//
// The recurrences run unfused here, the rounding every processor shares; the fused
// form, and both against the definition's division form, are the rounding test's.
//
// QVX_WRITE_REFERENCE_VALUES=1 rewrites the file from the engine at hand; do that
// only for a change that means to change values, and say so in its commit.
#include "ReferenceBars.h"
#include "formula/TIndicators.h"

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <cstring>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString ReferenceFile = QStringLiteral(QVX_SOURCE_DIR "/tests/formula/reference_values.txt");
const QString LibraryFile = QStringLiteral(QVX_SOURCE_DIR "/resources/Chart.ind");

quint64 hashOf(const std::vector<double> &values)
{
    quint64 hash = 1469598103934665603ULL;
    for (double v : values) {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int b = 0; b < 64; b += 8)
            hash = (hash ^ ((bits >> b) & 0xff)) * 1099511628211ULL;
    }
    return hash;
}

QString describe(const std::vector<double> &values)
{
    if (values.empty())
        return u"0"_s;
    return u"%1 %2 %3 %4"_s.arg(values.size())
        .arg(hashOf(values), 16, 16, QChar(u'0'))
        .arg(QString::asprintf("%.17g", values[values.size() / 2]))
        .arg(QString::asprintf("%.17g", values.back()));
}

// The outcome of a run: every output line's values, or where and why it stopped.
QString outcome(FormulaEngine &engine, const QStringList &names)
{
    if (engine.gs->StopLine() >= 0)
        return u"stop %1 %2"_s.arg(engine.gs->StopLine()).arg(engine.gs->ErrorText());
    QStringList parts;
    for (const QString &name : names)
        parts.append(name + u' ' + describe(engine.values(name)));
    return parts.join(QStringLiteral(" | "));
}

QStringList outputNames(const TGS &gs)
{
    QStringList names;
    for (const QString &item : gs.OutputItems())
        if (item.startsWith(u"syline="_s))
            names.append(item.mid(7, item.indexOf(u"::"_s) - 7));
    return names;
}

// Compiles (which runs once), runs again, and gives the outcome of both runs.
QString runBoth(FormulaEngine &engine, const QString &program, const QStringList &names = {})
{
    if (!engine.gs->CompileText(program))
        return u"compile "_s + engine.gs->ErrorText();
    const QStringList shown = names.isEmpty() ? outputNames(*engine.gs) : names;
    const QString first = outcome(engine, shown);
    engine.gs->Run();
    const QString second = outcome(engine, shown);
    return first == second ? first : first + QStringLiteral(" || rerun ") + second;
}

const char *const WindowFunctions[] = {
    "MA(x,n)",       "EMA(x,n)",    "EXPMA(x,n)",    "SMA(x,n,1)",     "SMA(x,n,2)",
    "WMA(x,n)",      "XMA(x,n)",    "SUM(x,n)",      "COUNT(x>0,n)",   "REF(x,n)",
    "HHV(x,n)",      "LLV(x,n)",    "HHVBARS(x,n)",  "LLVBARS(x,n)",   "STD(x,n)",
    "STDP(x,n)",     "VAR(x,n)",    "VARP(x,n)",     "DEVSQ(x,n)",     "AVEDEV(x,n)",
    "FORECAST(x,n)", "SLOPE(x,n)",  "FILTER(x>O,n)", "BACKSET(x>O,n)", "EXIST(x>O,n)",
    "EVERY(x>O,n)",  "NDAY(x,O,n)", "UPNDAY(x,n)",   "DOWNNDAY(x,n)",  "LAST(x>O,n,1)",
};

const char *const OtherExpressions[] = {
    "x+O",
    "x-O",
    "x*O",
    "x/O",
    "x>O",
    "x>=O",
    "x<O",
    "x<=O",
    "x=O",
    "x|O",
    "x&O",
    "x^O",
    "x+2.5",
    "3-x",
    "x*0.01",
    "x/0",
    "100/x",
    "x>1900",
    "x=x",
    "x*x-O*O/3+1",
    "SIN(x)",
    "COS(x)",
    "TAN(x)",
    "ASIN(x)",
    "ACOS(x)",
    "ATAN(x)",
    "ABS(x)",
    "SQRT(x)",
    "LOG(x)",
    "LN(x)",
    "EXP(x/1000)",
    "REVERSE(x)",
    "CEILING(x)",
    "FLOOR(x)",
    "INTPART(x)",
    "NOT(x-O)",
    "SGN(x-O)",
    "BARSCOUNT(x)",
    "BARSLAST(x>O)",
    "BARSSINCE(x>O)",
    "BARSLASTCOUNT(x>O)",
    "MAX(x,O)",
    "MIN(x,O)",
    "POW(x,2)",
    "MOD(x,7)",
    "CROSS(x,O)",
    "IF(x>O,x,O)",
    "DMA(x,0.2)",
    "DMA(x,1.5)",
    "SUMBARS(x,5000)",
    "BETWEEN(x,O,3)",
};

// Programs whose lines the engine may compute together: recurrences side by side,
// one reading the other as a series or as a constant, results written through
// scratch, one name written twice, three in a row.
const char *const Programs[] = {
    "A:EMA(C,5);B:SMA(C,7,2);",
    "A:SMA(C,5,1);B:EMA(A,4);",
    "A:EMA(C,3);B:EMA(C,A);",
    "X:=C;X:EMA(X,3);Y:EMA(X,5);",
    "A:EMA(C,5);A:SMA(C,4,1);",
    "B:=C;A:EMA(B,5);B:SMA(C,3,1);",
    "A:EMA(C,5);B:EMA(C,6);D:EMA(C,7);",
};

// Every case by name, in a fixed order.
std::map<QString, QString> computeAll()
{
    const RecurrenceForm unfused(false);
    std::map<QString, QString> cases;
    TIndicators library;
    EXPECT_TRUE(library.LoadFromFile(LibraryFile));
    for (int bars : {1, 400}) {
        FormulaEngine engine;
        feedOrdinary(engine, bars);
        for (qsizetype k = 0; k < library.Count(); ++k) {
            QString text;
            library.at(k)->GetProgramText(text);
            cases[u"library %1 %2"_s.arg(library.at(k)->SName).arg(bars)] = runBoth(engine, text);
        }
    }
    struct Input
    {
        const char *name;
        void (*feed)(FormulaEngine &, int);
        int bars;
    };
    for (const Input &input : {Input{"ordinary", feedOrdinary, 400}, Input{"rough", feedRough, 400},
                               Input{"broken", feedBroken, 60}, Input{"single", feedRough, 1}}) {
        FormulaEngine engine;
        input.feed(engine, input.bars);
        const QString prefix = u"%1 "_s.arg(QLatin1StringView(input.name));
        for (const char *pattern : WindowFunctions) {
            for (int n : {0, 1, 2, 5, 20, 1000}) {
                const QString expression = QString::fromLatin1(pattern)
                                               .replace(u"x"_s, u"C"_s)
                                               .replace(u"n"_s, QString::number(n));
                cases[prefix + expression] =
                    runBoth(engine, u"R:="_s + expression + u';', {u"r"_s});
            }
        }
        for (const char *program : Programs)
            cases[prefix + QLatin1StringView(program)] =
                runBoth(engine, QString::fromLatin1(program));
        for (const char *pattern : OtherExpressions) {
            const QString expression = QString::fromLatin1(pattern).replace(u"x"_s, u"C"_s);
            cases[prefix + expression] = runBoth(engine, u"R:="_s + expression + u';', {u"r"_s});
        }
    }
    return cases;
}

TEST(FormulaReferenceValues, EveryValueIsAsRecorded)
{
    const std::map<QString, QString> cases = computeAll();
    QFile file(ReferenceFile);
    if (qEnvironmentVariableIsSet("QVX_WRITE_REFERENCE_VALUES")) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        for (const auto &[name, result] : cases)
            out << name << u'\t' << result << u'\n';
        return;
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << ReferenceFile.toStdString();
    std::map<QString, QString> recorded;
    QTextStream in(&file);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        const qsizetype tab = line.indexOf(u'\t');
        recorded[line.left(tab)] = line.mid(tab + 1);
    }
    EXPECT_EQ(recorded.size(), cases.size());
    for (const auto &[name, result] : cases) {
        const auto found = recorded.find(name);
        ASSERT_NE(found, recorded.end()) << name.toStdString();
        EXPECT_EQ(result, found->second) << name.toStdString();
    }
}

} // namespace
