// Downloads through FtpClient, which keeps the event loop running while it waits,
// against a bare libcurl loop fetching the same file from the same server: the
// price of a responsive window. (libcurl's own curl_easy_perform is no baseline
// here: on a reused FTP connection it idles about a second per transfer.)
#include "BenchRatio.h"
#include "launcher/FtpClient.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 FileSize = 16 * 1024 * 1024;
const QString User = u"bench"_s;
const QString Password = u"bench-pass"_s;
int g_port = 0;

size_t countBytes(char *, size_t size, size_t count, void *user)
{
    *static_cast<qint64 *>(user) += qint64(size * count);
    return size * count;
}

void BM_FtpClientGet(benchmark::State &state)
{
    FtpClient client;
    client.setHost(u"127.0.0.1"_s, g_port);
    client.setLogin(User, Password);
    for (auto _ : state) {
        qint64 received = 0;
        const bool ok = client.Get(
            u"big.bin"_s,
            [&received](QByteArrayView bytes) {
                received += bytes.size();
                return true;
            },
            FileSize);
        if (!ok || received != FileSize)
            state.SkipWithError("download failed");
    }
    state.SetBytesProcessed(state.iterations() * FileSize);
}

// The same transfers through a bare libcurl multi loop with the same 10 ms steps,
// without the event loop, the sink and the progress signals.
void BM_CurlMultiGet(benchmark::State &state)
{
    CURLM *multi = curl_multi_init();
    CURL *easy = curl_easy_init();
    const QByteArray url = u"ftp://127.0.0.1:%1/big.bin"_s.arg(g_port).toLatin1();
    const QByteArray user = User.toLatin1();
    const QByteArray password = Password.toLatin1();
    for (auto _ : state) {
        qint64 received = 0;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, countBytes);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
        curl_multi_add_handle(multi, easy);
        int running = 1;
        while (running > 0 && curl_multi_perform(multi, &running) == CURLM_OK) {
            if (running > 0)
                curl_multi_poll(multi, nullptr, 0, 10, nullptr);
        }
        curl_multi_remove_handle(multi, easy);
        if (received != FileSize)
            state.SkipWithError("download failed");
    }
    curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(state.iterations() * FileSize);
}

BENCHMARK(BM_FtpClientGet)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CurlMultiGet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    QFile file(root.filePath(u"big.bin"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(FileSize, 'q')) != FileSize)
        return EXIT_FAILURE;
    file.close();
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(u"/usr/bin/python3"_s,
                 {QStringLiteral(QVX_SOURCE_DIR) + u"/tests/launcher/ftp_server.py"_s, root.path(),
                  User, Password});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the FTP server (python3-pyftpdlib) did not start\n");
        return EXIT_FAILURE;
    }
    g_port = server.readLine().trimmed().toInt();
    const int result =
        runWithRatios(argc, argv, {{"BM_FtpClientGet/real_time", "BM_CurlMultiGet/real_time"}});
    server.closeWriteChannel();
    server.waitForFinished(5000);
    return result;
}
