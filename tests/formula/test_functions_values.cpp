// Functions of values bar by bar, condition counters, operators, constants and the
// drawing words.
#include "FunctionCases.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

using V = std::vector<double>;

class Arithmetic : public testing::TestWithParam<FunctionCase>
{
};

// C falls, stays and rises; F is a condition.
TEST_P(Arithmetic, OverSignedBars)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {-2, 0, 3}).feed(u"open"_s, {1, 0, -1}).feed(u"f"_s, {0, 1, 1});
    checkFunctionCase(engine, GetParam());
}

const double Degree = 3.14159265358979323846 / 180;

INSTANTIATE_TEST_SUITE_P(
    Formula, Arithmetic,
    testing::Values(FunctionCase{"SinInDegrees", u"SIN(90)"_s, V{1, 1, 1}},
                    FunctionCase{"SinOfPi", u"SIN(3.14159)"_s, V(3, std::sin(3.14159 * Degree))},
                    FunctionCase{"Cos", u"COS(60)"_s, V(3, std::cos(60 * Degree))},
                    FunctionCase{"Tan", u"TAN(45)"_s, V(3, std::tan(45 * Degree))},
                    FunctionCase{"AsinOfDegrees", u"ASIN(1)"_s, V(3, std::asin(Degree))},
                    FunctionCase{"Acos", u"ACOS(1)"_s, V(3, std::acos(Degree))},
                    FunctionCase{"Atan", u"ATAN(1)"_s, V(3, std::atan(Degree))},
                    FunctionCase{"Abs", u"ABS(C)"_s, V{2, 0, 3}},
                    FunctionCase{"Sqrt", u"SQRT(9)"_s, V{3, 3, 3}},
                    FunctionCase{"LnIsBaseTen", u"LN(100)"_s, V{2, 2, 2}},
                    FunctionCase{"Log", u"LOG(1000)"_s, V{3, 3, 3}},
                    FunctionCase{"Exp", u"EXP(C)"_s, V{std::exp(-2.0), 1, std::exp(3.0)}},
                    FunctionCase{"Reverse", u"REVERSE(C)"_s, V{2, 0, -3}},
                    FunctionCase{"Ceiling", u"CEILING(-2.5)"_s, V{-2, -2, -2}},
                    FunctionCase{"Floor", u"FLOOR(-2.5)"_s, V{-3, -3, -3}},
                    FunctionCase{"Intpart", u"INTPART(-2.5)"_s, V{-2, -2, -2}},
                    FunctionCase{"Not", u"NOT(C)"_s, V{0, 1, 0}},
                    FunctionCase{"Sgn", u"SGN(C)"_s, V{-1, 0, 1}},
                    FunctionCase{"Barscount", u"BARSCOUNT(C)"_s, V{1, 2, 3}},
                    FunctionCase{"BarslastSkipsTheCurrentBar", u"BARSLAST(F)"_s, V{0, 0, 1}},
                    FunctionCase{"Barssince", u"BARSSINCE(F)"_s, V{0, 0, 1}},
                    FunctionCase{"UndefinedArgumentFailsSilently", u"SIN(QQ)"_s, {}, QString()},
                    FunctionCase{"Max", u"MAX(C,O)"_s, V{1, 0, 3}},
                    FunctionCase{"Min", u"MIN(C,0.5)"_s, V{-2, 0, 0.5}},
                    FunctionCase{"Pow", u"POW(C,2)"_s, V{4, 0, 9}},
                    FunctionCase{"ModFollowsTheDividend", u"MOD(-7,C)"_s, V{-1, 0, -1}},
                    FunctionCase{"Cross", u"CROSS(C,0.5)"_s, V{0, 0, 1}},
                    FunctionCase{"CrossUndefined", u"CROSS(C,QQ)"_s, {}, QString()},
                    FunctionCase{"If", u"IF(C>0,C,-1)"_s, V{-1, -1, 3}},
                    FunctionCase{"IfNeedsASeriesCondition", u"IF(1,2,3)"_s, {}, QString()},
                    FunctionCase{"BetweenIsStrict", u"BETWEEN(C,-2,3)"_s, V{0, 0, 0}},
                    FunctionCase{"Between", u"BETWEEN(2,3,1)"_s, V{1, 1, 1}},
                    FunctionCase{"Divide", u"C/O"_s, V{-2, 0, -3}},
                    FunctionCase{"BitwiseOr", u"5.9|C"_s, V{-1, 5, 7}},
                    FunctionCase{"BitwiseAnd", u"6&3"_s, V{2, 2, 2}},
                    FunctionCase{"Power", u"C^2"_s, V{4, 0, 9}},
                    FunctionCase{"Compare", u"C>=O"_s, V{0, 1, 1}},
                    FunctionCase{"Equal", u"C=O"_s, V{0, 1, 0}}),
    functionCaseName);

class Conditions : public testing::TestWithParam<FunctionCase>
{
};

