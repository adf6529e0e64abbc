#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "session/UStartup.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(Startup, LaunchSwitches)
{
    const struct
    {
        QStringList args;
        bool allowed;
    } cases[] = {
        {{}, false},
        {{u"-QVXUM"_s}, true},
        {{u"qvxum"_s}, true},
        {{u"Debug"_s}, true},
        {{u"-debug"_s}, true},
        {{u"/DEBUG"_s}, true},
        {{u"--debug"_s}, false},
        {{u"QVXUMX"_s}, false},
        {{u"other"_s, u"-QvxUm"_s}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HasLaunchSwitch(c.args), c.allowed) << c.args.join(u' ').toStdString();
}

TEST(Startup, ReplaceLauncherWithoutNewCopyDoesNothing)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"qvxtum"_s), "old");
    ReplaceLauncher(dir.path());
    EXPECT_EQ(readFile(dir.filePath(u"qvxtum"_s)), "old");
}

TEST(Startup, ReplaceLauncherInstallsTheNewCopyAndKeepsIt)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"qvxtum.new"_s), "new launcher");
    QFile::setPermissions(dir.filePath(u"qvxtum.new"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ReplaceLauncher(dir.path()); // no old launcher: still copied
    EXPECT_EQ(readFile(dir.filePath(u"qvxtum"_s)), "new launcher");
    EXPECT_TRUE(QFile::permissions(dir.filePath(u"qvxtum"_s)) & QFile::ExeOwner);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"qvxtum.new"_s)));
    EXPECT_FALSE(QFile::exists(dir.filePath(u"qvxtum.part"_s)));
}

TEST(Startup, ANewLauncherTakesTheModeOfTheOneItReplaces)
{
    // An update brings no file modes: qvxtum.new arrives as plain data.
    QTemporaryDir dir;
    writeFile(dir.filePath(u"qvxtum"_s), "old launcher");
    QFile::setPermissions(dir.filePath(u"qvxtum"_s),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(dir.filePath(u"qvxtum.new"_s), "new launcher");
    QFile::setPermissions(dir.filePath(u"qvxtum.new"_s), QFile::ReadOwner | QFile::WriteOwner);
    ReplaceLauncher(dir.path());
    EXPECT_EQ(readFile(dir.filePath(u"qvxtum"_s)), "new launcher");
    EXPECT_TRUE(QFile::permissions(dir.filePath(u"qvxtum"_s)) & QFile::ExeOwner);
}

TEST(Startup, ReplaceLauncherEndsTheRunningLauncher)
{
    QTemporaryDir dir;
    const QString launcher = dir.filePath(u"qvxtum"_s);
    ASSERT_TRUE(QFile::copy(u"/bin/sleep"_s, launcher));
    writeFile(dir.filePath(u"qvxtum.new"_s), "new launcher");
    QProcess running;
    running.start(launcher, {u"30"_s});
    ASSERT_TRUE(running.waitForStarted());

    ReplaceLauncher(dir.path());
    EXPECT_TRUE(running.waitForFinished(1000));
    EXPECT_EQ(readFile(launcher), "new launcher");
}

TEST(Startup, DesignModeFromCntConfigWhileServersStayDefault)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"CntConfig.ini"_s),
              "[Client]\r\nDebug=1\r\n[SvrConfig]\r\nQVX_Host=10.9.9.9\r\n");
    TClientConfig config;
    LaunchMode mode;
    LoadConfig(config, mode, dir.path());
    EXPECT_TRUE(mode.DesignMode);
    EXPECT_EQ(config.QVX_Host, u"127.0.0.1"_s); // not in debug mode

    LaunchMode none;
    QTemporaryDir empty;
    LoadConfig(config, none, empty.path());
    EXPECT_FALSE(none.DesignMode);
}

TEST(Startup, StartTerminalLogsItsSteps)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"CntConfig.ini"_s), "[SvrConfig]\r\nQVX_Host=10.9.9.9\r\n");
    SetDebugLogFileName(dir.filePath(u"qvxpro.log"_s));
    TClientConfig config;
    const LaunchMode mode = StartTerminal({u"debug"_s}, config, dir.path());
    SetDebugLogFileName(QString());
    EXPECT_TRUE(mode.DebugMode);
    EXPECT_FALSE(mode.DesignMode);
    EXPECT_EQ(config.QVX_Host, u"10.9.9.9"_s);
    const QByteArray log = readFile(dir.filePath(u"qvxpro.log"_s));
    EXPECT_TRUE(log.contains(";Start: debug\r\n"));
    EXPECT_TRUE(log.contains(";Debug mode 1, design mode 0\r\n"));
    EXPECT_TRUE(log.contains("10.9.9.9:4791"));
}
