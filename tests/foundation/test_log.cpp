#include "foundation/USysDebugLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

TEST(DebugLog, RotatesAtTenMebibytesKeepingOnePreviousFile)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(u"qvxpro.log"_s);
    SetDebugLogFileName(log);
    const QString filler(1000, u'x');
    const qint64 limit = 10 * 1024 * 1024;
    int lines = 0;
    while (!QFile::exists(log + u".1"_s) && lines < 30000) {
        DebugLog(u"%1 %2"_s.arg(lines++).arg(filler));
        // Flushed per line: what was logged is in the file at once.
        ASSERT_TRUE(QFile::exists(log + u".1"_s) || QFileInfo(log).size() >= lines * 1000);
    }
    ASSERT_TRUE(QFile::exists(log + u".1"_s));
    EXPECT_LE(QFileInfo(log + u".1"_s).size(), limit);
    EXPECT_GT(QFileInfo(log + u".1"_s).size(), limit - 2000);
    const qint64 first = QFileInfo(log + u".1"_s).size();
    while (QFileInfo(log + u".1"_s).size() == first && lines < 30000)
        DebugLog(u"%1 %2"_s.arg(lines++).arg(filler));
    SetDebugLogFileName(QString());
    // The second rotation replaced the first previous file: two files, never more.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    QFile previous(log + u".1"_s);
    ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
    EXPECT_FALSE(previous.readLine().contains(";0 x"));
    EXPECT_LT(lines, 25000);
}

TEST(DebugLog, ADeviceIsWrittenWithoutWarnings)
{
    static int warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &) { ++warnings; });
    SetDebugLogFileName(u"/dev/null"_s);
    for (int i = 0; i < 3; ++i)
        DebugLog(u"nowhere"_s);
    SetDebugLogFileName(QString());
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, 0);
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
