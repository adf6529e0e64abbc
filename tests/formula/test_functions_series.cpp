// Moving averages, window functions and statistics: first bars, window edges,
// N <= 0, N beyond the bar count, constants in place of series, missing arguments.
#include "FunctionCases.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using V = std::vector<double>;

class Averages : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(Averages, OverRisingBars)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {3, 6, 9, 12});
    checkFunctionCase(engine, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Formula, Averages,
    testing::Values(FunctionCase{"Ma", u"MA(C,3)"_s, V{3, 4.5, 6, 9}},
                    FunctionCase{"MaLongerThanTheBars", u"MA(C,10)"_s, V{3, 4.5, 6, 7.5}},
                    FunctionCase{"MaZero", u"MA(C,0)"_s, {}, u"MA(X,N) N不能小于1!"_s},
                    FunctionCase{"MaOfAConstant", u"MA(5,3)"_s, {}, u"5未定义!"_s},
                    FunctionCase{"MaWithoutN", u"MA(C)"_s, {}, u"未定义!"_s},
                    FunctionCase{"MaOfAnUnknownName", u"MA(QQ,3)"_s, {}, u"qq未定义!"_s},
                    FunctionCase{"Ema", u"EMA(C,3)"_s, V{3, 6, 8, 10}},
                    FunctionCase{"Expma", u"EXPMA(C,3)"_s, V{3, 6, 8, 10}},
                    FunctionCase{"EmaOne", u"EMA(C,1)"_s, V{3, 6, 9, 12}},
                    FunctionCase{"Sma", u"SMA(C,3,1)"_s, V{1, 8.0 / 3, 43.0 / 9, 194.0 / 27}},
                    FunctionCase{"SmaWithoutM", u"SMA(C,3)"_s, {}, u"没有定义!"_s},
                    FunctionCase{"SmaOfAnUnknownName", u"SMA(QQ,3,1)"_s, {}, QString()},
                    FunctionCase{"Dma", u"DMA(C,0.5)"_s, V{3, 4.5, 6.75, 9.375}},
                    FunctionCase{"Wma", u"WMA(C,2)"_s, V{3, 5, 8, 11}},
                    FunctionCase{"XmaOdd", u"XMA(C,3)"_s, V{4.5, 6, 9, 10.5}},
                    FunctionCase{"XmaEvenUsesOneBarLess", u"XMA(C,4)"_s, V{4.5, 6, 9, 10.5}},
                    FunctionCase{"Sum", u"SUM(C,2)"_s, V{3, 9, 15, 21}},
                    FunctionCase{"SumFromTheStart", u"SUM(C,0)"_s, V{3, 9, 18, 30}},
                    FunctionCase{"SumNegative", u"SUM(C,-2)"_s, V{3, 9, 18, 30}},
                    FunctionCase{"Forecast", u"FORECAST(C,2)"_s, V{3, 6, 9, 12}},
                    FunctionCase{"Slope", u"SLOPE(C,2)"_s, V{3, 9, 9, 15}},
                    FunctionCase{"SlopeOne", u"SLOPE(C,1)"_s, {}, u"SLOPE(X,N) N不能小于2!"_s},
                    // Windows beyond the integers' range act as "all bars".
                    FunctionCase{"WmaHuge", u"WMA(C,10000000000)"_s, V{3, 5, 7, 9}},
                    FunctionCase{"SlopeHuge", u"SLOPE(C,10000000000)"_s, V{3, 9, 7.2, 10}},
                    FunctionCase{"UnknownWindowName", u"MA(C,N)"_s, {}, u"n未定义!"_s}),
    functionCaseName);

