#include "launcher/FtpClient.h"

#include <QCoreApplication>
#include <QUrl>
#include <curl/curl.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int PollMs = 10;
constexpr long ConnectTimeoutMs = 5000;
constexpr long ResponseTimeoutSecs = 30;
// A transfer slower than one byte a second for this long counts as stalled.
constexpr long StallSecs = 30;

struct Transfer
{
    FtpClient *client = nullptr;
    const FtpClient::Sink *sink = nullptr;
    qint64 maxBytes = 0;
    qint64 received = 0;
    bool tooLarge = false;
};

// Without a transfer (the SIZE request) curl still writes its informational
// header lines here; they are dropped.
size_t writeData(char *data, size_t size, size_t count, void *user)
{
    auto *t = static_cast<Transfer *>(user);
    const qint64 n = qint64(size * count);
    if (!t)
        return size_t(n);
    if (t->client->isAborted())
        return 0;
    if (t->received + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;
    }
    if (!(*t->sink)(QByteArrayView(data, n)))
        return 0;
    t->received += n;
    Q_EMIT t->client->work(t->received);
    return size_t(n);
}

} // namespace

struct FtpClient::Private
{
    CURLM *multi = nullptr;
    CURL *easy = nullptr;
    QString host;
    int port = 21;
    QByteArray user;
    QByteArray password;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString error;
    bool aborted = false;
    bool busy = false;

    Private()
    {
        static const CURLcode globalInit = curl_global_init(CURL_GLOBAL_DEFAULT);
        Q_UNUSED(globalInit);
        multi = curl_multi_init();
        easy = curl_easy_init();
    }
    ~Private()
    {
        curl_easy_cleanup(easy);
        curl_multi_cleanup(multi);
    }

    QByteArray url(const QString &remotePath) const;
    void prepare(const QString &remotePath, bool noBody, Transfer *transfer);
    bool run();
};

QByteArray FtpClient::Private::url(const QString &remotePath) const
{
    QUrl u;
    u.setScheme(u"ftp"_s);
    u.setHost(host);
    u.setPort(port);
    u.setPath(u'/' + remotePath, QUrl::DecodedMode);
    return u.isValid() ? u.toEncoded() : QByteArray();
}

void FtpClient::Private::prepare(const QString &remotePath, bool noBody, Transfer *transfer)
{
    curl_easy_reset(easy);
    curl_easy_setopt(easy, CURLOPT_URL, url(remotePath).constData());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_IPRESOLVE, long(CURL_IPRESOLVE_V4));
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, ConnectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, ResponseTimeoutSecs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, StallSecs);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(easy, CURLOPT_NOBODY, noBody ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer);
    errorBuffer[0] = 0;
}

bool FtpClient::Private::run()
{
    if (aborted) {
        error = u"stopped"_s;
        return false;
    }
    curl_multi_add_handle(multi, easy);
    int running = 1;
    while (running > 0 && !aborted) {
        if (curl_multi_perform(multi, &running) != CURLM_OK)
            break;
        if (running > 0) {
            curl_multi_poll(multi, nullptr, 0, PollMs, nullptr);
            QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
        }
    }
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    int left = 0;
    while (CURLMsg *message = curl_multi_info_read(multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    if (aborted)
        error = u"stopped"_s;
    else if (result != CURLE_OK)
        error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));
    return !aborted && result == CURLE_OK;
}

FtpClient::FtpClient(QObject *parent) : QObject(parent), d(std::make_unique<Private>()) {}

FtpClient::~FtpClient() = default;

void FtpClient::setHost(const QString &host, int port)
{
    d->host = host;
    d->port = port;
}

void FtpClient::setLogin(const QString &user, const QString &password)
{
    d->user = user.toUtf8();
    d->password = password.toUtf8();
}

bool FtpClient::Connect()
{
    if (d->busy || d->url(QString()).isEmpty()) {
        d->error = d->busy ? u"busy"_s : u"invalid update server %1"_s.arg(d->host);
        return false;
    }
    d->busy = true;
    d->prepare(QString(), true, nullptr);
    const bool ok = d->run();
    d->busy = false;
    return ok;
}

qint64 FtpClient::Size(const QString &remotePath)
{
    if (d->busy)
        return -1;
    d->busy = true;
    d->prepare(remotePath, true, nullptr);
    curl_off_t size = -1;
    if (!d->run() ||
        curl_easy_getinfo(d->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size) != CURLE_OK)
        size = -1;
    d->busy = false;
    return qint64(size);
}

bool FtpClient::Get(const QString &remotePath, QByteArray &data, qint64 maxBytes)
{
    data.clear();
    return Get(
        remotePath,
        [&data](QByteArrayView bytes) {
            data.append(bytes);
            return true;
        },
        maxBytes);
}

bool FtpClient::Get(const QString &remotePath, const Sink &sink, qint64 maxBytes)
{
    if (d->busy) {
        d->error = u"busy"_s;
        return false;
    }
    d->busy = true;
    Transfer transfer{this, &sink, maxBytes};
    d->prepare(remotePath, false, &transfer);
    Q_EMIT workBegin();
    bool ok = d->run();
    Q_EMIT workEnd();
    if (transfer.tooLarge) {
        d->error = u"%1 is larger than %2 bytes"_s.arg(remotePath).arg(maxBytes);
        ok = false;
    }
    d->busy = false;
    return ok;
}

void FtpClient::Abort()
{
    d->aborted = true;
}

bool FtpClient::isAborted() const
{
    return d->aborted;
}

QString FtpClient::errorString() const
{
    return d->error;
}
