// The launcher's window, offscreen, against a real FTP server.
#include "FtpTestServer.h"
#include "LauncherFixture.h"
#include "WaitFor.h"
#include "launcher/LauncherTexts.h"
#include "launcher/USoftDistribution.h"
#include "launcher/UUpdateClient.h"
#include "launcher/UUpdateItems.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

namespace {

const QString User = u"updater"_s;
const QString Password = u"pass-Word-1"_s;

LauncherSettings settings()
{
    LauncherSettings s;
    s.User = User;
    s.Password = Password;
    s.PublicKey = fixturePublicKey();
    return s;
}

// An installation whose descriptor carries the demo's title picture.
void writeBrandedDescriptor(const QString &dir, int port)
{
    writeDescriptor(dir, port, u"/none"_s);
    TSoftDistribution dist;
    ASSERT_TRUE(dist.Load(dir + u"/Distribution.dst"_s));
    dist.SoftTitlePicture.data =
        readFile(QStringLiteral(QVX_SOURCE_DIR) + u"/resources/demo/SoftTitle.gif"_s);
    dist.SoftTitlePicture.format = TDistributionPicture::Format::Gif;
    dist.ImgSoftTitleClassName = u"TGIFImage"_s;
    ASSERT_TRUE(dist.Save(dir + u"/Distribution.dst"_s));
}

} // namespace

TEST(UpdateWindow, ShowsTheBrandThenArmsItsTimerAfterTheSplash)
{
    QTemporaryDir dir;
    writeBrandedDescriptor(dir.path(), ClosedPort());
    TfrmUpdateClient form(dir.path(), settings());
    EXPECT_EQ(form.windowTitle(), u"Update"_s);
    form.show();
    ASSERT_TRUE(form.FormCreate());
    EXPECT_EQ(form.windowTitle(), u"Quorvix 贵金属交易终端"_s);
    EXPECT_EQ(form.size(), QSize(395, 307));
    EXPECT_EQ(form.statusText(), u"Checking for application update..."_s);
    EXPECT_TRUE(form.companyText().isEmpty());
    EXPECT_FALSE(form.isProgressVisible());

    EXPECT_TRUE(WaitFor([&form] { return form.isUpdateTimerActive(); }, 3000));
    EXPECT_EQ(form.companyText(), LauncherTexts::companyNotice(u"Quorvix 演示经纪有限公司"_s));

    const QImage shot = form.grab().toImage();
    shot.save(QStringLiteral(QVX_BIN_DIR) + u"/../tests/launcher/update_window.png"_s);
    // The picture fills the window: its top left is not the plain background.
    EXPECT_NE(shot.pixelColor(10, 10), form.palette().color(QPalette::Window));
    // Closing before the update starts ends everything.
    form.close();
    EXPECT_FALSE(form.isUpdateTimerActive());
}

TEST(UpdateWindow, MissingDescriptorIsShownAndNothingElseHappens)
{
    QTemporaryDir dir;
    writeStandIn(dir.path(), u"qvxpro"_s);
    TfrmUpdateClient form(dir.path(), settings());
    form.show();
    EXPECT_FALSE(form.FormCreate());
    // The box runs its own event loop: a timer answers it from inside that loop.
    QString shown;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &answer, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
        }
    });
    answer.start(20);
    ASSERT_TRUE(WaitFor([&shown] { return !shown.isEmpty(); }, 3000));
    EXPECT_TRUE(shown.contains(u"Distribution.dst"_s)) << shown.toStdString();
    // The update (and the start of the program after it) only ever runs from the
    // update timer: with the timer stopped, nothing can happen later.
    EXPECT_FALSE(form.isUpdateTimerActive());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), u"Update"_s);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"started.txt"_s)));
}