TEST_P(Conditions, OverRunsOfBars)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2, 3, 2, 3, 4, 5})
        .feed(u"open"_s, {0, 3, 2, 1, 5, 1, 1})
        .feed(u"f"_s, {0, 1, 1, 1, 0, 1, 1});
    checkFunctionCase(engine, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Formula, Conditions,
    testing::Values(FunctionCase{"Exist", u"EXIST(C>2,2)"_s, V{0, 0, 1, 1, 1, 1, 1}},
                    FunctionCase{"ExistZero", u"EXIST(C>2,0)"_s, {}, u"EXIST(X,N) N不能小于1!"_s},
                    FunctionCase{"EveryNeedsAnExactRun", u"EVERY(F,2)"_s, V{0, 0, 1, 0, 0, 0, 1}},
                    FunctionCase{"Last", u"LAST(F,3,1)"_s, V{0, 0, 0, 0, 0, 0, 1}},
                    FunctionCase{"LastOutOfRangeWritesZeros", u"LAST(F,1,1)"_s, V(7, 0.0)},
                    FunctionCase{"Nday", u"NDAY(C,O,2)"_s, V{0, 0, 0, 1, 0, 0, 1}},
                    FunctionCase{"NdayUndefined", u"NDAY(C,QQ,2)"_s, {}, u"qq未定义!"_s},
                    FunctionCase{"Upnday", u"UPNDAY(C,2)"_s, V{0, 0, 1, 0, 0, 1, 1}},
                    FunctionCase{"Downnday", u"DOWNNDAY(C,1)"_s, V{0, 0, 0, 1, 0, 0, 0}},
                    FunctionCase{"Barslastcount", u"BARSLASTCOUNT(F)"_s, V{0, 1, 2, 3, 0, 1, 2}},
                    FunctionCase{
                        "BarslastcountOfAConstant", u"BARSLASTCOUNT(1)"_s, {}, u"1未定义!"_s}),
    functionCaseName);

TEST(FormulaConstants, ConstRefdateRgbAndInput)
{
    FormulaEngine engine;
    engine.feed(u"date"_s, {20240101, 20240102, 20240102}).feed(u"close"_s, {1.5, 2.25, 3});
    ASSERT_TRUE(engine.gs->CompileText(
        u"A:=CONST(C);B:=REFDATE(C,1240102);D:=REFDATE(C,1240105);E:=RGB(255,0,0);"
        "G:=RGB(1,2,300);H:=RGB(100000000000000000000,0,0);N:=INPUT(-5,100,20,26);X:MA(C,N);"
        "R:=RANGE(C);"_s));
    EXPECT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
    EXPECT_EQ(engine.gs->ParameterLines(),
              (QStringList{u"a=3.000"_s, u"b=2.250"_s, u"e=COLOR0000FF"_s, u"g=COLOR12C0201"_s,
                           u"h=COLOR00007FFFFFFF"_s,
                           u"n=26"_s}));
    EXPECT_EQ(engine.values(u"x"_s), (V{1.5, 1.875, 6.75 / 3}));
}

TEST(FormulaConstants, Failures)
{
    struct Case
    {
        QString program;
        QString error;
    } cases[] = {
        {u"A:=CONST(C);B:=CONST(A);"_s, u"a未定义!"_s},
        {u"A:=REFDATE(C,1240102);"_s, u"没有Date原始数据,不能使用:REFDATE!"_s},
        {u"A:=RGB(1,2);"_s, u"未定义!"_s},
        {u"A:=INPUT(1,100,20,X);"_s, u"INPUT参数不是整数:x"_s},
        {u"A:=WINNER(C);"_s, u"尚不支持: winner函数 !"_s},
        {u"A:=PEAK(C,1,1);"_s, u"尚不支持: peak函数 !"_s},
        {u"A:=DYNAINFO(3);"_s, QString()},
    };
    for (const Case &c : cases) {
        FormulaEngine engine;
        engine.feed(u"close"_s, {1, 2});
        ASSERT_TRUE(engine.gs->CompileText(c.program)) << c.program.toStdString();
        EXPECT_NE(engine.gs->StopLine(), -1) << c.program.toStdString();
        EXPECT_EQ(engine.gs->ErrorText(), c.error) << c.program.toStdString();
    }
}

TEST(FormulaConstants, InformationBlocks)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1});
    float dyna[65] = {}, finance[65] = {}, index[8] = {};
    dyna[3] = 12.5f;
    finance[7] = 250.0f;
    index[3] = 3000.0f;
    engine.gs->SetInfoBlocks(dyna, finance, index);
    ASSERT_TRUE(engine.gs->CompileText(u"A:=DYNAINFO(3);B:=FINANCE(2);X:CAPITAL+INDEXC;"_s));
    EXPECT_EQ(engine.gs->ParameterLines(), (QStringList{u"a= 12.500"_s, u"b=  0.000"_s}));
    EXPECT_EQ(engine.values(u"x"_s), (V{3002.5}));
    for (const QString &program : {u"A:=DYNAINFO(0);"_s, u"A:=FINANCE(65);"_s}) {
        ASSERT_TRUE(engine.gs->CompileText(program));
        EXPECT_EQ(engine.gs->StopLine(), 0) << program.toStdString();
    }
}

TEST(FormulaDrawing, WordsRecordTheirArgumentsInOrder)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2}).feed(u"open"_s, {2, 1});
    ASSERT_TRUE(engine.gs->CompileText(
        u"X:C;PLOYLINE(C>O,C);DRAWKLINE(H,L,O,C);DRAWICON(C>O,L,1);PARTLINE(C,COLORRED,"
        "COLORGREEN);COLORSTICK(C-O,COLORRED,COLORCYAN);VOLSTICK(V,O,C,COLORRED,COLORCYAN);"
        "TWR(C);BTX(C);"_s));
    EXPECT_EQ(
        engine.gs->OutputItems(),
        (QStringList{u"syline=x::colorwhite,"_s, u"ployline=l_0_1,c"_s, u"drawkline=h,l,o,c"_s,
                     u"drawicon=l_0_1,l,1"_s, u"partline=c,colorred,colorgreen"_s,
                     u"colorstick=l_0_6,colorred,colorcyan"_s,
                     u"volstick=v,o,c,colorred,colorcyan"_s, u"twr=c"_s, u"btx=c"_s}));
}

} // namespace
