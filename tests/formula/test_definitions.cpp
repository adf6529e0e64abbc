// Indicator definitions, their text forms and the library file; series and the
// function table; snapshot files.
#include "FormulaFixture.h"
#include "formula/TFunclist.h"
#include "formula/TIndicators.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

const QString MacdEditText =
    u"TECHNAME:=MACD;\r\nTECHTITLE:=平滑异同;\r\nTECHGROUP:=趋势;\r\nTECHWIN:=1;\r\n"
    "SHORT:=INPUT(2,200,12,12);\r\nLONG:=INPUT(2,200,26,30);\r\n"
    "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,9);\r\n*1. DIF 上穿 DEA 买入\r\n"_s;

TEST(IndicatorText, ParseTextReadsEveryKindOfLine)
{
    TIndicator ind;
    ind.ParseText(MacdEditText);
    EXPECT_EQ(ind.SName, u"MACD"_s);
    EXPECT_EQ(ind.STitle, u"平滑异同"_s);
    EXPECT_EQ(ind.GroupName, u"趋势"_s);
    EXPECT_FALSE(ind.MainWin);
    ASSERT_EQ(ind.Parameters.Count(), 2);
    const TIndPara &longer = *ind.Parameters.at(1);
    EXPECT_EQ(QStringList({longer.SName, longer.STitle, longer.VRangeS, longer.VRangeE,
                           longer.VDefault, longer.Value}),
              QStringList({u"LONG"_s, u"LONG"_s, u"2"_s, u"200"_s, u"26"_s, u"30"_s}));
    EXPECT_EQ(ind.SProgram, u"DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,9);\r\n"_s);
    EXPECT_EQ(ind.Remark, u"*1. DIF 上穿 DEA 买入\r\n"_s);

    for (auto [line, mainWin] :
         {std::pair{u"TECHWIN:=1;"_s, false}, {u"TECHWIN:=0;"_s, true}, {u"TECHWIN:=x;"_s, true}}) {
        ind.ParseText(line);
        EXPECT_EQ(ind.MainWin, mainWin) << line.toStdString();
    }
}

TEST(IndicatorText, EditTextRoundTripsAndProgramTextLeavesOutGroupPaneAndNotes)
{
    TIndicator ind;
    ind.ParseText(MacdEditText);
    ind.Serieses.Add()->SName = u"DIF"_s;
    QString edit;
    ind.GetEditText(edit);
    EXPECT_EQ(edit, MacdEditText);

    TIndicator back;
    back.ParseText(edit);
    EXPECT_EQ(back.Serieses.Count(), 0);
    QString again;
    back.GetEditText(again);
    EXPECT_EQ(again, edit);

    QString program;
    ind.GetProgramText(program);
    EXPECT_EQ(program, u"TECHNAME:=MACD;\r\nTECHTITLE:=平滑异同;\r\n"
                       "SHORT:=INPUT(2,200,12,12);\r\nLONG:=INPUT(2,200,26,30);\r\n"
                       "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,9);\r\n"_s);
}

TEST(IndicatorText, ParameterLines)
{
    TIndPara p;
    p.ParseInputLine(u"N:=INPUT(1,100,20,26);"_s);
    EXPECT_EQ(p.GetInputLine(), u"N:=INPUT(1,100,20,26);"_s);
    p.ParseInputLine(u" M := INPUT;"_s);
    EXPECT_EQ(QStringList({p.SName, p.VRangeS, p.VRangeE, p.VDefault, p.Value}),
              QStringList({u"M"_s, QString(), QString(), QString(), QString()}));
}

