#include "foundation/USysDebugLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DebugLog, AppendsOneTimeStampedLinePerCall)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(u"qvxpro.log"_s);
    SetDebugLogFileName(log);
    DebugLog(u"first"_s);
    DebugLogFmt("%s  %s  Count: %d", "TProducts", u"写入"_s, 42);
    SetDebugLogFileName(QString());

    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(";first\r"));
    EXPECT_TRUE(lines[1].endsWith(";TProducts  \xd0\xb4\xc8\xeb  Count: 42\r")); // code page 936
    EXPECT_GT(lines[0].indexOf(';'), 8); // date and time before the separator
    EXPECT_TRUE(lines[2].isEmpty());
}

TEST(DebugLog, UnwritableFileIsSilent)
{
    SetDebugLogFileName(u"/nonexistent-dir/x.log"_s);
    DebugLog(u"lost"_s);
    SetDebugLogFileName(QString());
    EXPECT_FALSE(QFile::exists(u"/nonexistent-dir/x.log"_s));
}

TEST(DebugLog, DefaultsToTheExecutableNameWithLog)
{
    EXPECT_TRUE(DebugLogFileName().endsWith(u"/foundation_tests.log"_s));
}
