// qvxtum as users start it: a copied installation, a real FTP server, stand-in
// programs that record how they were started.
#include "../launcher/FtpTestServer.h"
#include "../launcher/LauncherFixture.h"
#include "WaitFor.h"
#include "foundation/Platform.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UUpdateItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

namespace {

const QString BinDir = QStringLiteral(QVX_BIN_DIR);
const QString User = u"qvxuser"_s;
const QString Password = u"Pa55-word.x"_s;
const QStringList StartedTerminal = {u"qvxpro"_s, u"-QVXUM"_s};

class LauncherRun : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(root.path(), User, Password);
        ASSERT_TRUE(server->isRunning());
        dir = install.path() + u"/app"_s;
        QDir().mkpath(dir);
        ASSERT_TRUE(QFile::copy(BinDir + u"/qvxtum"_s, dir + u"/qvxtum"_s));
        writeDescriptor(dir, server->port(), u"/lists"_s);
        writeSettings(User, Password);
    }

    // The installation's settings as shipped: the test key, unsigned lists refused.
    void writeSettings(const QString &user, const QString &password,
                       const QString &key = fixturePublicKey(), bool allowUnsigned = false)
    {
        writeFile(dir + u"/qvxtum.ini"_s,
                  u"[FTP]\r\nUser=%1\r\nPassword=%2\r\n[Update]\r\nPublicKey=%3\r\n"
                  "AllowUnsignedUpdates=%4\r\n"_s.arg(user, password, key)
                      .arg(int(allowUnsigned))
                      .toLatin1());
    }
    // Signs the list on the server with the test key.
    void sign(qint64 sequence, const QStringList &programs = {},
              const QString &listName = u"client.lst"_s,
              const QDateTime &expires = QDateTime::currentDateTimeUtc().addDays(30))
    {
        ASSERT_TRUE(signList(root.filePath(u"lists/"_s + listName), sequence, expires, programs));
    }
    // A file on the server and its item in the list, with the digest given or
    // the file's own.
    void publish(const QString &sourcePath, const QString &desPath, const QString &name,
                 const QByteArray &content, const QString &checkSum = {},
                 const QString &listName = u"client.lst"_s)
    {
        writeFile(root.filePath(QString(sourcePath).replace(u'\\', u'/') + u'/' + name), content);
        list(sourcePath, desPath, name, checkSum.isEmpty() ? md5Of(content) : checkSum, listName);
    }
    void list(const QString &sourcePath, const QString &desPath, const QString &name,
              const QString &checkSum, const QString &listName = u"client.lst"_s)
    {
        addItem(items, sourcePath, desPath, name, checkSum);
        writeFile(root.filePath(u"lists/"_s + listName), items.encoded());
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"XDG_CONFIG_HOME"_s, install.path() + u"/config"_s);
        return env;
    }
    int run(const QString &program, const QStringList &args = {}, const QByteArray &input = {})
    {
        QProcess p;
        p.setProcessEnvironment(environment());
        p.start(program, args);
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
        lastError = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    }
    int runLauncher() { return run(dir + u"/qvxtum"_s); }
    QString local(const QString &name) const { return dir + u'/' + name; }
    QStringList filesInDir() const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir root;
    QTemporaryDir install;
    QString dir;
    std::unique_ptr<FtpTestServer> server;
    TUpdateItems items;
    QString lastError;
};

} // namespace