TEST(IndicatorLibrary, SavesAndLoadsTheXmlFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Chart.ind"_s);
    TIndicators library;
    library.AddIndicator(u"MACD"_s, MacdEditText);
    TIndicator *wr = library.AddIndicator(u"W&R"_s, u"TECHWIN:=1;\r\nWR:100*(H-C)<L;\r\n"_s);
    wr->Serieses.Add()->SName = u"WR"_s;
    ASSERT_TRUE(library.SaveToFile(path)) << library.errorString().toStdString();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(xml.contains("<StyleSheets>"));
    EXPECT_TRUE(xml.contains("<Parameters>(TIndParas)"));
    EXPECT_TRUE(xml.contains("<MainWin>False</MainWin>"));
    // Property order as published: group, name, title, pane, program.
    EXPECT_LT(xml.indexOf("<GroupName>"), xml.indexOf("<SName>MACD"));
    EXPECT_LT(xml.indexOf("<STitle>"), xml.indexOf("<MainWin>"));

    TIndicators loaded;
    ASSERT_TRUE(loaded.LoadFromFile(path)) << loaded.errorString().toStdString();
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.IndexOfName(u"w&r"_s), 1);
    for (qsizetype i = 0; i < 2; ++i) {
        QString expected, actual;
        library.at(i)->GetEditText(expected);
        loaded.at(i)->GetEditText(actual);
        EXPECT_EQ(actual, expected);
    }
    EXPECT_EQ(loaded.at(1)->Serieses.at(0)->SName, u"WR"_s);

    // An empty name means the stored one; copies are deep.
    TIndicators copy;
    copy.Assign(loaded);
    copy.at(0)->Parameters.at(0)->Value = u"5"_s;
    EXPECT_EQ(loaded.at(0)->Parameters.at(0)->Value, u"12"_s);
    ASSERT_TRUE(copy.SaveToFile(path));
    ASSERT_TRUE(loaded.LoadFromFile(QString()));
    EXPECT_EQ(loaded.at(0)->Parameters.at(0)->Value, u"5"_s);
}

TEST(IndicatorLibrary, ToleratesMissingPartsAndReportsBrokenXml)
{
    QTemporaryDir dir;
    TIndicators library;
    library.AddIndicator(u"KEEP"_s, u"X:C;"_s);
    EXPECT_TRUE(library.LoadFromFile(dir.filePath(u"none.ind"_s)));
    EXPECT_EQ(library.Count(), 1);

    auto write = [&](const QString &name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return dir.filePath(name);
    };
    EXPECT_TRUE(library.LoadFromFile(write(u"other.ind"_s, "<StyleSheets><Other/></StyleSheets>")));
    EXPECT_EQ(library.Count(), 1);

    const QString unnamed = write(
        u"unnamed.ind"_s,
        "<StyleSheets><ChartIndicators><Anything><SName>A</SName>"
        "<Parameters><TIndPara><Value>3</Value></TIndPara><X><SName>N</SName></X></Parameters>"
        "<Serieses><TIndSerie><STitle>t</STitle></TIndSerie></Serieses>"
        "</Anything></ChartIndicators></StyleSheets>");
    ASSERT_TRUE(library.LoadFromFile(unnamed));
    ASSERT_EQ(library.Count(), 1);
    EXPECT_EQ(library.at(0)->SName, u"A"_s);
    ASSERT_EQ(library.at(0)->Parameters.Count(), 1);
    EXPECT_EQ(library.at(0)->Parameters.at(0)->SName, u"N"_s);
    EXPECT_EQ(library.at(0)->Serieses.Count(), 0);

    EXPECT_FALSE(library.LoadFromFile(write(u"broken.ind"_s, "<StyleSheets><ChartIndicators>")));
    EXPECT_FALSE(library.errorString().isEmpty());
}

TEST(Series, IndexOfValueSearchesAscendingValues)
{
    Tbian series(u"date"_s, 0);
    EXPECT_EQ(series.IndexOfValue(1), -1);
    const double one[] = {5};
    series.SetValues(one, 1);
    EXPECT_EQ(series.IndexOfValue(5), 0);
    const double many[] = {1, 3, 3, 3, 7, 9};
    series.SetValues(many, 6);
    EXPECT_EQ(series.IndexOfValue(9), 5);
    EXPECT_EQ(series.IndexOfValue(4), -1);
    const int found = series.IndexOfValue(3);
    EXPECT_TRUE(found >= 1 && found <= 3);
    EXPECT_EQ(series[6], 0); // beyond the count, still zero
}

