// From its second run on, the engine holds recurrence and operator lines back and
// computes them in batches, stretch by stretch, a level deeper one stretch behind. Whatever the
// program, a batched run must give what the first, line-by-line run gives over the same bars: every
// variable, the drawing items in their order, the line a run stops at. Each program runs on, as the
// chart runs it, after the last close is replaced; a fresh engine over the same bars is the
// reference, so a held line read before it is computed shows.
#include "FormulaFixture.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

struct Outcome
{
    QStringList items;
    int stopLine = -1;
    std::vector<std::vector<double>> values;
};

Outcome outcomeOf(const FormulaEngine &engine, const QStringList &names)
{
    Outcome o{engine.gs->OutputItems(), engine.gs->StopLine(), {}};
    for (const QString &name : names)
        o.values.push_back(engine.values(name));
    return o;
}

// Bit for bit: NaN equals NaN, -0 differs from +0.
bool sameBits(const std::vector<double> &a, const std::vector<double> &b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

struct BatchCase
{
    const char *name;
    const char *program;
    QStringList variables;
};

class LineBatches : public testing::TestWithParam<BatchCase>
{
};

TEST_P(LineBatches, GiveWhatTheFirstRunGives)
{
    const BatchCase &c = GetParam();
    // Three stretches and a part of one.
    GeneratedBars bars = generateBars(700);
    FormulaEngine running;
    feedBars(running, bars);
    ASSERT_TRUE(running.gs->CompileText(QString::fromLatin1(c.program)))
        << running.gs->ErrorText().toStdString();
    for (double change : {1.5, -3.25, 0.75}) {
        bars.close.back() += change;
        running.gs->PutBarValue(u"close"_s, false, bars.close.back());
        running.gs->Run();
        FormulaEngine fresh;
        feedBars(fresh, bars);
        fresh.gs->CompileText(QString::fromLatin1(c.program));
        const Outcome expected = outcomeOf(fresh, c.variables),
                      got = outcomeOf(running, c.variables);
        EXPECT_EQ(got.items, expected.items);
        EXPECT_EQ(got.stopLine, expected.stopLine);
        for (qsizetype k = 0; k < c.variables.size(); ++k) {
            EXPECT_FALSE(expected.values[size_t(k)].empty()) << c.variables[k].toStdString();
            EXPECT_TRUE(sameBits(got.values[size_t(k)], expected.values[size_t(k)]))
                << c.variables[k].toStdString() << " after a close of " << bars.close.back();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formula, LineBatches,
    testing::Values(
        // RSI's six SMAs between the operator lines that read them.
        BatchCase{"SixRecurrencesAmongOperators",
                  "LC:=REF(C,1);U:=MAX(C-LC,0);A:=ABS(C-LC);"
                  "R1:SMA(U,6,1)/SMA(A,6,1)*100;R2:SMA(U,12,1)/SMA(A,12,1)*100;"
                  "R3:SMA(U,24,1)/SMA(A,24,1)*100;",
                  {u"r1"_s, u"r2"_s, u"r3"_s}},
        // More recurrences than one pass takes, one reading another's result.
        BatchCase{"SevenRecurrencesInAChain",
                  "A:=EMA(C,3);B:=EMA(A,4);D:=SMA(B,5,2);E:=EMA(C,6);F:=EMA(E,2);"
                  "G:=SMA(F,3,1);Q:=EMA(G,7);S:A+B+D+E+F+G+Q;",
                  {u"a"_s, u"b"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"q"_s, u"s"_s}},
        // A name given a second time: B reads the first A, D the second.
        BatchCase{"ANameWrittenTwice",
                  "A:=EMA(C,3);B:A*2;A:=SMA(C,4,1);D:A+B;",
                  {u"a"_s, u"b"_s, u"d"_s}},
        // A recurrence over its own variable is written through the scratch buffer.
        BatchCase{"ARecurrenceOverItsOwnResult",
                  "X:=C*1;Y:=EMA(C,5);X:=EMA(X,3);Z:X+Y;",
                  {u"x"_s, u"y"_s, u"z"_s}},
        // A window read from a held series' first value.
        BatchCase{"AWindowFromAHeldSeries",
                  "A:=SMA(C,3,1)/100;B:EMA(C,A);D:B-A;",
                  {u"a"_s, u"b"_s, u"d"_s}},
        // A recurrence over an operator line's result, and the operator after it.
        BatchCase{"ARecurrenceOverAHeldOperator",
                  "D:=C-O;E:EMA(D,5);F:E+D;K:SMA(F,3,1);",
                  {u"d"_s, u"e"_s, u"f"_s, u"k"_s}},
        // KDJ: K over the operator lines of RSV, D over K, J over both.
        BatchCase{"RecurrencesOverAnOperatorChain",
                  "RSV:=(C-LLV(L,8))/(HHV(H,8)-LLV(L,8))*100;K:SMA(RSV,3,1);D:SMA(K,3,1);"
                  "J:3*K-2*D;",
                  {u"rsv"_s, u"k"_s, u"d"_s, u"j"_s}},
        // Three levels: each recurrence reads an operator line over the one before.
        BatchCase{"ThreeLevelsDeep",
                  "A:=C-O;B:=EMA(A,3);D:=B-A;E:=SMA(D,4,1);F:=E*2;G:=DMA(F,0.3);W:G+B;",
                  {u"a"_s, u"b"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"w"_s}},
        // A line of a lower level writes what a deeper one read: E smooths C-O.
        BatchCase{"AShallowLineWritesWhatADeeperOneReads",
                  "D:=C-O;E:EMA(D,5);D:=C+1;F:E+D;",
                  {u"d"_s, u"e"_s, u"f"_s}},
        // A parameter changed between held lines: B takes 5, the window 7.
        BatchCase{"AParameterChangedBetweenHeldLines",
                  "N:=5;A:=EMA(C,3);B:=A*N;N:=7;D:SMA(C,N,1)+B;",
                  {u"a"_s, u"b"_s, u"d"_s}},
        // Drawing items in the program's order, calls that draw among held lines.
        BatchCase{"DrawingItemsKeepTheirOrder",
                  "DIF:EMA(C,12)-EMA(C,26);DEA:EMA(DIF,9);M:(DIF-DEA)*2,COLORRED;"
                  "COLORSTICK(M,COLORRED,COLORCYAN);K:SMA(C,3,1),COLORWHITE;",
                  {u"dif"_s, u"dea"_s, u"m"_s, u"k"_s}},
        // A run that stops: the held lines before the stop are computed all the same.
        BatchCase{
            "HeldLinesBeforeAStop", "A:=EMA(C,3);B:A*2;N:=0;M:MA(C,N);D:B+1;", {u"a"_s, u"b"_s}}),
    [](const testing::TestParamInfo<BatchCase> &info) { return std::string(info.param.name); });

} // namespace