TEST_F(LauncherRun, BringsDifferingFilesUpToDateThenStartsTheTerminal)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(local(u"gone.txt"_s), "kept although the server lacks it");
    writeFile(local(u"changed.txt"_s), "old");
    writeFile(local(u"same.txt"_s), "same");
    QDir(dir).mkpath(u"lang"_s);
    list(u"files"_s, QString(), u"gone.txt"_s, md5Of("newer"));
    publish(u"files"_s, QString(), u"changed.txt"_s, "new content");
    publish(u"files"_s, QString(), u"same.txt"_s, "same");
    publish(u"files"_s, QString(), u"upper.txt"_s, "upper", md5Of("upper").toUpper());
    publish(u"files/sub"_s, QString(), u"forward.txt"_s, "forward");
    publish(u"files\\sub"_s, QString(), u"back.txt"_s, "back");
    publish(u"files"_s, u"lang"_s, u"English.lng"_s, "English");
    sign(1);

    EXPECT_EQ(runLauncher(), 0);
    EXPECT_EQ(startedWith(dir, 5000), StartedTerminal);
    EXPECT_EQ(readFile(local(u"gone.txt"_s)), "kept although the server lacks it");
    EXPECT_EQ(readFile(local(u"changed.txt"_s)), "new content");
    EXPECT_EQ(readFile(local(u"upper.txt"_s)), "upper");
    EXPECT_EQ(readFile(local(u"forward.txt"_s)), "forward");
    EXPECT_EQ(readFile(local(u"back.txt"_s)), "back");
    EXPECT_EQ(readFile(local(u"lang/English.lng"_s)), "English");
    EXPECT_EQ(server->sentFiles(u"files/English.lng"_s),
              QStringList({u"lists/client.lst"_s, u"lists/client.lst.sig"_s, u"files/changed.txt"_s,
                           u"files/upper.txt"_s, u"files/sub/forward.txt"_s,
                           u"files/sub/back.txt"_s, u"files/English.lng"_s}));
    const QStringList expectedFiles = {u"Distribution.dst"_s, u"back.txt"_s,   u"changed.txt"_s,
                                       u"forward.txt"_s,      u"gone.txt"_s,   u"qvxpro"_s,
                                       u"qvxtum"_s,           u"qvxtum.ini"_s, u"qvxtum.log"_s,
                                       u"qvxtum.state"_s,     u"same.txt"_s,   u"started.txt"_s,
                                       u"upper.txt"_s};
    EXPECT_EQ(filesInDir(), expectedFiles);
    const QByteArray log = readFile(local(u"qvxtum.log"_s));
    EXPECT_FALSE(log.contains(Password.toLatin1()));
    EXPECT_EQ(log.count("signed, sequence 1"), 1);
}

TEST_F(LauncherRun, AMismatchingDownloadKeepsTheOldFileAndStopsTheUpdate)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(local(u"bad.txt"_s), "old bad");
    writeFile(local(u"later.txt"_s), "old later");
    publish(u"files"_s, QString(), u"bad.txt"_s, "not what the list says", md5Of("expected"));
    publish(u"files"_s, QString(), u"later.txt"_s, "new later");
    sign(1);

    EXPECT_EQ(runLauncher(), 0);
    EXPECT_EQ(startedWith(dir, 5000), StartedTerminal);
    EXPECT_EQ(readFile(local(u"bad.txt"_s)), "old bad");
    EXPECT_EQ(readFile(local(u"later.txt"_s)), "old later");
    EXPECT_FALSE(server->sentFiles(u"files/bad.txt"_s).contains(u"files/later.txt"_s));
    EXPECT_EQ(filesInDir().filter(u".txt"_s),
              QStringList({u"bad.txt"_s, u"later.txt"_s, u"started.txt"_s}));
}

TEST_F(LauncherRun, AZeroByteListMeansNothingToUpdate)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(root.filePath(u"lists/client.lst"_s), QByteArray());
    EXPECT_EQ(runLauncher(), 0);
    EXPECT_EQ(startedWith(dir, 5000), StartedTerminal);
    EXPECT_TRUE(server->sentFiles().isEmpty());
}

