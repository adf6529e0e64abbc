// The engine around the compiler: data input, names, variables, parent engines,
// the run loop and what it leaves.
#include "FormulaFixture.h"

using namespace Qt::StringLiterals;

namespace {

TEST(FormulaData, AddSeriesDataCreatesAppendsAndRefusesOverflow)
{
    FormulaEngine engine;
    std::vector<double> big(Tbian::Capacity + 1, 1.0);
    Tbian *close = engine.gs->AddSeriesData(u"Close"_s, big.data(), 3);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->name(), u"close"_s);
    EXPECT_EQ(engine.gs->AddSeriesData(u"CLOSE"_s, big.data(), 2), close);
    EXPECT_EQ(close->count(), 5);

    // Neither a block above 19998 values nor one that would pass the capacity.
    EXPECT_EQ(engine.gs->AddSeriesData(u"close"_s, big.data(), TGS::MaxBlock + 1), close);
    EXPECT_EQ(engine.gs->ErrorText(), u"数据长度大于 15000 溢出!"_s);
    EXPECT_EQ(close->count(), 5);
    EXPECT_EQ(engine.gs->AddSeriesData(u"close"_s, big.data(), TGS::MaxBlock), close);
    EXPECT_EQ(close->count(), 5);
    engine.gs->AddSeriesData(u"close"_s, big.data(), Tbian::Capacity - 6);
    EXPECT_EQ(close->count(), Tbian::Capacity - 1);
    engine.gs->AddSeriesData(u"close"_s, big.data(), 2);
    EXPECT_EQ(close->count(), Tbian::Capacity - 1);
    engine.gs->AddSeriesData(u"close"_s, big.data(), 1);
    EXPECT_EQ(close->count(), Tbian::Capacity);

    EXPECT_EQ(engine.gs->AddSeriesData(u"open"_s, big.data(), Tbian::Capacity + 1), nullptr);
    EXPECT_EQ(engine.gs->FindSeries(u"open"_s), nullptr);
}

TEST(FormulaData, PutBarValueAppendsOrReplacesTheLastValue)
{
    FormulaEngine engine;
    Tbian *vol = engine.gs->PutBarValue(u"vol"_s, false, 7); // an empty series takes it
    EXPECT_EQ(engine.values(u"vol"_s), (std::vector<double>{7}));
    engine.gs->PutBarValue(u"VOL"_s, true, 8);
    engine.gs->PutBarValue(u"vol"_s, false, 9);
    EXPECT_EQ(engine.values(u"vol"_s), (std::vector<double>{7, 9}));
    EXPECT_EQ(engine.gs->BarCount(), 2);

    std::vector<double> many(TGS::MaxPutValues - 2, 1.0);
    engine.gs->AddSeriesData(u"vol"_s, many.data(), int(many.size()));
    ASSERT_EQ(vol->count(), TGS::MaxPutValues);
    engine.gs->PutBarValue(u"vol"_s, true, 5);
    EXPECT_EQ(vol->count(), TGS::MaxPutValues);
    EXPECT_EQ(engine.gs->ErrorText(), u"数据长度大于 15000 溢出!"_s);
}

TEST(FormulaNames, AliasesFallbacksAndConstants)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {3, 4}).feed(u"vol"_s, {10, 20});
    EXPECT_EQ(engine.gs->BarCount(), 2);
    Tbian *close = engine.gs->FindSeries(u"CLOSE"_s);
    EXPECT_EQ(engine.gs->GetSeries(u"c"_s), close);
    EXPECT_EQ(engine.gs->GetSeries(u"H"_s), close); // no high: the close stands in
    EXPECT_EQ(engine.gs->GetSeries(u"v"_s), engine.gs->FindSeries(u"vol"_s));
    EXPECT_EQ(engine.gs->GetSeries(u"year"_s), nullptr); // no date series

    struct Case
    {
        QString name;
        bool found;
        double value;
    } cases[] = {{u"12.5"_s, true, 12.5}, {u"-3"_s, true, -3},     {u"1E-3"_s, true, 0.001},
                 {u"vol"_s, true, 10},    {u"abc"_s, false, 0},    {u"1.2.3"_s, false, 0},
                 {u"-"_s, false, 0},      {u"capital"_s, false, 0}};
    for (const Case &c : cases) {
        double value = -1;
        EXPECT_EQ(engine.gs->GetConstant(c.name, value), c.found) << c.name.toStdString();
        if (c.found) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.name.toStdString();
        }
    }

    // Information blocks of zeros give zeros; an index name whose element is zero
    // is answered by a series of that name first, else by the block's 0.
    const float block[65] = {};
    engine.gs->SetInfoBlocks(block, block, block);
    for (const QString &name :
         {u"CAPITAL"_s, u"totalcapital"_s, u"ADVANCE"_s, u"decline"_s, u"INDEXA"_s, u"indexadv"_s,
          u"IndexDEC"_s, u"indexc"_s, u"indexh"_s, u"indexl"_s, u"indexo"_s, u"INDEXV"_s}) {
        double value = -1;
        EXPECT_TRUE(engine.gs->GetConstant(name, value)) << name.toStdString();
        EXPECT_EQ(value, 0) << name.toStdString();
    }
    engine.feed(u"indexc"_s, {7}).feed(u"advance"_s, {8});
    double value = -1;
    EXPECT_TRUE(engine.gs->GetConstant(u"INDEXC"_s, value));
    EXPECT_EQ(value, 7);
    // A series named like a breadth figure is used as a series, never as a constant.
    EXPECT_FALSE(engine.gs->GetConstant(u"advance"_s, value));
    const float index[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    engine.gs->SetInfoBlocks(block, block, index);
    EXPECT_TRUE(engine.gs->GetConstant(u"indexc"_s, value));
    EXPECT_EQ(value, 4);
}

