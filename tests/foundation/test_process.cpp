#include "foundation/Platform.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A copy of a system program under a name of our own, so only our process matches.
QString copyProgram(const QTemporaryDir &dir, const QString &from, const QString &name)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(QFile::copy(from, path));
    return path;
}

} // namespace

TEST(Processes, FoundByExecutablePathAndEndedPolitely)
{
    QTemporaryDir dir;
    const QString launcher = copyProgram(dir, u"/bin/sleep"_s, u"qvxtum"_s);
    QProcess process;
    process.start(launcher, {u"30"_s});
    ASSERT_TRUE(process.waitForStarted());

    EXPECT_EQ(FindProcessByName(launcher), process.processId());
    // Same base name elsewhere is another program.
    QTemporaryDir other;
    const QString namesake = copyProgram(other, u"/bin/sleep"_s, u"qvxtum"_s);
    EXPECT_EQ(FindProcessByName(namesake), 0);
    EXPECT_EQ(FindProcessByName(dir.filePath(u"absent"_s)), 0);

    EXPECT_TRUE(KillProcessByName(launcher));
    EXPECT_TRUE(process.waitForFinished(1000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit); // ended by a signal
    EXPECT_EQ(FindProcessByName(launcher), 0);
}

TEST(Processes, KilledWhenItIgnoresTheRequest)
{
    QTemporaryDir dir;
    const QString shell = copyProgram(dir, u"/bin/bash"_s, u"stubborn"_s);
    QProcess process;
    process.start(shell, {u"-c"_s, u"trap '' TERM; echo ready; read -t 60 line"_s});
    ASSERT_TRUE(process.waitForReadyRead(5000));
    EXPECT_TRUE(KillProcessByName(shell));
    EXPECT_TRUE(process.waitForFinished(1000));
    EXPECT_EQ(FindProcessByName(shell), 0);
}
