// The formula dialogs' text work: header lines kept in step, usage notes, help.
#include "formula/FormulaEditing.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace FormulaEditing;

TEST(FormulaEditing, HeaderLinesFollowTheFieldsAndBack)
{
    QStringList lines{u"TECHNAME:=MA5;"_s, u"drawk:=TRUE;"_s, u"MA5:MA(C,5);"_s};
    QString value;
    ASSERT_TRUE(HeaderValue(lines, u"TECHNAME:"_s, value));
    EXPECT_EQ(value, u"MA5;"_s);
    EXPECT_EQ(FieldOf(value), u"MA5"_s);
    ASSERT_TRUE(HeaderValue(lines, u"DRAWK:"_s, value)); // case does not matter
    EXPECT_EQ(value, u"TRUE;"_s);
    EXPECT_FALSE(HeaderValue(lines, u"TECHTITLE:"_s, value));

    SetHeaderValue(lines, u"TECHNAME:"_s, u"MA10;"_s);
    SetHeaderValue(lines, u"DRAWK:"_s, u"FALSE;"_s);
    SetHeaderValue(lines, u"TECHTITLE:"_s, u"均线;"_s); // a missing line goes at the end
    EXPECT_EQ(lines, (QStringList{u"TECHNAME:=MA10;"_s, u"drawk:=FALSE;"_s, u"MA5:MA(C,5);"_s,
                                  u"TECHTITLE:=均线;"_s}));
    // An output line "MA5:MA(C,5);" has no "=": it never counts as a header.
    EXPECT_FALSE(HeaderValue(lines, u"MA5"_s, value));
}

TEST(FormulaEditing, NotesAreTheStarLines)
{
    const QString source = u"MA5:MA(C,5);\r\n*用法一\r\n  *用法二 \r\n*\r\nMA10:MA(C,10);"_s;
    EXPECT_EQ(NotesOf(source), (QStringList{u"用法一"_s, u"用法二"_s}));
    EXPECT_EQ(WithNotes(source, {u"新用法"_s, u"  "_s, u" 第二行 "_s}),
              u"MA5:MA(C,5);\r\n*\r\nMA10:MA(C,10);\r\n*新用法\r\n*第二行"_s);
    EXPECT_EQ(WithoutEmptyLines({u"A"_s, u""_s, u"B"_s, u" "_s, u""_s}),
              (QStringList{u"A"_s, u"B"_s, u""_s}));
}

TEST(FormulaEditing, HelpLookupByNameAndBlank)
{
    const QStringList help{u"MA 简单移动平均"_s, u" 用法: MA(X,N) "_s, u""_s, u"MAX 较大值"_s,
                           u"用法: MAX(A,B)"_s};
    EXPECT_EQ(HelpEntry(help, u"MA"_s), (QStringList{u"MA 简单移动平均"_s, u"用法: MA(X,N)"_s}));
    EXPECT_EQ(HelpEntry(help, u"MAX"_s), (QStringList{u"MAX 较大值"_s, u"用法: MAX(A,B)"_s}));
    EXPECT_TRUE(HelpEntry(help, u"M"_s).isEmpty());
    QStringList longEntry{u"LONG 很长"_s};
    for (int i = 0; i < 200; ++i)
        longEntry.append(u"line"_s);
    EXPECT_EQ(HelpEntry(longEntry, u"LONG"_s).size(), 101);

    // The shipped help: the first entry, MA, and every function of the engine.
    const QStringList &shipped = FunctionHelp();
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(HelpEntry(shipped, u"INPUT"_s).value(0), u"INPUT 可调节输入参数"_s);
    EXPECT_TRUE(HelpEntry(shipped, u"MA"_s).value(0).startsWith(u"MA 简单移动平均"_s));
    for (const char16_t *name :
         {u"BARSLASTCOUNT", u"RGB",       u"EXIST",    u"DOWNNDAY", u"UPNDAY",    u"NDAY",
          u"EVERY",         u"CONST",     u"REFDATE",  u"FINANCE",  u"DYNAINFO",  u"EMA",
          u"WMA",           u"XMA",       u"EXPMA",    u"HHV",      u"LLV",       u"SMA",
          u"DMA",           u"REF",       u"IF",       u"VAR",      u"VARP",      u"STD",
          u"STDP",          u"DEVSQ",     u"AVEDEV",   u"MAX",      u"MIN",       u"SUM",
          u"POW",           u"MOD",       u"CROSS",    u"SIN",      u"ABS",       u"COS",
          u"SQRT",          u"LOG",       u"TAN",      u"EXP",      u"REVERSE",   u"ACOS",
          u"SGN",           u"LN",        u"NOT",      u"ATAN",     u"ASIN",      u"PLOYLINE",
          u"STICKLINE",     u"DRAWKLINE", u"DRAWICON", u"DRAWTEXT", u"PARTLINE",  u"COLORSTICK",
          u"VOLSTICK",      u"TWR",       u"BTX",      u"BACKSET",  u"BARSCOUNT", u"BARSLAST",
          u"BARSSINCE",     u"COUNT",     u"HHVBARS",  u"LLVBARS",  u"FILTER",    u"SUMBARS",
          u"RANGE",         u"CEILING",   u"FLOOR",    u"INTPART",  u"BETWEEN",   u"LAST",
          u"FORECAST",      u"SLOPE",     u"WINNER",   u"COST",     u"PEAK",      u"TROUGH",
          u"AMOUNT",        u"INDEXA",    u"INDEXC",   u"INDEXV"}) {
        const QStringList entry = HelpEntry(shipped, QString::fromUtf16(name));
        EXPECT_GE(entry.size(), 2) << QString::fromUtf16(name).toStdString();
    }
}