TEST(FormulaNames, DateAndTimeSeriesAreDerivedAndFollowNewBars)
{
    FormulaEngine engine;
    engine.feed(u"date"_s, {20240105}).feed(u"time"_s, {1015}).feed(u"close"_s, {1});
    ASSERT_TRUE(engine.gs->CompileText(
        u"A:YEAR;B:MONTH;D:DAY;W:WEEK;T:DATETODAY;HH:HOUR;MM:MINUTE;F:FROMOPEN;"_s));
    auto row = [&](size_t bar) {
        std::vector<double> out;
        for (const QString &name :
             {u"a"_s, u"b"_s, u"d"_s, u"w"_s, u"t"_s, u"hh"_s, u"mm"_s, u"f"_s})
            out.push_back(engine.values(name).at(bar));
        return out;
    };
    EXPECT_EQ(row(0), (std::vector<double>{2024, 1, 5, 6, 12070, 10, 15, 45}));

    engine.gs->PutBarValue(u"date"_s, true, 20240229);
    engine.gs->PutBarValue(u"time"_s, true, 930);
    engine.gs->PutBarValue(u"close"_s, true, 2);
    engine.gs->Run();
    EXPECT_EQ(row(1), (std::vector<double>{2024, 2, 29, 5, 12125, 9, 30, 0}));
}

TEST(FormulaNames, DerivedSeriesOfNoDateAreMissing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    FormulaEngine engine;
    engine.feed(u"date"_s, {nan, 1e300, -1e300}).feed(u"time"_s, {nan, 1e300, -1e300});
    engine.feed(u"close"_s, {1, 2, 3});
    ASSERT_TRUE(engine.gs->CompileText(u"A:YEAR;D:DAY;T:DATETODAY;HH:HOUR;F:FROMOPEN;"_s));
    for (const QString &name : {u"a"_s, u"d"_s, u"t"_s, u"hh"_s, u"f"_s})
        EXPECT_EQ(engine.values(name), std::vector<double>(3, TGS::Missing)) << name.toStdString();
}