class UpdateWindowRun : public testing::Test
{
protected:
    void SetUp() override
    {
        server = std::make_unique<FtpTestServer>(root.path(), User, Password);
        ASSERT_TRUE(server->isRunning());
        writeDescriptor(install.path(), server->port(), u"/lists"_s);
        writeStandIn(install.path(), u"qvxpro"_s);
    }
    void publish(const QString &name, const QByteArray &content)
    {
        writeFile(root.filePath(u"files/"_s + name), content);
        addItem(items, u"files"_s, QString(), name, md5Of(content));
        writeFile(root.filePath(u"lists/client.lst"_s), items.encoded());
        ASSERT_TRUE(signList(root.filePath(u"lists/client.lst"_s), 1));
    }

    QTemporaryDir root;
    QTemporaryDir install;
    std::unique_ptr<FtpTestServer> server;
    TUpdateItems items;
};

TEST_F(UpdateWindowRun, UpdatesWithProgressThenStartsTheTerminal)
{
    publish(u"a.txt"_s, QByteArray(200000, 'a'));
    TfrmUpdateClient form(install.path(), settings());
    int exitCode = -1;
    QObject::connect(&form, &TfrmUpdateClient::done, &form, [&exitCode](int c) { exitCode = c; });
    QList<int> maxima;
    auto *bar = form.findChild<QProgressBar *>();
    ASSERT_NE(bar, nullptr);
    QObject::connect(bar, &QProgressBar::valueChanged, bar,
                     [bar, &maxima](int) { maxima << bar->maximum(); });
    form.show();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_TRUE(WaitFor([&exitCode] { return exitCode >= 0; }, 15000));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(form.statusText(), u"Check finished."_s);
    EXPECT_TRUE(form.isProgressVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(maxima.contains(200000));
    EXPECT_EQ(readFile(install.filePath(u"a.txt"_s)), QByteArray(200000, 'a'));
    EXPECT_EQ(startedWith(install.path(), 5000), QStringList({u"qvxpro"_s, u"-QVXUM"_s}));
}

TEST_F(UpdateWindowRun, ClosingDuringADownloadStartsNothingAndKeepsTheOldFile)
{
    publish(u"big.bin"_s, QByteArray(16 * 1024 * 1024, 'n'));
    writeFile(install.filePath(u"big.bin"_s), "old");
    TfrmUpdateClient form(install.path(), settings());
    int exitCode = -1;
    QObject::connect(&form, &TfrmUpdateClient::done, &form, [&exitCode](int c) { exitCode = c; });
    auto *bar = form.findChild<QProgressBar *>();
    QObject::connect(bar, &QProgressBar::valueChanged, &form, [bar, &form](int value) {
        if (bar->maximum() > 1000000 && value > 0)
            form.close();
    });
    form.show();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_TRUE(WaitFor([&exitCode] { return exitCode >= 0; }, 15000));
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(readFile(install.filePath(u"big.bin"_s)), "old");
    EXPECT_EQ(QDir(install.path()).entryList(QDir::Files).filter(u"big.bin"_s),
              QStringList({u"big.bin"_s}));
    EXPECT_TRUE(startedWith(install.path(), 1000).isEmpty());
}

TEST_F(UpdateWindowRun, ARefusedListIsShownThenTheTerminalStartsAsBefore)
{
    publish(u"a.txt"_s, "new");
    QFile::remove(root.filePath(u"lists/client.lst.sig"_s));
    TfrmUpdateClient form(install.path(), settings());
    int exitCode = -1;
    QObject::connect(&form, &TfrmUpdateClient::done, &form, [&exitCode](int c) { exitCode = c; });
    form.show();
    ASSERT_TRUE(form.FormCreate());
    ASSERT_TRUE(
        WaitFor([&form] { return form.statusText().startsWith(u"Update refused"_s); }, 15000));
    EXPECT_EQ(form.statusText(), u"Update refused: the update list is not signed"_s);
    EXPECT_FALSE(QFile::exists(install.filePath(u"started.txt"_s)));
    ASSERT_TRUE(WaitFor([&exitCode] { return exitCode >= 0; }, 15000));
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(QFile::exists(install.filePath(u"a.txt"_s)));
    EXPECT_EQ(startedWith(install.path(), 5000), QStringList({u"qvxpro"_s, u"-QVXUM"_s}));
}