TEST_F(LauncherRun, NoServerOrARefusedLoginTouchesNothing)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(local(u"changed.txt"_s), "old");
    publish(u"files"_s, QString(), u"changed.txt"_s, "new");
    const struct
    {
        int port;
        QString password;
    } cases[] = {{ClosedPort(), Password}, {server->port(), u"wrong-pass1"_s}};
    for (const auto &c : cases) {
        QFile::remove(local(u"started.txt"_s));
        writeDescriptor(dir, c.port, u"/lists"_s);
        writeSettings(User, c.password);
        EXPECT_EQ(runLauncher(), 0);
        EXPECT_EQ(startedWith(dir, 5000), StartedTerminal) << c.port;
        EXPECT_EQ(readFile(local(u"changed.txt"_s)), "old");
    }
    EXPECT_TRUE(server->sentFiles().isEmpty());
    EXPECT_FALSE(readFile(local(u"qvxtum.log"_s)).contains("wrong-pass1"));
}

TEST_F(LauncherRun, APathLeavingTheProgramDirectoryFailsTheItem)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(local(u"later.txt"_s), "old later");
    publish(u"files"_s, u"..\\"_s, u"escaped.txt"_s, "escaped");
    publish(u"files"_s, QString(), u"later.txt"_s, "new later");
    sign(1);

    EXPECT_EQ(runLauncher(), 0);
    EXPECT_EQ(startedWith(dir, 5000), StartedTerminal);
    EXPECT_FALSE(QFile::exists(install.filePath(u"escaped.txt"_s)));
    EXPECT_EQ(readFile(local(u"later.txt"_s)), "old later");
    EXPECT_EQ(server->sentFiles(u"lists/client.lst.sig"_s),
              QStringList({u"lists/client.lst"_s, u"lists/client.lst.sig"_s}));
}

TEST_F(LauncherRun, ASignedListIsUsedOnlyWithAValidSignature)
{
    writeStandIn(dir, u"qvxpro"_s);
    const QString cli = BinDir + u"/qvxcli"_s;
    const QString key = install.filePath(u"publisher.key"_s);
    const QString otherKey = install.filePath(u"other.key"_s);
    const QString listFile = root.filePath(u"lists/client.lst"_s);
    ASSERT_EQ(run(cli, {u"dist"_s, u"keygen"_s, u"--out"_s, key}), 0);
    ASSERT_EQ(run(cli, {u"dist"_s, u"keygen"_s, u"--out"_s, otherKey}), 0);
    // The settings as the publisher writes them: the password never on a command line.
    QFile::remove(local(u"qvxtum.ini"_s));
    ASSERT_EQ(run(cli,
                  {u"dist"_s, u"launcher-settings"_s, u"--out"_s, local(u"qvxtum.ini"_s),
                   u"--user"_s, User, u"--public-key"_s, key + u".pub"_s, u"--password-stdin"_s},
                  Password.toLatin1() + '\n'),
              0);
    EXPECT_FALSE(readFile(local(u"qvxtum.ini"_s)).contains(Password.toLatin1()));

    QDir(root.path()).mkpath(u"lists"_s);
    const QString published = root.filePath(u"pub"_s);
    writeFile(published + u"/app.txt"_s, "signed content");
    ASSERT_EQ(run(cli, {u"dist"_s, u"make-list"_s, u"--dir"_s, published, u"--source-path"_s,
                        u"/pub"_s, u"--out"_s, listFile}),
              0);
    const QByteArray signedList = readFile(listFile);
    const struct
    {
        const char *name;
        QString signingKey; // empty: no signature file
        QByteArray served;  // the list on the server when it differs from the signed one
        bool updated;
    } cases[] = {
        {"no signature", QString(), {}, false},
        {"forged", otherKey, {}, false},
        {"list changed after signing", key, signedList + signedList, false},
        {"valid", key, {}, true},
    };
    for (const auto &c : cases) {
        writeFile(local(u"app.txt"_s), "old");
        QFile::remove(local(u"started.txt"_s));
        QFile::remove(listFile + u".sig"_s);
        writeFile(listFile, signedList);
        const QStringList signArgs = {u"dist"_s,      u"sign"_s,      u"--key"_s,      c.signingKey,
                                      u"--list"_s,    listFile,       u"--sequence"_s, u"1"_s,
                                      u"--expires"_s, u"2099-01-01"_s};
        if (!c.signingKey.isEmpty()) {
            ASSERT_EQ(run(cli, signArgs), 0);
        }
        if (!c.served.isEmpty())
            writeFile(listFile, c.served);
        EXPECT_EQ(runLauncher(), 0) << c.name;
        EXPECT_EQ(startedWith(dir, 5000), StartedTerminal) << c.name;
        EXPECT_EQ(readFile(local(u"app.txt"_s)), c.updated ? "signed content" : "old") << c.name;
    }
    const QByteArray log = readFile(local(u"qvxtum.log"_s));
    EXPECT_FALSE(log.contains("AllowUnsignedUpdates"));
    EXPECT_EQ(log.count("Update refused"), 3);
}