TEST(FormulaNames, AssigningADataNameLeavesTheSharedInputAlone)
{
    FormulaEngine price;
    price.feed(u"close"_s, {1, 2, 3});
    FormulaEngine doubled(price.gs.get()), plain(price.gs.get());
    ASSERT_TRUE(doubled.gs->CompileText(u"C:=C*2;CLOSE:=CLOSE+1;X:C;"_s));
    ASSERT_TRUE(plain.gs->CompileText(u"X:C;"_s));
    EXPECT_EQ(doubled.values(u"x"_s), (std::vector<double>{3, 5, 7}));
    EXPECT_EQ(price.values(u"close"_s), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(plain.values(u"x"_s), (std::vector<double>{1, 2, 3}));

    // A second run starts again from the input, not from the last run's close.
    doubled.gs->Run();
    EXPECT_EQ(doubled.values(u"x"_s), (std::vector<double>{3, 5, 7}));
}

TEST(FormulaNames, ChildEnginesShareTheInputsOfTheirParent)
{
    FormulaEngine price;
    price.feed(u"close"_s, {1, 2, 3});
    FormulaEngine pane(price.gs.get());
    ASSERT_TRUE(pane.gs->CompileText(u"X:C*10;"_s));
    EXPECT_EQ(pane.gs->BarCount(), 3);

    price.gs->PutBarValue(u"close"_s, true, 4);
    pane.gs->Run();
    EXPECT_EQ(pane.values(u"x"_s), (std::vector<double>{10, 20, 30, 40}));

    pane.gs->ClearAll(); // a child never frees its parent's series
    EXPECT_EQ(price.values(u"close"_s).size(), 4u);

    ASSERT_TRUE(pane.gs->CompileText(u"X:C*10;"_s));
    price.gs->ClearAll();
    price.feed(u"close"_s, {5});
    EXPECT_EQ(pane.gs->Run(), 1);
    EXPECT_EQ(pane.values(u"x"_s), (std::vector<double>{50}));
}

TEST(FormulaRun, DefaultColoursDeclarationsAndBareStatements)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2, 3, 4, 5, 6});
    ASSERT_TRUE(engine.gs->CompileText(
        u"TECHNAME:=MyInd;TECHTITLE:=Test;DRAWK:=TRUE;\r\n"
        "A:C;B:C;D:C,COLORRED;E:C,LINETHICK2;F:C;G:C;H:C;I:C;\r\n"
        "MA(C,5),COLORRED;\r\nM5:MA(C,5),COLORRED;\r\nC,COLORRED;\r\n50;"_s));
    EXPECT_EQ(engine.gs->IndicatorName(), u"myind"_s);
    EXPECT_EQ(engine.gs->IndicatorTitle(), u"test"_s);
    EXPECT_EQ(engine.gs->DrawK(), 1);
    EXPECT_EQ(engine.gs->OutputItems(),
              (QStringList{u"syline=a::colorwhite,"_s, u"syline=b::coloryellow,"_s,
                           u"syline=d::colorred"_s, u"syline=e::colormagenta,linethick2"_s,
                           u"syline=f::colorgreen,"_s, u"syline=g::colorgray,"_s,
                           u"syline=h::colorblue,"_s, u"syline=i::colorwhite,"_s,
                           u"syline=m5::colorred"_s, u"syline=c::colorred"_s,
                           u"syline=50::coloryellow,"_s}));
    const QStringList &program = engine.gs->TranslatedProgram();
    EXPECT_EQ(program.at(11), u"@TT_11:=MA(C,5),COLORRED"_s);
    EXPECT_EQ(engine.values(u"@tt_11"_s).size(), 6u);
    EXPECT_EQ(engine.gs->Run(), int(program.size()));

    ASSERT_TRUE(engine.gs->CompileText(u"DRAWK:=FALSE;X:C;"_s));
    EXPECT_EQ(engine.gs->DrawK(), 0);
    ASSERT_TRUE(engine.gs->CompileText(u"X:C;"_s));
    EXPECT_EQ(engine.gs->DrawK(), -1);
}

TEST(FormulaRun, ConstantsAndNegativeNumbers)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {2, 4, 6, 8});
    ASSERT_TRUE(engine.gs->CompileText(u"N:=INPUT(1,100,20,2);M:=N;A:=-5;B:=0-5;E:=2.5E-1;"
                                       "X:MA(C,M);Y:C*A;Z:IF(C>4,1,-1);W:C*1E-1;"_s));
    EXPECT_EQ(engine.gs->StopLine(), -1) << engine.gs->ErrorText().toStdString();
    EXPECT_EQ(engine.gs->ParameterLines(),
              (QStringList{u"n=2"_s, u"m=2"_s, u"a=-5"_s, u"e=2.5e-1"_s}));
    EXPECT_EQ(engine.values(u"b"_s), (std::vector<double>{-5, -5, -5, -5}));
    EXPECT_EQ(engine.values(u"x"_s), (std::vector<double>{2, 3, 5, 7}));
    EXPECT_EQ(engine.values(u"y"_s), (std::vector<double>{-10, -20, -30, -40}));
    EXPECT_EQ(engine.values(u"z"_s), (std::vector<double>{-1, -1, 1, 1}));
    expectSeriesNear(engine.values(u"w"_s), {0.2, 0.4, 0.6, 0.8});
}

TEST(FormulaRun, AComparisonStatementAssignsNothing)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2}).feed(u"open"_s, {2, 2});
    ASSERT_TRUE(engine.gs->CompileText(u"C=O;X:C;"_s));
    EXPECT_EQ(engine.values(u"x"_s), (std::vector<double>{1, 2}));
}

