#include "BacktestFixture.h"
#include "backtest/SignalFormula.h"
#include "backtest/StrategyParameters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const BacktestBars Bars =
    MakeBars({{10, 11, 9, 10}, {10, 12, 9, 12}, {12, 13, 11, 11}, {11, 12, 8, 9}, {9, 13, 9, 13}});

TEST(SignalFormula, ReadsTheFourLinesIgnoringCase)
{
    SignalFormula formula(Bars);
    std::vector<quint8> s;
    QString error;
    ASSERT_TRUE(formula.Run(u"enterLong:C>O;ExitLong:C<O;ENTERSHORT:0;X:C;"_s, s, error))
        << error.toStdString();
    const std::vector<quint8> expected = {0, EnterLong, ExitLong, ExitLong, EnterLong};
    EXPECT_EQ(s, expected);
}

TEST(SignalFormula, MissingValuesAreNoSignal)
{
    SignalFormula formula(Bars);
    std::vector<quint8> s;
    QString error;
    // The engine's missing value, where the close is not above 10.
    ASSERT_TRUE(formula.Run(u"EXITSHORT:IF(C>10,1,-10000000);"_s, s, error)) << error.toStdString();
    const std::vector<quint8> expected = {0, ExitShort, ExitShort, 0, ExitShort};
    EXPECT_EQ(s, expected);
}

// Lines longer than the blocks the reader skips through: every bar's signal lands,
// wherever it falls in a block and in the bars after the last whole block.
TEST(SignalFormula, ReadsEveryBarOfLongLines)
{
    const BacktestBars bars = WalkBars(45, 3);
    SignalFormula formula(bars);
    std::vector<quint8> s;
    QString error;
    ASSERT_TRUE(formula.Run(u"ENTERLONG:IF(C>O,1,-10000000);EXITLONG:C<O;"_s, s, error))
        << error.toStdString();
    std::vector<quint8> expected;
    for (int i = 0; i < bars.count(); ++i)
        expected.push_back(bars.close[size_t(i)] > bars.open[size_t(i)]   ? EnterLong
                           : bars.close[size_t(i)] < bars.open[size_t(i)] ? ExitLong
                                                                          : 0);
    EXPECT_EQ(s, expected);
}

// DATE and TIME of bar times on the server's clock, across midnight and the end of
// a year.
TEST(SignalFormula, FeedsDateAndTimeOfEachBar)
{
    BacktestBars bars;
    const qint64 newYear = 1'704'067'200; // 2024-01-01 00:00
    for (const qint64 t : {newYear - 120, newYear - 60, newYear, newYear + 3600 + 60})
        bars.append(t, 10, 11, 9, 10);
    SignalFormula formula(bars);
    std::vector<quint8> s;
    QString error;
    ASSERT_TRUE(formula.Run(u"ENTERLONG:DATE=20231231;EXITLONG:DATE=20240101;"
                            u"ENTERSHORT:TIME=2358;EXITSHORT:TIME=101;"_s,
                            s, error))
        << error.toStdString();
    const std::vector<quint8> expected = {EnterLong | EnterShort, EnterLong, ExitLong,
                                          ExitLong | ExitShort};
    EXPECT_EQ(s, expected);
}

TEST(SignalFormula, RefusesTextsWithoutSignalsAndBrokenTexts)
{
    SignalFormula formula(Bars);
    std::vector<quint8> s;
    QString error;
    EXPECT_FALSE(formula.Run(u"X:C;ENTERLONG:=C>O;"_s, s, error));
    EXPECT_TRUE(error.contains(u"ENTERLONG"_s));
    error.clear();
    EXPECT_FALSE(formula.Run(u"ENTERLONG:C>>;"_s, s, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(StrategyText, SetsExistingInputsAndDeclaresNewOnes)
{
    StrategyText text;
    QString error;
    ParameterRange n, k;
    ASSERT_TRUE(ParseParameterRange(u"N=2:6:2"_s, n, error));
    ASSERT_TRUE(ParseParameterRange(u"K=3"_s, k, error));
    EXPECT_EQ(n.count(), 3);
    ASSERT_TRUE(
        text.Prepare(u"N:=INPUT(1,10,5,5);\r\nENTERLONG:C>MA(C,N)*K;"_s, {n, k}, true, error))
        << error.toStdString();
    EXPECT_EQ(text.With({4, 3}),
              u"K:=INPUT(3,3,3,3);\r\nN:=INPUT(1,10,5,4);\r\nENTERLONG:C>MA(C,N)*K;"_s);
    // A sweep's text written again into the room of the last set's.
    QString reused = u"K:=INPUT(3,3,3,3);\r\nN:=INPUT(1,10,5,4);\r\nENTERLONG:C>MA(C,N)*K;"_s;
    text.With({10, 3}, reused);
    EXPECT_EQ(reused, u"K:=INPUT(3,3,3,3);\r\nN:=INPUT(1,10,5,10);\r\nENTERLONG:C>MA(C,N)*K;"_s);
    SignalFormula formula(Bars);
    std::vector<quint8> s;
    EXPECT_TRUE(formula.Run(text.With({2, 3}), s, error)) << error.toStdString();
}

TEST(StrategyText, RefusesUnknownNamesAndValuesOutsideTheBounds)
{
    StrategyText text;
    QString error;
    ParameterRange n;
    ASSERT_TRUE(ParseParameterRange(u"M=3"_s, n, error));
    EXPECT_FALSE(text.Prepare(u"N:=INPUT(1,10,5,5);"_s, {n}, false, error));
    EXPECT_TRUE(error.contains(u"M"_s));
    ASSERT_TRUE(ParseParameterRange(u"N=5:20:5"_s, n, error));
    EXPECT_FALSE(text.Prepare(u"N:=INPUT(1,10,5,5);"_s, {n}, false, error));
}

TEST(ParameterRange, RefusesMalformedRanges)
{
    ParameterRange r;
    QString error;
    for (const QString &bad : {u"N"_s, u"=3"_s, u"N=x"_s, u"N=nan"_s, u"N=5:1:1"_s, u"N=1:5:0"_s,
                               u"N=1:5"_s, u"N=1:5:-1"_s, u"N=inf"_s})
        EXPECT_FALSE(ParseParameterRange(bad, r, error)) << bad.toStdString();
    ASSERT_TRUE(ParseParameterRange(u"X=0.1:0.5:0.1"_s, r, error));
    EXPECT_EQ(r.count(), 5);
}

TEST(ParameterGrid, CountsAndWalksEveryCombination)
{
    QString error;
    ParameterRange a, b;
    ASSERT_TRUE(ParseParameterRange(u"A=1:3:1"_s, a, error));
    ASSERT_TRUE(ParseParameterRange(u"B=10:20:10"_s, b, error));
    const ParameterGrid grid({a, b});
    ASSERT_EQ(grid.count(), 6);
    std::vector<double> v;
    grid.values(0, v);
    EXPECT_EQ(v, (std::vector<double>{1, 10}));
    grid.values(1, v);
    EXPECT_EQ(v, (std::vector<double>{1, 20}));
    grid.values(5, v);
    EXPECT_EQ(v, (std::vector<double>{3, 20}));
}

} // namespace
