#pragma once

#include "screens/NewsFeed.h"

#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// Fetches the news feed on the event loop, never blocking it: once at Start and
// then every IntervalMs. A transfer is cut TransferTimeoutMs after it began,
// however the server paces it, and at MaxBytes; a failed fetch changes nothing
// and the next one runs as planned.
class TMarketNewsFetcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarketNewsFetcher)

public:
    static constexpr int IntervalMs = 900 * 1000;
    static constexpr int TransferTimeoutMs = 15 * 1000;
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    explicit TMarketNewsFetcher(QObject *parent = nullptr);
    ~TMarketNewsFetcher() override;

    QString FeedUrl;
    int TransferLimitMs = TransferTimeoutMs; // the whole fetch, from its request to its end

    void Start();
    // Fetches now unless a fetch is running; an empty or non-web address is skipped.
    void FetchNow();
    bool IsFetching() const { return !m_reply.isNull(); }

Q_SIGNALS:
    void Fetched(const QList<TNewsItem> &items);
    void Failed(const QString &reason);

private:
    void finished(QNetworkReply *reply);
    void fail(const QString &reason);

    QNetworkAccessManager *m_network;
    QTimer *m_timer;
    QPointer<QNetworkReply> m_reply;
};