TEST(FormulaRun, AnUndefinedOperandStopsTheRunWithItsLine)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2});
    ASSERT_TRUE(engine.gs->CompileText(u"A:C;X:C+NOPE;B:C;"_s));
    EXPECT_EQ(engine.messages, QStringList{u":\r\n第2行发现错误:X:C+NOPE"_s});
    engine.gs->SetSymbol(u"XAUUSD"_s, u"XAU"_s); // the chart names the pane's symbol
    EXPECT_EQ(engine.gs->Run(), 1);
    const QString error = u"XAUUSD:\r\n第2行发现错误:X:C+NOPE"_s;
    EXPECT_EQ(engine.messages.last(), error);
    EXPECT_EQ(engine.gs->ErrorText(), error);
    EXPECT_EQ(engine.gs->StopLine(), 1);
    EXPECT_EQ(engine.gs->OutputItems(),
              (QStringList{u"syline=a::colorwhite,"_s, u"syline=x::coloryellow,"_s}));
}

TEST(FormulaRun, WithoutProgramOrBarsRunGivesMinusOne)
{
    FormulaEngine engine;
    EXPECT_EQ(engine.gs->Run(), -1);
    EXPECT_TRUE(engine.gs->CompileText(u"X:C;"_s)); // translates, nothing to run on
    EXPECT_EQ(engine.gs->Run(), -1);
    engine.feed(u"close"_s, {1});
    EXPECT_EQ(engine.gs->Run(), 1);
}

TEST(FormulaRun, DrawingWordsKeepTheirQuotedText)
{
    FormulaEngine engine;
    engine.feed(u"close"_s, {1, 2}).feed(u"open"_s, {2, 1}).feed(u"low"_s, {0, 0});
    ASSERT_TRUE(engine.gs->CompileText(
        u"DRAWTEXT(C>O,L,'Buy; now, Sir');STICKLINE(C>O,C,O,2,0),COLORRED;"_s));
    EXPECT_EQ(engine.gs->OutputItems(),
              (QStringList{u"drawtext=l_0_0,l,'Buy; now, Sir'"_s, u"stickline=l_0_0,c,o,2,0"_s}));
    EXPECT_EQ(engine.values(u"l_0_0"_s), (std::vector<double>{0, 1}));
}

// Every run computes every bar from the current inputs: a re-run over changed
// data gives what a fresh engine gives over the same data.
TEST(FormulaRun, ResultsDoNotDependOnEarlierRuns)
{
    const QString program =
        u"A:FILTER(C>O,2);B:BACKSET(C>O,2);D:LAST(C>O,3,1);E:UPNDAY(C,2);F:STD(C,30);"
        "G:AVEDEV(C,4);H:DEVSQ(C,3);I:SUMBARS(C,5);J:HHVBARS(C,3);K:YEAR;M:REF(C,1);"_s;
    FormulaEngine reused;
    GeneratedBars first = generateBars(20, 1);
    feedBars(reused, first);
    ASSERT_TRUE(reused.gs->CompileText(program));

    // New values in the middle, then more bars than the statistics window.
    Tbian *close = reused.gs->FindSeries(u"close"_s);
    Tbian *date = reused.gs->FindSeries(u"date"_s);
    GeneratedBars second = generateBars(40, 2);
    for (int i = 0; i < 20; ++i) {
        (*close)[i] = second.close[size_t(i)];
        (*date)[i] = 20300101;
    }
    close->touch();
    date->touch();
    for (const char *name : {"date", "time", "open", "high", "low", "close", "vol"})
        for (int i = 20; i < 40; ++i)
            reused.gs->PutBarValue(QString::fromLatin1(name), true, 0);
    for (int i = 20; i < 40; ++i) {
        (*close)[i] = second.close[size_t(i)];
        (*reused.gs->FindSeries(u"open"_s))[i] = second.open[size_t(i)];
        (*date)[i] = 20300101;
    }
    reused.gs->Run();

    FormulaEngine fresh;
    for (const char *name : {"date", "time", "open", "high", "low", "close", "vol"})
        fresh.feed(QString::fromLatin1(name), reused.values(QString::fromLatin1(name)));
    ASSERT_TRUE(fresh.gs->CompileText(program));
    for (const QString &name :
         {u"a"_s, u"b"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s, u"j"_s, u"k"_s, u"m"_s}) {
        SCOPED_TRACE(name.toStdString());
        expectSeriesNear(reused.values(name), fresh.values(name), 1e-12);
    }
}

} // namespace
