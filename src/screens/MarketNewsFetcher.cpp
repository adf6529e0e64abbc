#include "screens/MarketNewsFetcher.h"

#include "foundation/USysDebugLog.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

TMarketNewsFetcher::TMarketNewsFetcher(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this)), m_timer(new QTimer(this))
{
    m_timer->setInterval(IntervalMs);
    connect(m_timer, &QTimer::timeout, this, &TMarketNewsFetcher::FetchNow);
}

TMarketNewsFetcher::~TMarketNewsFetcher()
{
    if (m_reply)
        m_reply->abort();
}

void TMarketNewsFetcher::Start()
{
    m_timer->start();
    FetchNow();
}

void TMarketNewsFetcher::FetchNow()
{
    if (m_reply)
        return;
    const QUrl url(FeedUrl.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        if (!FeedUrl.trimmed().isEmpty())
            fail(u"not a web address: %1"_s.arg(FeedUrl));
        return;
    }
    QNetworkRequest request(url);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    // A total limit: Qt's transfer time-out only counts silence, so a server that
    // sends a byte now and then would hold the fetch open for ever.
    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, reply, [reply] {
        reply->setProperty("timedOut", true);
        reply->abort();
    });
    limit->start(TransferLimitMs);
    // The cap holds whatever the server claims: the body is counted as it comes.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > MaxBytes || total > MaxBytes)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void TMarketNewsFetcher::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    m_reply.clear();
    if (reply->property("timedOut").toBool()) {
        fail(u"no whole feed within %1 s"_s.arg(TransferLimitMs / 1000.0));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    const QByteArray body = reply->read(MaxBytes + 1);
    if (body.size() > MaxBytes) {
        fail(u"the feed is larger than %1 bytes"_s.arg(MaxBytes));
        return;
    }
    QList<TNewsItem> items;
    QString error;
    if (!ParseRssFeed(body, items, error)) {
        fail(error);
        return;
    }
    Q_EMIT Fetched(items);
}

void TMarketNewsFetcher::fail(const QString &reason)
{
    DebugLogFmt("News fetch failed: %s", reason);
    Q_EMIT Failed(reason);
}