TEST_F(LauncherRun, ChoosesTheListAndTheProgramByWhatIsInstalled)
{
    for (const QString &listName : {u"admin"_s, u"client"_s, u"manager"_s}) {
        items.Clear();
        publish(u"files/"_s + listName, QString(), listName + u".txt"_s, listName.toLatin1(), {},
                listName + u".lst"_s);
        sign(1, {}, listName + u".lst"_s);
    }
    const struct
    {
        QStringList installed;
        QString listed;
        QString started;
    } cases[] = {
        {{u"qvxpro"_s, u"qvxadmin"_s}, u"admin"_s, u"qvxadmin"_s},
        {{u"qvxpro"_s, u"qvxmanager"_s}, u"client"_s, u"qvxmanager"_s},
        {{u"qvxpro"_s}, u"client"_s, u"qvxpro"_s},
        {{u"qvxmanager"_s}, u"manager"_s, u"qvxmanager"_s},
    };
    for (const auto &c : cases) {
        for (const QString &name : {u"qvxpro"_s, u"qvxadmin"_s, u"qvxmanager"_s, u"started.txt"_s,
                                    u"admin.txt"_s, u"client.txt"_s, u"manager.txt"_s})
            QFile::remove(local(name));
        for (const QString &program : c.installed)
            writeStandIn(dir, program);
        EXPECT_EQ(runLauncher(), 0);
        EXPECT_EQ(startedWith(dir, 5000), QStringList({c.started, u"-QVXUM"_s}));
        QStringList fetched;
        for (const QString &listName : {u"admin"_s, u"client"_s, u"manager"_s}) {
            if (QFile::exists(local(listName + u".txt"_s)))
                fetched << listName;
        }
        EXPECT_EQ(fetched, QStringList(c.listed)) << c.installed.join(u' ').toStdString();
    }
}

TEST_F(LauncherRun, TheTerminalInstallsADownloadedLauncherForTheNextRun)
{
    ASSERT_TRUE(QFile::copy(BinDir + u"/qvxpro"_s, local(u"qvxpro"_s)));
    const QByteArray newLauncher = "#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/new-ran.txt\"\n";
    publish(u"files"_s, QString(), u"qvxtum.new"_s, newLauncher);
    sign(1, {u"qvxtum.new"_s});

    EXPECT_EQ(runLauncher(), 0);
    // The terminal, started with -QVXUM, puts qvxtum.new in place of the launcher.
    const bool replaced = WaitFor(
        [this, &newLauncher] { return readFile(local(u"qvxtum"_s)) == newLauncher; }, 15000);
    KillProcessByName(local(u"qvxpro"_s));
    ASSERT_TRUE(replaced) << readFile(local(u"qvxtum.log"_s)).toStdString()
                          << readFile(local(u"qvxpro.log"_s)).toStdString();
    EXPECT_EQ(run(local(u"qvxtum"_s), {u"again"_s}), 0);
    EXPECT_EQ(readFile(local(u"new-ran.txt"_s)), "again\n");
}

