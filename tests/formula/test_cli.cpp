// qvxcli formula: bars from CSV, formulas from text, files or the library.
#include "FormulaFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

struct Result
{
    int exitCode = -1;
    QString out, err;
};

class FormulaCommand : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        barsFile = dir.filePath(u"bars.csv"_s);
        QFile file(barsFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Date, Time, Open, High, Low, Close\n");
        for (size_t i = 0; i < bars.close.size(); ++i)
            file.write(QString::asprintf("%.0f,%.0f,%.17g,%.17g,%.17g,%.17g\n", bars.date[i],
                                         bars.time[i], bars.open[i], bars.high[i], bars.low[i],
                                         bars.close[i])
                           .toUtf8());
    }

    Result run(QStringList args)
    {
        QProcess process;
        process.start(QStringLiteral(QVX_BIN_DIR "/qvxcli"), QStringList{u"formula"_s} + args);
        EXPECT_TRUE(process.waitForFinished(30000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    QString barsFile;
    GeneratedBars bars = generateBars(120, 3);
};

TEST_F(FormulaCommand, PrintsEveryOutputLinePerBarAsTheEngineComputesIt)
{
    const Result r = run({u"--indicator"_s, u"MACD"_s, u"--library"_s,
                          QStringLiteral(QVX_SOURCE_DIR "/resources/Chart.ind"), u"--bars"_s,
                          barsFile, u"--param"_s, u"short=10"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rows = r.out.trimmed().split(u'\n');
    ASSERT_EQ(rows.size(), 121);
    EXPECT_EQ(rows.at(0), u"bar,dif,dea,macd"_s);

    FormulaEngine engine;
    engine.feed(u"date"_s, bars.date).feed(u"time"_s, bars.time).feed(u"open"_s, bars.open);
    engine.feed(u"high"_s, bars.high).feed(u"low"_s, bars.low).feed(u"close"_s, bars.close);
    ASSERT_TRUE(engine.gs->CompileText(u"DIF:EMA(CLOSE,10)-EMA(CLOSE,26);DEA:EMA(DIF,9);"
                                       "MACD:(DIF-DEA)*2;"_s));
    for (int bar : {0, 50, 119}) {
        QString expected = QString::number(bar);
        for (const QString &name : {u"dif"_s, u"dea"_s, u"macd"_s})
            expected += u',' + QString::asprintf("%.17g", engine.values(name)[size_t(bar)]);
        EXPECT_EQ(rows.at(bar + 1), expected);
    }
}

TEST_F(FormulaCommand, MissingValuesAreEmptyCellsAndConstantsFillEveryBar)
{
    QFile formula(dir.filePath(u"f.Wfc"_s));
    ASSERT_TRUE(formula.open(QIODevice::WriteOnly));
    formula.write("N:=INPUT(1,100,20,2);\r\nX:IF(BARSCOUNT(C)>N,C,-10000000);\r\nLEVEL:50;\r\n");
    formula.close();
    const Result r =
        run({u"--file"_s, formula.fileName(), u"--bars"_s, barsFile, u"--param"_s, u"N=1"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList rows = r.out.split(u'\n');
    EXPECT_EQ(rows.at(0), u"bar,x,level"_s);
    EXPECT_EQ(rows.at(1), u"0,,50"_s);
    EXPECT_EQ(rows.at(2), u"1,%1,50"_s.arg(QString::asprintf("%.17g", bars.close[1])));
}

TEST_F(FormulaCommand, TranslatedProgramAndJson)
{
    Result r = run({u"--text"_s, u"X:C+O*2;"_s, u"--translated"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"@_0_0:=O*2\nX:C+@_0_0\n"_s);

    r = run({u"--text"_s, u"X:C*2;STICKLINE(C>O,C,O,2,0);"_s, u"--bars"_s, barsFile, u"--json"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json.value(u"bars"_s).toInt(), 120);
    EXPECT_EQ(json.value(u"items"_s).toArray().size(), 2);
    const QJsonArray values =
        json.value(u"outputs"_s).toArray().at(0).toObject().value(u"values"_s).toArray();
    ASSERT_EQ(values.size(), 120);
    EXPECT_EQ(values.at(7).toDouble(), bars.close[7] * 2);
}

TEST_F(FormulaCommand, ErrorsExitWithTheEngineText)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        QString err;
    } cases[] = {
        {{u"--text"_s, u"X:=MA(C,5;"_s}, 1, u"第 1 行:括号不匹配\n"_s},
        // A multi-line engine text is printed on one line.
        {{u"--text"_s, u"X:C+NOPE;"_s}, 1, u": 第1行发现错误:X:C+NOPE\n"_s},
        {{u"--text"_s, u"X:MA(C,0);"_s}, 1, u"MA(X,N) N不能小于1!\n"_s},
        {{u"--text"_s, u"X:C;"_s, u"--param"_s, u"N=3"_s},
         2,
         u"qvxcli: the formula has no parameter N\n"_s},
        {{u"--indicator"_s, u"NOPE"_s, u"--library"_s, dir.filePath(u"none.ind"_s)}, 2, {}},
        {{u"--text"_s, u"X:C;"_s, u"--file"_s, u"f"_s}, 2, {}},
    };
    for (Case &c : cases) {
        const Result r = run(c.args + QStringList{u"--bars"_s, barsFile});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        if (!c.err.isEmpty()) {
            EXPECT_EQ(r.err, c.err) << c.args.join(u' ').toStdString();
        }
    }
}

} // namespace
