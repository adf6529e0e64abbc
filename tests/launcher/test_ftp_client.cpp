// The FTP client against a real FTP server.
#include "FtpTestServer.h"
#include "LauncherFixture.h"
#include "launcher/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace launcher_test;

namespace {

const QString User = u"updater"_s;
const QString Password = u"s3cret-Word"_s;

class FtpClientTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        root = new QTemporaryDir;
        writeFile(root->filePath(u"list/client.lst"_s), "0123456789");
        writeFile(root->filePath(u"files/empty.bin"_s), "");
        writeFile(root->filePath(u"files/with space #1.txt"_s), "spaced");
        writeFile(root->filePath(u"files/big.bin"_s), QByteArray(3 * 1024 * 1024, 'x'));
        server = new FtpTestServer(root->path(), User, Password);
    }
    static void TearDownTestSuite()
    {
        delete server;
        delete root;
    }
    void SetUp() override
    {
        ASSERT_TRUE(server->isRunning());
        client.setHost(u"127.0.0.1"_s, server->port());
        client.setLogin(User, Password);
    }

    static inline QTemporaryDir *root = nullptr;
    static inline FtpTestServer *server = nullptr;
    FtpClient client;
};

} // namespace

TEST_F(FtpClientTest, SizesOfPresentEmptyAndAbsentFiles)
{
    ASSERT_TRUE(client.Connect()) << client.errorString().toStdString();
    EXPECT_EQ(client.Size(u"list/client.lst"_s), 10);
    EXPECT_EQ(client.Size(u"files/with space #1.txt"_s), 6);
    EXPECT_EQ(client.Size(u"files/empty.bin"_s), 0);
    EXPECT_EQ(client.Size(u"files/absent.bin"_s), -1);
    EXPECT_EQ(client.Size(u"nodir/absent.bin"_s), -1);
    EXPECT_EQ(client.Size(u"list/client.lst"_s), 10); // the session survives a miss
}

TEST_F(FtpClientTest, DownloadsIntoMemoryWithinItsBound)
{
    QByteArray data;
    ASSERT_TRUE(client.Get(u"list/client.lst"_s, data, 10)) << client.errorString().toStdString();
    EXPECT_EQ(data, "0123456789");
    EXPECT_TRUE(client.Get(u"files/with space #1.txt"_s, data, 100));
    EXPECT_EQ(data, "spaced");
    EXPECT_FALSE(client.Get(u"list/client.lst"_s, data, 9));
    EXPECT_TRUE(client.errorString().contains(u"larger than 9 bytes"_s));
    EXPECT_FALSE(client.Get(u"files/absent.bin"_s, data, 100));
}

TEST_F(FtpClientTest, ReportsProgressWhileTheEventLoopRuns)
{
    int begins = 0;
    int ends = 0;
    QList<qint64> reports;
    QObject::connect(&client, &FtpClient::workBegin, &client, [&begins] { ++begins; });
    QObject::connect(&client, &FtpClient::workEnd, &client, [&ends] { ++ends; });
    QObject::connect(&client, &FtpClient::work, &client, [&reports](qint64 n) { reports << n; });
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start(0);
    qint64 received = 0;
    const bool ok = client.Get(
        u"files/big.bin"_s,
        [&received](QByteArrayView bytes) {
            received += bytes.size();
            return true;
        },
        4 * 1024 * 1024);
    ASSERT_TRUE(ok) << client.errorString().toStdString();
    EXPECT_EQ(received, 3 * 1024 * 1024);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_GE(reports.size(), 2);
    EXPECT_EQ(reports.last(), received);
    EXPECT_GT(ticks, 0);
}

TEST_F(FtpClientTest, AbortFromAnEventEndsTheTransfer)
{
    QObject::connect(&client, &FtpClient::work, &client, [this] { client.Abort(); });
    QByteArray data;
    EXPECT_FALSE(client.Get(u"files/big.bin"_s, data, 4 * 1024 * 1024));
    EXPECT_LT(data.size(), 3 * 1024 * 1024);
    EXPECT_TRUE(client.isAborted());
    EXPECT_FALSE(client.Connect());
}

TEST_F(FtpClientTest, RefusedLoginAndUnreachableServerFail)
{
    client.setLogin(User, u"wrong"_s);
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.errorString().contains(u"wrong"_s));
    EXPECT_EQ(client.Size(u"list/client.lst"_s), -1);

    FtpClient nowhere;
    nowhere.setHost(u"127.0.0.1"_s, ClosedPort());
    nowhere.setLogin(User, Password);
    EXPECT_FALSE(nowhere.Connect());
    EXPECT_FALSE(nowhere.errorString().isEmpty());
}
