// Translation of formula text into single-operation lines, and compile errors.
#include "FormulaFixture.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

struct Translation
{
    const char *name;
    QString source;
    QStringList program;
};

class Translations : public testing::TestWithParam<Translation>
{
};

TEST_P(Translations, ProduceTheseLines)
{
    TGS gs;
    QStringList program;
    ASSERT_TRUE(gs.Translate(GetParam().source, program)) << gs.ErrorText().toStdString();
    EXPECT_EQ(program, GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    Formula, Translations,
    testing::Values(
        Translation{"MultiplyFirst", u"X:=C+O*2;"_s, {u"@_0_0:=O*2"_s, u"X:=C+@_0_0"_s}},
        Translation{"OrBeforeAnd", u"X:=A|B&C;"_s, {u"@_0_0:=A|B"_s, u"X:=@_0_0&C"_s}},
        Translation{"LeftToRight", u"X:=A-B+C;"_s, {u"@_0_0:=A-B"_s, u"X:=@_0_0+C"_s}},
        Translation{"PowerAfterAddition", u"X:=C+1^2;"_s, {u"@_0_0:=C+1"_s, u"X:=@_0_0^2"_s}},
        Translation{"CompactsAndUpperCases",
                    u"  m5 : ma( c , 5 ) , colorred ;"_s,
                    {u"M5:MA(C,5),COLORRED"_s}},
        Translation{"BareCall", u"MA(C,5),COLORRED"_s, {u"MA(C,5),COLORRED"_s}},
        Translation{"NegativeConstant", u"A:=-5;"_s, {u"A:=-5"_s}},
        Translation{"TwoCalls",
                    u"X:=MA(C,5)+MA(C,10);"_s,
                    {u"@_0_0:=MA(C,5)"_s, u"@_0_1:=MA(C,10)"_s, u"X:=@_0_0+@_0_1"_s}},
        Translation{
            "OperatorArgument", u"X:=IF(C>O,1,-1);"_s, {u"@_0_0:=C>O"_s, u"X:=IF(@_0_0,1,-1)"_s}},
        Translation{
            "ExponentNumber", u"X:=C*1E-5+2.5e+3;"_s, {u"@_0_0:=C*1E-5"_s, u"X:=@_0_0+2.5E+3"_s}},
        Translation{"NegativeAfterOperator", u"X:=C*-2+O;"_s, {u"@_0_0:=C*-2"_s, u"X:=@_0_0+O"_s}},
        Translation{
            "ReusesUserVariable", u"M:=MA(C,5);X:=MA(C,5)+1;"_s, {u"M:=MA(C,5)"_s, u"X:=M+1"_s}},
        Translation{"NoReuseAfterReassignment",
                    u"M:=MA(C,5);M:=M*2;X:=MA(C,5)+1;"_s,
                    {u"M:=MA(C,5)"_s, u"M:=M*2"_s, u"@_0_2:=MA(C,5)"_s, u"X:=@_0_2+1"_s}},
        Translation{"NoReuseWhenAnInputChanged",
                    u"M:=MA(C,5);C:=C*2;X:=MA(C,5)+1;"_s,
                    {u"M:=MA(C,5)"_s, u"C:=C*2"_s, u"@_0_2:=MA(C,5)"_s, u"X:=@_0_2+1"_s}},
        Translation{"NoReuseOfALongerText",
                    u"X:=C+OPEN;Y:=MA(C+O,5);"_s,
                    {u"X:=C+OPEN"_s, u"@_0_1:=C+O"_s, u"Y:=MA(@_0_1,5)"_s}},
        Translation{"LogicalWords",
                    u"X:=C>O AND C>REF(C,1) or C<O;"_s,
                    {u"@_0_0:=REF(C,1)"_s, u"@_0_1:=C<O"_s, u"@_0_2:=C>O"_s, u"@_0_3:=C>@_0_0"_s,
                     u"@_0_4:=@_0_3|@_0_1"_s, u"X:=@_0_2&@_0_4"_s}},
        Translation{"NestedTemporariesStayDistinct",
                    u"X:=MA(C+O*2,5);"_s,
                    {u"@_0_1:=O*2"_s, u"@_0_0:=C+@_0_1"_s, u"X:=MA(@_0_0,5)"_s}},
        Translation{"BareCallArgumentsUseLineTemporaries",
                    u"STICKLINE(C>O,C,O,2,0);"_s,
                    {u"L_0_0:=C>O"_s, u"STICKLINE(L_0_0,C,O,2,0)"_s}},
        Translation{"QuotesKeepSeparators",
                    u"DRAWTEXT(C>O,L,'Buy; now, Sir');DRAWTEXT(C<O,H,'a:b;c');"_s,
                    {u"L_0_0:=C>O"_s, u"DRAWTEXT(L_0_0,L,'Buy; now, Sir')"_s, u"L_0_2:=C<O"_s,
                     u"DRAWTEXT(L_0_2,H,'a:b;c')"_s}},
        Translation{"CommentsAndLineNumbers",
                    u"{x}\r\n* note\r\n# note\r\n\r\nX:=C+O*2;"_s,
                    {u"{X}"_s, u"@_4_1:=O*2"_s, u"X:=C+@_4_1"_s}},
        Translation{
            "EqualsAssignsOnlyBeforeACall", u"X=MA(C,5);C=O;"_s, {u"X=MA(C,5)"_s, u"C=O"_s}},
        Translation{"StopsAtTheFirstEmptyStatement", u"A:=1;;B:=2;"_s, {u"A:=1"_s}}),
    [](const testing::TestParamInfo<Translation> &info) { return info.param.name; });

struct CompileError
{
    const char *name;
    QString source;
    QString error;
    bool shown; // the engine shows it in a message box as well
};

class CompileErrors : public testing::TestWithParam<CompileError>
{
};

TEST_P(CompileErrors, FailWithTheTextAndKeepTheOldProgram)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2, 3});
    ASSERT_TRUE(engine.gs->CompileText(u"OLD:C*2;"_s));
    EXPECT_FALSE(engine.gs->CompileText(GetParam().source));
    EXPECT_EQ(engine.gs->ErrorText(), GetParam().error);
    EXPECT_EQ(engine.messages, GetParam().shown ? QStringList{GetParam().error} : QStringList{});
    EXPECT_EQ(engine.gs->TranslatedProgram(), QStringList{u"OLD:C*2"_s});
    EXPECT_EQ(engine.values(u"old"_s), (std::vector<double>{2, 4, 6}));
}

