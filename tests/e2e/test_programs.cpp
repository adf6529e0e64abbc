// The programs as users and scripts run them.
#include "WaitFor.h"
#include "foundation/TextCodec.h"
#include "launcher/USoftDistribution.h"
#include "net/NetWait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString BinDir = QStringLiteral(QVX_BIN_DIR);

struct ProgramRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun run(const QString &program, const QStringList &args, const QString &workDir = QString(),
               const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A program directory with its own copy of qvxpro, so the log lands there.
QString installTerminal(const QTemporaryDir &dir)
{
    const QString exe = dir.filePath(u"qvxpro"_s);
    EXPECT_TRUE(QFile::copy(BinDir + u"/qvxpro"_s, exe));
    return exe;
}

} // namespace

TEST(Qvxcli, DistWriteThenReadGivesBackTheSameForm)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"d.ini"_s);
    writeFile(ini, u"[Distribution]\nSoftName=金银交易终端\nTradeHostB=b.example\n"
                   "TradeHost5B=5b.example\nCompHomepage=www.example.com\nCompanyName=金银公司\n"
                   "TradePort=4791\nSoftStatement=© <CompShortName>\n"_s.toUtf8());
    writeFile(dir.filePath(u"soft.gif"_s), QByteArray("GIF89a\x01\x00\x01\x00", 10));
    const QString dst = dir.filePath(u"Distribution.dst"_s);
    const ProgramRun written =
        run(BinDir + u"/qvxcli"_s, {u"dist"_s, u"write"_s, u"--from"_s, ini, u"--out"_s, dst,
                                    u"--soft-title"_s, dir.filePath(u"soft.gif"_s)});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();

    const ProgramRun shown = run(BinDir + u"/qvxcli"_s, {u"dist"_s, u"read"_s, dst});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1 + 51 + 2);
    EXPECT_EQ(lines[0], u"[Distribution]"_s);
    EXPECT_LT(lines.indexOf(u"TradeHost5B=5b.example"_s), lines.indexOf(u"TradeHostB=b.example"_s));
    EXPECT_LT(lines.indexOf(u"CompanyName=金银公司"_s),
              lines.indexOf(u"CompHomepage=www.example.com"_s));
    EXPECT_TRUE(lines.contains(u"SoftName=金银交易终端"_s));
    EXPECT_TRUE(lines.contains(u"TradePort=4791"_s));
    EXPECT_TRUE(lines.contains(u"ImgSoftTitleClassName=TGIFImage"_s));
    EXPECT_EQ(lines[52], u"SoftTitlePicture=10 TGIFImage"_s);
    EXPECT_EQ(lines[53], u"CompanyTitlePicture=0"_s);

    // What read prints is itself a valid input that writes the same bytes.
    const QString again = dir.filePath(u"again.ini"_s);
    writeFile(again, QStringList(lines.mid(0, 52)).join(u'\n').toUtf8());
    const QString dst2 = dir.filePath(u"again.dst"_s);
    ASSERT_EQ(run(BinDir + u"/qvxcli"_s, {u"dist"_s, u"write"_s, u"--from"_s, again, u"--out"_s,
                                          dst2, u"--soft-title"_s, dir.filePath(u"soft.gif"_s)})
                  .exitCode,
              0);
    QFile a(dst), b(dst2);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