TEST(FunctionTable, RegistersOnceAndFindsIgnoringCase)
{
    TFunclist table;
    QStringList messages;
    table.setMessageSink([&](const QString &text) { messages.append(text); });
    auto handler = [](FuncCall &) { return true; };
    table.RegisterFunction(u"ma"_s, QString(), handler, nullptr);
    table.RegisterFunction(u"MA"_s, QString(), nullptr, nullptr);
    EXPECT_EQ(messages, QStringList{u"函数表已存在:MA"_s});
    EXPECT_EQ(table.FindFunction(u"Ma"_s).handler, +handler);
    EXPECT_EQ(table.FindFunction(QString()).handler, nullptr);
    for (int i = 1; i < TFunclist::MaxNames + 5; ++i)
        table.RegisterFunction(u"f%1"_s.arg(i), QString(), handler, nullptr);
    EXPECT_EQ(table.Count(), TFunclist::MaxNames);
    EXPECT_EQ(messages.size(), 1);

    const TGS engine;
    QStringList names;
    engine.GetFunctionTable().GetNames(&names);
    ASSERT_EQ(names.size(), 113);
    EXPECT_EQ(names.first(), u"drawk"_s);
    EXPECT_EQ(names.at(33), u"barslastcount"_s);
    EXPECT_EQ(names.last(), u"trough"_s);
    EXPECT_EQ(engine.GetFunctionTable().FindFunction(u"CLOSE"_s).handler, nullptr);
}

TEST(Snapshot, RestoresSeriesSourceAndPreviousCloseAndRuns)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pane.bin"_s);
    FormulaEngine saved;
    saved.feed(u"close"_s, {1, 2, 3}).feed(u"open"_s, {3, 2, 1}).feed(u"名称"_s, {9});
    saved.gs->SetPrevClose(1.25);
    ASSERT_TRUE(saved.gs->CompileText(u"X:C+O;\r\nY:C*2;"_s));
    ASSERT_TRUE(saved.gs->SaveSnapshot(path));

    FormulaEngine loaded;
    loaded.feed(u"old"_s, {5});
    ASSERT_TRUE(loaded.gs->LoadSnapshot(path));
    EXPECT_EQ(loaded.gs->FindSeries(u"old"_s), nullptr);
    EXPECT_EQ(loaded.values(u"open"_s), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(loaded.values(u"名称"_s), (std::vector<double>{9}));
    EXPECT_EQ(loaded.gs->GetSourceText(), u"X:C+O;\r\nY:C*2;"_s);
    EXPECT_EQ(loaded.gs->PrevClose(), 1.25);
    EXPECT_EQ(loaded.values(u"x"_s), (std::vector<double>{4, 4, 4}));

    // The magic compares without case; a file cut short changes nothing.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace(0, 9, "morvantix");
    QFile lower(dir.filePath(u"lower.bin"_s));
    ASSERT_TRUE(lower.open(QIODevice::WriteOnly));
    lower.write(bytes);
    lower.close();
    EXPECT_TRUE(loaded.gs->LoadSnapshot(lower.fileName()));

    QFile cut(dir.filePath(u"cut.bin"_s));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() - 20));
    cut.close();
    EXPECT_FALSE(loaded.gs->LoadSnapshot(cut.fileName()));
    EXPECT_EQ(loaded.values(u"x"_s), (std::vector<double>{4, 4, 4}));
    EXPECT_FALSE(loaded.gs->LoadSnapshot(dir.filePath(u"missing.bin"_s)));

    FormulaEngine empty;
    EXPECT_FALSE(empty.gs->SaveSnapshot(dir.filePath(u"empty.bin"_s)));
}

} // namespace