TEST_F(LauncherRun, PublisherCommandsRefuseBadInputWithOneLine)
{
    const QString cli = BinDir + u"/qvxcli"_s;
    const QString key = install.filePath(u"k.key"_s);
    ASSERT_EQ(run(cli, {u"dist"_s, u"keygen"_s, u"--out"_s, key}), 0);
    const QByteArray keyBytes = readFile(key);
    EXPECT_TRUE(QFile::permissions(key) ==
                (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    writeFile(install.filePath(u"l.lst"_s), "list");
    const QList<QStringList> cases = {
        {u"keygen"_s},
        {u"keygen"_s, u"--out"_s, key},
        {u"sign"_s, u"--key"_s, install.filePath(u"l.lst"_s), u"--list"_s,
         install.filePath(u"l.lst"_s), u"--sequence"_s, u"1"_s, u"--expires"_s, u"2099-01-01"_s},
        {u"sign"_s, u"--key"_s, key, u"--list"_s, install.filePath(u"absent.lst"_s),
         u"--sequence"_s, u"1"_s, u"--expires"_s, u"2099-01-01"_s},
        {u"sign"_s, u"--key"_s, key},
        {u"sign"_s, u"--key"_s, key, u"--list"_s, install.filePath(u"l.lst"_s), u"--expires"_s,
         u"2099-01-01"_s},
        {u"sign"_s, u"--key"_s, key, u"--list"_s, install.filePath(u"l.lst"_s), u"--sequence"_s,
         u"0"_s, u"--expires"_s, u"2099-01-01"_s},
        {u"sign"_s, u"--key"_s, key, u"--list"_s, install.filePath(u"l.lst"_s), u"--sequence"_s,
         u"2"_s, u"--expires"_s, u"2020-01-01"_s},
        {u"sign"_s, u"--key"_s, key, u"--list"_s, install.filePath(u"l.lst"_s), u"--sequence"_s,
         u"2"_s, u"--expires"_s, u"2099-01-01"_s, u"--programs"_s, u"absent"_s},
        {u"make-list"_s, u"--dir"_s, install.filePath(u"absent"_s), u"--out"_s,
         install.filePath(u"o.lst"_s)},
        {u"make-list"_s, u"--dir"_s, install.path()},
        {u"launcher-settings"_s, u"--user"_s, u"x"_s},
        {u"launcher-settings"_s, u"--out"_s, install.filePath(u"q.ini"_s), u"--public-key"_s,
         install.filePath(u"absent.pub"_s)},
        {u"launcher-settings"_s, u"--out"_s, install.filePath(u"q.ini"_s), u"--public-key"_s, key},
        {u"write"_s, u"--from"_s,
         QStringLiteral(QVX_SOURCE_DIR) + u"/resources/demo/Distribution.ini"_s, u"--out"_s,
         install.filePath(u"w.dst"_s), u"--public-key"_s, key},
    };
    for (const QStringList &args : cases) {
        EXPECT_EQ(run(cli, QStringList{u"dist"_s} + args), 2) << args.join(u' ').toStdString();
        EXPECT_EQ(lastError.count(u'\n'), 1) << lastError.toStdString();
    }
    EXPECT_EQ(readFile(key), keyBytes);
    EXPECT_FALSE(QFile::exists(install.filePath(u"o.lst"_s)));
    EXPECT_FALSE(QFile::exists(install.filePath(u"l.lst.sig"_s)));
    EXPECT_FALSE(QFile::exists(install.filePath(u"q.ini"_s)));
    EXPECT_FALSE(QFile::exists(install.filePath(u"w.dst"_s)));
    // The descriptor's writer puts a right key into the launcher's settings beside it.
    ASSERT_EQ(
        run(cli, {u"dist"_s, u"write"_s, u"--from"_s,
                  QStringLiteral(QVX_SOURCE_DIR) + u"/resources/demo/Distribution.ini"_s,
                  u"--out"_s, install.filePath(u"w.dst"_s), u"--public-key"_s, key + u".pub"_s}),
        0);
    EXPECT_EQ(LauncherSettings::Load(install.filePath(u"qvxtum.ini"_s)).PublicKey,
              QString::fromLatin1(readFile(key + u".pub"_s).trimmed()));
}

TEST_F(LauncherRun, AnUnsignedListIsRefusedByDefaultAndNeverMakesAProgram)
{
    writeStandIn(dir, u"qvxpro"_s);
    writeFile(local(u"data.txt"_s), "old");
    // What an attacker on the FTP path serves: a new script under a name the
    // launcher starts in preference to the terminal.
    publish(u"files"_s, QString(), u"qvxadmin"_s, "#!/bin/sh\ntouch \"$(dirname \"$0\")/owned\"\n");
    publish(u"files"_s, QString(), u"data.txt"_s, "new");
    const QStringList before = filesInDir();

    EXPECT_EQ(runLauncher(), 0);
    EXPECT_EQ(startedWith(dir, 5000), StartedTerminal);
    EXPECT_EQ(filesInDir(), before + QStringList({u"qvxtum.log"_s, u"started.txt"_s}));
    EXPECT_EQ(readFile(local(u"data.txt"_s)), "old");
    EXPECT_TRUE(readFile(local(u"qvxtum.log"_s)).contains("Update refused"));
    EXPECT_EQ(server->sentFiles(u"lists/client.lst"_s), QStringList{u"lists/client.lst"_s});

    // Only the installation's setting takes it, loudly, and the script stays data.
    writeSettings(User, Password, fixturePublicKey(), true);
    for (int run = 0; run < 2; ++run) {
        QFile::remove(local(u"started.txt"_s));
        EXPECT_EQ(runLauncher(), 0);
        EXPECT_EQ(startedWith(dir, 5000), StartedTerminal) << run;
    }
    EXPECT_EQ(readFile(local(u"data.txt"_s)), "new");
    EXPECT_TRUE(QFile::exists(local(u"qvxadmin"_s)));
    EXPECT_FALSE(QFileInfo(local(u"qvxadmin"_s)).isExecutable());
    EXPECT_FALSE(QFile::exists(local(u"owned"_s)));
    EXPECT_EQ(
        readFile(local(u"qvxtum.log"_s)).count("WARNING: lists/client.lst: AllowUnsignedUpdates=1"),
        2);
}

TEST_F(LauncherRun, OlderAndExpiredSignedListsAreRefusedANewerOneApplies)
{
    writeStandIn(dir, u"qvxpro"_s);
    const auto serve = [this](const QByteArray &content, qint64 sequence,
                              const QDateTime &expires) {
        items.Clear();
        publish(u"files"_s, QString(), u"app.txt"_s, content);
        sign(sequence, {}, u"client.lst"_s, expires);
    };
    const QDateTime future = QDateTime::currentDateTimeUtc().addDays(30);
    const struct
    {
        const char *name;
        QByteArray content;
        qint64 sequence;
        QDateTime expires;
        QByteArray installed; // app.txt after the run
        const char *logged;
    } runs[] = {
        {"first", "version 5", 5, future, "version 5", "sequence 5 applied"},
        {"older", "version 4", 4, future, "version 5", "older than 5 already applied"},
        {"expired", "version 6", 6, QDateTime::currentDateTimeUtc().addSecs(-60), "version 5",
         "expired on"},
        {"same again", "version 5", 5, future, "version 5", "signed, sequence 5"},
        {"newer", "version 6", 6, future, "version 6", "sequence 6 applied"},
    };
    for (const auto &r : runs) {
        QFile::remove(local(u"started.txt"_s));
        QFile::remove(local(u"qvxtum.log"_s));
        serve(r.content, r.sequence, r.expires);
        EXPECT_EQ(runLauncher(), 0) << r.name;
        EXPECT_EQ(startedWith(dir, 5000), StartedTerminal) << r.name;
        EXPECT_EQ(readFile(local(u"app.txt"_s)), r.installed) << r.name;
        EXPECT_TRUE(readFile(local(u"qvxtum.log"_s)).contains(r.logged))
            << r.name << readFile(local(u"qvxtum.log"_s)).toStdString();
    }
}