TEST(Qvxcli, BadInputExitsWithTwoAndOneLine)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(u"bad.ini"_s);
    writeFile(ini, "[Distribution]\nTradePort=many\n");
    writeFile(dir.filePath(u"unknown.ini"_s), "[Distribution]\nNoSuchKey=1\n");
    writeFile(dir.filePath(u"junk.dst"_s), "\x05\x00");
    writeFile(dir.filePath(u"text.png"_s), "not a picture");
    const QString cli = BinDir + u"/qvxcli"_s;
    const QString out = dir.filePath(u"o.dst"_s);
    const QList<QStringList> cases = {
        {u"dist"_s, u"write"_s, u"--from"_s, ini, u"--out"_s, out},
        {u"dist"_s, u"write"_s, u"--from"_s, dir.filePath(u"unknown.ini"_s), u"--out"_s, out},
        {u"dist"_s, u"write"_s, u"--from"_s, dir.filePath(u"absent.ini"_s), u"--out"_s, out},
        {u"dist"_s, u"write"_s, u"--from"_s, dir.filePath(u"unknown.ini"_s)},
        {u"dist"_s, u"write"_s, u"--from"_s, ini, u"--out"_s, out, u"--soft-title"_s,
         dir.filePath(u"text.png"_s)},
        {u"dist"_s, u"read"_s, dir.filePath(u"junk.dst"_s)},
        {u"dist"_s, u"read"_s, dir.filePath(u"absent.dst"_s)},
        {u"dist"_s, u"write"_s, u"--form"_s, ini, u"--out"_s, out}, // unknown option
        {u"dist"_s},
        {},
    };
    for (const QStringList &args : cases) {
        const ProgramRun r = run(cli, args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

TEST(Qvxpro, WithoutSwitchExitsAtOnceAndLogsNothing)
{
    QTemporaryDir dir;
    const QString exe = installTerminal(dir);
    const ProgramRun r = run(exe, {});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"qvxpro.log"_s)));
}

TEST(Qvxpro, DebugSwitchWritesStartUpToTheLogBesideIt)
{
    QTemporaryDir dir;
    const QString exe = installTerminal(dir);
    writeFile(dir.filePath(u"qvxtum.new"_s), "new launcher");
    // The start ends in the login dialog, which waits for the user: the log
    // shows the steps up to it, then the test ends the program.
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    p.start(exe, {u"debug"_s});
    ASSERT_TRUE(p.waitForStarted(5000));
    const auto logText = [&] {
        QFile log(dir.filePath(u"qvxpro.log"_s));
        return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    };
    ASSERT_TRUE(WaitFor([&] { return logText().contains("Window opens: TfrmLoginX"); }, 30000));
    p.terminate();
    p.waitForFinished(5000);
    const QList<QByteArray> lines = logText().split('\n');
    ASSERT_GE(lines.size(), 2);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].endsWith('\r'));
        EXPECT_GT(lines[i].indexOf(';'), 0);
    }
    EXPECT_TRUE(lines[0].endsWith(";Start: debug\r"));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"qvxtum"_s))); // launcher installed
}

namespace {

// Help and version to standard output with exit 0, without a display for the
// windowed programs too.
void expectHelpAndVersion(const QStringList &programs, const QProcessEnvironment &env)
{
    for (const QString &program : programs) {
        for (const QString &option : {u"--help"_s, u"-h"_s, u"--version"_s}) {
            const ProgramRun r = run(BinDir + u'/' + program, {option}, QString(), env);
            EXPECT_EQ(r.exitCode, 0) << program.toStdString() << ' ' << option.toStdString();
            EXPECT_FALSE(r.out.isEmpty()) << program.toStdString() << ' ' << option.toStdString();
            if (option == u"--version"_s) {
                EXPECT_TRUE(r.out.startsWith(program + u' ')) << r.out.toStdString();
            }
        }
    }
}

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

} // namespace

TEST(Programs, HelpAndVersion)
{
    expectHelpAndVersion({u"qvxcli"_s, u"qvxserver"_s, u"qvxlng"_s}, withoutDisplay());
}

// The windowed programs answer help and version without a display; otherwise
// they say on one line that there is none.
TEST(QvxproAndLauncher, HelpAndVersionWithoutADisplay)
{
    const QProcessEnvironment noDisplay = withoutDisplay();
    expectHelpAndVersion({u"qvxtum"_s, u"qvxpro"_s}, noDisplay);
    QTemporaryDir dir;
    for (const QStringList &command :
         {QStringList{BinDir + u"/qvxtum"_s}, QStringList{installTerminal(dir), u"DEBUG"_s}}) {
        const ProgramRun r = run(command[0], command.mid(1), dir.path(), noDisplay);
        EXPECT_EQ(r.exitCode, 2) << command[0].toStdString();
        EXPECT_TRUE(r.err.contains(u"no display"_s)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    }
}