class Windows : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(Windows, OverMixedBars)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {5, 3, 8, 8, 2, 9, 1});
    checkFunctionCase(engine, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Formula, Windows,
    testing::Values(FunctionCase{"Ref", u"REF(C,1)"_s, V{5, 5, 3, 8, 8, 2, 9}},
                    FunctionCase{"RefZero", u"REF(C,0)"_s, V{5, 3, 8, 8, 2, 9, 1}},
                    FunctionCase{"RefBeyondTheBars", u"REF(C,10)"_s, V{5, 5, 5, 5, 5, 5, 5}},
                    FunctionCase{"RefNegative", u"REF(C,-1)"_s, {}, u"REF(X,N) N不能小于0!"_s},
                    FunctionCase{"HhvHoldsNPlusOneBars", u"HHV(C,2)"_s, V{5, 5, 8, 8, 8, 9, 9}},
                    FunctionCase{"HhvZeroIsTheCurrentBar", u"HHV(C,0)"_s, V{5, 3, 8, 8, 2, 9, 1}},
                    FunctionCase{"HhvNegative", u"HHV(C,-3)"_s, V{5, 3, 8, 8, 2, 9, 1}},
                    FunctionCase{"HhvBeyondTheBars", u"HHV(C,100)"_s, V{5, 5, 8, 8, 8, 9, 9}},
                    FunctionCase{"Llv", u"LLV(C,2)"_s, V{5, 3, 3, 3, 2, 2, 1}},
                    FunctionCase{"HhvWithoutN", u"HHV(C)"_s, {}, u"未定义!"_s},
                    FunctionCase{"HhvBarsIsABarNumber", u"HHVBARS(C,0)"_s, V{0, 0, 2, 2, 2, 5, 5}},
                    FunctionCase{"HhvBarsFirstWins", u"HHVBARS(C,1)"_s, V{0, 0, 2, 2, 3, 5, 5}},
                    FunctionCase{"LlvBars", u"LLVBARS(C,1)"_s, V{0, 1, 1, 2, 4, 4, 6}},
                    FunctionCase{"CountLastThree", u"COUNT(C>4,3)"_s, V{1, 1, 2, 2, 2, 2, 1}},
                    FunctionCase{"CountFromTheStart", u"COUNT(C>4,0)"_s, V{1, 1, 2, 3, 3, 4, 4}},
                    FunctionCase{"SumBars", u"SUMBARS(C,10)"_s, V{0, 1, 1, 1, 4, 1, 6}},
                    FunctionCase{"SumBarsOnTheEdge", u"SUMBARS(C,16)"_s, V{0, 1, 2, 2, 4, 1, 6}},
                    FunctionCase{"Filter", u"FILTER(C>4,2)"_s, V{1, 0, 1, 1, 0, 1, 0}},
                    FunctionCase{"Backset", u"BACKSET(C>8,2)"_s, V{0, 0, 0, 1, 1, 1, 0}},
                    FunctionCase{"BacksetOverlapping", u"BACKSET(C=8,1)"_s, V{0, 1, 1, 1, 0, 0, 0}},
                    FunctionCase{"FilterOfAConstant", u"FILTER(1,2)"_s, {}, u"1未定义!"_s}),
    functionCaseName);

TEST(FormulaWindows, ExtremesStartFromTheirBounds)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {-2e6, -3e6}).feed(u"vol"_s, {2e6, 3e6});
    EXPECT_EQ(engine.eval(u"HHV(C,1)"_s), (V{-1e6, -1e6}));
    EXPECT_EQ(engine.eval(u"LLV(V,1)"_s), (V{1e6, 1e6}));
    EXPECT_EQ(engine.eval(u"HHVBARS(C,1)"_s), (V{0, 0}));
}

// A NaN (a root or logarithm out of its domain) is never beyond the search's start:
// the extremes pass over it wherever it sits in the window.
TEST(FormulaWindows, ExtremesPassOverNaN)
{
    const double nan = std::nan("");
    FormulaEngine engine;
    engine.feed(u"close"_s, {3, 1, nan, 2, 1.5, nan});
    EXPECT_EQ(engine.eval(u"HHV(C,2)"_s), (V{3, 3, 3, 2, 2, 2}));
    EXPECT_EQ(engine.eval(u"LLV(C,2)"_s), (V{3, 1, 1, 1, 1.5, 1.5}));
    EXPECT_EQ(engine.eval(u"HHVBARS(C,2)"_s), (V{0, 0, 0, 3, 3, 3}));
    EXPECT_EQ(engine.eval(u"LLVBARS(C,1)"_s), (V{0, 1, 1, 3, 4, 4}));
    FormulaEngine allNaN;
    allNaN.feed(u"close"_s, {nan, nan});
    EXPECT_EQ(allNaN.eval(u"HHV(C,1)"_s), (V{-1e6, -1e6}));
    EXPECT_EQ(allNaN.eval(u"LLVBARS(C,1)"_s), (V{0, 0}));
}