INSTANTIATE_TEST_SUITE_P(
    Formula, CompileErrors,
    testing::Values(
        CompileError{"UnbalancedBracket", u"X:=MA(C,5;"_s, u"第 1 行:括号不匹配"_s, false},
        CompileError{"CloseBeforeOpen", u"A:=1;\r\nX:=C)+(O;"_s, u"第 2 行:括号不匹配"_s, false},
        CompileError{"DanglingOperator", u"\r\n\r\nX:=C+O-;"_s, u"第 3 行:运算符不匹配!"_s, false},
        CompileError{"OperatorsInARow", u"X:=C*/+O;"_s, u"第 1 行:运算符不匹配!"_s, false},
        CompileError{"UnknownFunction", u"A:=1;\r\nX:=FOO(C,5)+1;"_s, u"第2行 函数:FOO 尚不支持!"_s,
                     true},
        CompileError{"ReservedWordCalled", u"X:=CLOSE(1)+1;"_s, u"第1行 函数:CLOSE 尚不支持!"_s,
                     true},
        CompileError{"EmptyText", QString(), u"程序长度不能为空!"_s, true}),
    [](const testing::TestParamInfo<CompileError> &info) { return info.param.name; });

TEST(FormulaCompile, CommentsOnlyKeepThePreviousProgram)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2});
    ASSERT_TRUE(engine.gs->CompileText(u"A:C;"_s));
    EXPECT_TRUE(engine.gs->CompileText(u"* nothing to run"_s));
    EXPECT_EQ(engine.gs->TranslatedProgram(), QStringList{u"A:C"_s});
}

TEST(FormulaCompile, CompileFileRemembersTheNameAndReportsAMissingFile)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2});
    const QString missing = u"/nonexistent/formula.Wfc"_s;
    EXPECT_FALSE(engine.gs->CompileFile(missing));
    EXPECT_EQ(engine.messages, QStringList{u"公式文件: "_s + missing + u" 不存在!"_s});

    const QString path = QString::fromUtf8(::testing::TempDir().c_str()) + u"/macd.Wfc"_s;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("TECHTITLE:=\xb2\xe2\xca\xd4;\r\nX:C*3;\r\n"); // a title in code page 936
    file.close();
    ASSERT_TRUE(engine.gs->CompileFile(path));
    EXPECT_EQ(engine.gs->FormulaFileName(), path);
    EXPECT_EQ(engine.gs->IndicatorTitle(), u"测试"_s);
    EXPECT_EQ(engine.values(u"x"_s), (std::vector<double>{3, 6}));
}

} // namespace
