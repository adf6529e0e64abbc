// The chart's files read from outside: bars CSV and the page template.
#include "charts/BarsCsv.h"
#include "charts/ChartTemplateFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QString writeTemp(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(u"bars.csv"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

} // namespace

TEST(BarsCsvFile, DatesAndTimesAreCheckedBeforeTheyBecomeBarTimes)
{
    QTemporaryDir dir;
    const struct
    {
        const char *row;
        bool read;
        quint32 time;
    } cases[] = {
        {"20261215,930,1,2,0.5,1.5", true, 1797327000},
        {"19700101,0,1,2,0.5,1.5", true, 0},
        {"1e20,930,1,2,0.5,1.5", false, 0},
        {"-1e20,930,1,2,0.5,1.5", false, 0},
        {"20261215,1e300,1,2,0.5,1.5", false, 0},
        {"20261315,930,1,2,0.5,1.5", false, 0},
        {"20261215,975,1,2,0.5,1.5", false, 0},
        {"21991231,0,1,2,0.5,1.5", false, 0},
    };
    for (const auto &c : cases) {
        QList<TChartData> bars;
        QString error;
        const QString path =
            writeTemp(dir, QByteArray("date,time,open,high,low,close\n") + c.row + '\n');
        EXPECT_EQ(BarsCsv::Read(path, bars, error), c.read) << c.row;
        if (c.read) {
            ASSERT_EQ(bars.size(), 1);
            EXPECT_EQ(bars[0].Time, c.time) << c.row;
        } else {
            EXPECT_TRUE(error.contains(u"line 2"_s)) << error.toStdString();
        }
    }
    QList<TChartData> bars;
    QString error;
    ASSERT_TRUE(BarsCsv::Read(writeTemp(dir, "time,open,high,low,close\n1e20,1,2,0.5,1.5\n"
                                             "-5,1,2,0.5,1.5\n"),
                              bars, error));
    EXPECT_EQ(bars[0].Time, 0u);
    EXPECT_EQ(bars[1].Time, 4294967295u);
}

TEST(ChartTemplateFileTest, NamesOutsideCodePage936ComeBackWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"chartind.dat"_s);
    const QStringList names = {u"MA"_s, u"均线"_s, u"€URO"_s, u"😀"_s, u"한"_s};
    ASSERT_TRUE(ChartTemplateFile::Write(path, names));
    EXPECT_EQ(ChartTemplateFile::Read(path), names);
    // Names code page 936 holds keep the plain form.
    ASSERT_TRUE(ChartTemplateFile::Write(path, {u"MA"_s, u"均线"_s}));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("MA\r\n\xbe\xf9\xcf\xdf\r\n"));
}