class Statistics : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(Statistics, OverAWindowOfNMinusOneBars)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 3, 4, 4, 5, 5, 7, 9});
    checkFunctionCase(engine, GetParam());
}

const double R2 = std::sqrt(0.5), Third = std::sqrt(1.0 / 3), Four3 = std::sqrt(4.0 / 3);

INSTANTIATE_TEST_SUITE_P(
    Formula, Statistics,
    testing::Values(FunctionCase{"StdDividesByOne", u"STD(C,3)"_s,
                                 V{R2, R2, R2, 0, R2, 0, 2 * R2, 2 * R2}},
                    FunctionCase{"Stdp", u"STDP(C,3)"_s, V{0.5, 0.5, 0.5, 0, 0.5, 0, 1, 1}},
                    FunctionCase{"Var", u"VAR(C,3)"_s, V{0.5, 0.5, 0.5, 0, 0.5, 0, 2, 2}},
                    FunctionCase{"Varp", u"VARP(C,3)"_s, V{0.25, 0.25, 0.25, 0, 0.25, 0, 1, 1}},
                    FunctionCase{"Devsq", u"DEVSQ(C,3)"_s, V{0.5, 0.5, 0.5, 0, 0.5, 0, 2, 2}},
                    FunctionCase{"AvedevIsASum", u"AVEDEV(C,3)"_s, V{1, 1, 1, 0, 1, 0, 2, 2}},
                    FunctionCase{"StdThreeBars", u"STD(C,4)"_s,
                                 V{Third, Third, Third, Third, Third, Third, Four3, 2}},
                    FunctionCase{"WindowLongerThanTheBars", u"STD(C,20)"_s, V(8, 0.0)},
                    FunctionCase{"StdTooShort", u"STD(C,2)"_s, {}, u"STD(X,N) N不能小于3!"_s},
                    FunctionCase{"DevsqTooShort", u"DEVSQ(C,1)"_s, {}, u"DEVSQ(X,N) N不能小于2!"_s},
                    FunctionCase{"AvedevOfAConstant", u"AVEDEV(3,3)"_s, {}, u"3未定义!"_s}),
    functionCaseName);

// The sliding update must stay with the two-pass definition over long series.
TEST(FormulaStatistics, SlidingWindowsMatchTheDefinitionOverManyBars)
{
    FormulaEngine engine;
    const GeneratedBars bars = generateBars(5000, 11);
    engine.feed(u"close"_s, bars.close);
    for (int n : {3, 21, 251}) {
        const int m = n - 1;
        V stdDev(bars.close.size()), avedev(bars.close.size());
        for (size_t i = size_t(m); i < bars.close.size(); ++i) {
            double mean = 0;
            for (size_t j = i + 1 - size_t(m); j <= i; ++j)
                mean += bars.close[j] / m;
            double squares = 0, absolute = 0;
            for (size_t j = i + 1 - size_t(m); j <= i; ++j) {
                squares += (bars.close[j] - mean) * (bars.close[j] - mean);
                absolute += std::fabs(bars.close[j] - mean);
            }
            stdDev[i] = std::sqrt(squares / (m - 1));
            avedev[i] = absolute;
        }
        for (int i = 0; i < m; ++i) {
            stdDev[size_t(i)] = stdDev[size_t(m)];
            avedev[size_t(i)] = avedev[size_t(m)];
        }
        SCOPED_TRACE(n);
        expectSeriesNear(engine.eval(u"STD(C,%1)"_s.arg(n)), stdDev, 1e-9);
        expectSeriesNear(engine.eval(u"AVEDEV(C,%1)"_s.arg(n)), avedev, 1e-9);
    }
}

TEST(FormulaWindows, AResultThatIsAlsoTheArgumentReadsTheOldValues)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2, 3, 4, 5});
    ASSERT_TRUE(engine.gs->CompileText(u"X:=C;X:=MA(X,2);Y:=C;Y:=REF(Y,1);"_s));
    EXPECT_EQ(engine.values(u"x"_s), (V{1, 1.5, 2.5, 3.5, 4.5}));
    EXPECT_EQ(engine.values(u"y"_s), (V{1, 1, 2, 3, 4}));
}

} // namespace
