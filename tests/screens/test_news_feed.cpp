// The market news: dates, titles, the feed choice, the parser, the grid's rows and a
// fetch run against a feed served on 127.0.0.1.
#include "WaitFor.h"
#include "screens/MarketNewsFetcher.h"
#include "screens/NewsFeed.h"
#include "screens/UKWRSSNewsGrid.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NewsFeedTest, PubDateFormsShowAsFeedTime)
{
    const std::pair<QString, QString> cases[] = {
        {u"December 13, 2010 08:30:00"_s, u"2010.12.13 08:30"_s},
        {u"  december 13, 2010 8:30 "_s, u"2010.12.13 08:30"_s},
        {u"Smarch 13, 2010 08:30:00"_s, u"2010.01.13 08:30"_s}, // unknown month: January
        {u"March x, 2010 08:30:00"_s, u"2010.03.01 08:30"_s},   // bad day: 1
        {u"March 5, soon 08:30:00"_s, u"2011.03.05 08:30"_s},   // bad year: 2011
        {u"Mon, 13 Dec 2010 08:30:00 GMT"_s, u"2010.12.13 08:30"_s},
        {u"Tue, 01 Feb 11 23:05 +0800"_s, u"2011.02.01 23:05"_s},
        {u"13 Dec 2010 08:30:00 -0500"_s, u"2010.12.13 08:30"_s},
        {u"February 30, 2010 08:30:00"_s, u""_s}, // no such day
        {u"yesterday"_s, u""_s},
        {u""_s, u""_s},
    };
    for (const auto &[text, shown] : cases) {
        TNewsItem item;
        item.hasTime = ParseNewsPubDate(text, item.pubTime);
        EXPECT_EQ(NewsTimeText(item), shown) << text.toStdString();
    }
}

TEST(NewsFeedTest, DjRuleAndFeedChoice)
{
    EXPECT_EQ(NewsTitle(u"DJ Gold rises"_s), u" Gold rises"_s);
    EXPECT_EQ(NewsTitle(u"(DJ)Gold"_s), u")Gold"_s);
    EXPECT_EQ(NewsTitle(u"123DJX"_s), u"X"_s);      // at the fourth character
    EXPECT_EQ(NewsTitle(u"1234DJ"_s), u"1234DJ"_s); // at the fifth: kept
    EXPECT_EQ(NewsTitle(u"dj gold"_s), u"dj gold"_s);
    EXPECT_EQ(NewsFeedFor(1, u"chs"_s, u"en"_s), u"chs"_s);
    EXPECT_EQ(NewsFeedFor(0, u"chs"_s, u"en"_s), u"en"_s);
    EXPECT_EQ(NewsFeedFor(2, u"chs"_s, u"en"_s), u"en"_s);
}

namespace {

QByteArray feed(const QString &pubDate, const QString &title)
{
    return uR"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:dc="http://purl.org/dc/elements/1.1/"><channel><title>t</title>
<item><title>%1</title><pubDate>%2</pubDate><dc:date>x</dc:date>
<description><![CDATA[<p>Gold <img src="http://127.0.0.1:1/pic.png"></p>]]></description></item>
<item><title>黄金 &lt;b&gt;上涨&lt;/b&gt;</title><pubDate>December 13, 2010 08:30:00</pubDate></item>
</channel></rss>)"_s.arg(title, pubDate)
        .toUtf8();
}

} // namespace

TEST(NewsFeedTest, ParsesItemsAndRefusesBrokenXml)
{
    QList<TNewsItem> items;
    QString error;
    ASSERT_TRUE(
        ParseRssFeed(feed(u"Mon, 13 Dec 2010 09:00:00 GMT"_s, u"DJ Headline"_s), items, error));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].title, u" Headline"_s);
    EXPECT_EQ(NewsTimeText(items[0]), u"2010.12.13 09:00"_s);
    EXPECT_TRUE(items[0].description.contains(u"<img"_s));
    EXPECT_EQ(items[1].title, u"黄金 <b>上涨</b>"_s);

    QList<TNewsItem> kept = items;
    EXPECT_FALSE(ParseRssFeed("<rss><channel><item><title>x</channel>", kept, error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(kept.size(), 2); // the previous list stays
}

TEST(NewsFeedTest, GridShowsTimeAndTitleAndOneBlankRowWhenEmpty)
{
    TKWRSSNewsGrid grid;
    EXPECT_EQ(grid.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), u"时间"_s);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"标题"_s);
    grid.Fill({});
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(grid.index(0, 0).data(TKWColGrid::FillerRole).toBool());
    TNewsItem a{0, true, u"<i>A</i>"_s, u"d"_s};
    ParseNewsPubDate(u"December 13, 2010 08:30:00"_s, a.pubTime);
    TNewsItem b{0, false, u"B"_s, {}};
    grid.Fill({a, b});
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.index(0, 0).data().toString(), u"2010.12.13 08:30"_s);
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"<i>A</i>"_s);
    EXPECT_EQ(grid.index(1, 0).data().toString(), QString());
    EXPECT_EQ(grid.DetailCaption(0), u"2010.12.13 08:30  <i>A</i>"_s);
    EXPECT_EQ(grid.Item(5).title, QString());
}

namespace {

// Serves the queued bodies in turn, one per connection, and records every request
// line it gets (so a fetch of a description's picture would show).
class FeedServer : public QObject
{
public:
    QList<QByteArray> bodies;
    QStringList requests;

    FeedServer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
        });
    }
    QString url() const
    {
        return u"http://127.0.0.1:%1/EN/news/content/xml/rss.xml"_s.arg(server.serverPort());
    }

private:
    void answer(QTcpSocket *s)
    {
        const QByteArray request = s->readAll();
        requests.append(QString::fromLatin1(request.left(request.indexOf('\r'))));
        const QByteArray body = bodies.isEmpty() ? QByteArray() : bodies.takeFirst();
        s->write("HTTP/1.1 200 OK\r\nContent-Type: application/rss+xml\r\nConnection: close\r\n"
                 "Content-Length: " +
                 QByteArray::number(body.size()) + "\r\n\r\n" + body);
        s->disconnectFromHost();
    }
    QTcpServer server;
};

} // namespace

TEST(NewsFetchTest, BadDateStaysBlankAndTheNextFetchStillRuns)
{
    FeedServer server;
    server.bodies = {feed(u"Mon, 32 Foo 2010"_s, u"&lt;b&gt;Bad date&lt;/b&gt;"_s),
                     "not xml at all", feed(u"Mon, 13 Dec 2010 09:00:00 GMT"_s, u"Good"_s)};
    TMarketNewsFetcher fetcher;
    fetcher.FeedUrl = server.url();
    TKWRSSNewsGrid grid;
    QObject::connect(&fetcher, &TMarketNewsFetcher::Fetched, &grid, &TKWRSSNewsGrid::Fill);
    QSignalSpy fetched(&fetcher, &TMarketNewsFetcher::Fetched);
    QSignalSpy failed(&fetcher, &TMarketNewsFetcher::Failed);

    fetcher.Start();
    ASSERT_TRUE(WaitFor([&] { return fetched.size() == 1; }));
    EXPECT_EQ(grid.index(0, 0).data().toString(), QString());
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"<b>Bad date</b>"_s);

    fetcher.FetchNow(); // a feed that does not parse keeps the rows
    ASSERT_TRUE(WaitFor([&] { return failed.size() == 1; }));
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"<b>Bad date</b>"_s);

    fetcher.FetchNow();
    ASSERT_TRUE(WaitFor([&] { return fetched.size() == 2; }));
    EXPECT_EQ(grid.index(0, 0).data().toString(), u"2010.12.13 09:00"_s);
    EXPECT_EQ(grid.index(0, 1).data().toString(), u"Good"_s);
    // Only the feed was asked for: never the description's picture.
    EXPECT_EQ(server.requests.size(), 3);
    for (const QString &line : server.requests)
        EXPECT_TRUE(line.startsWith(u"GET /EN/news/content/xml/rss.xml"_s)) << line.toStdString();
}

TEST(NewsFetchTest, ASlowServerIsCutAtTheWholeFetchsLimit)
{
    // Headers, then one byte every 50 ms: never silent long enough for an
    // inactivity time-out.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTimer drip;
    QList<QTcpSocket *> clients;
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
        while (QTcpSocket *s = server.nextPendingConnection()) {
            s->write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n");
            clients << s;
        }
    });
    QObject::connect(&drip, &QTimer::timeout, &server, [&] {
        for (QTcpSocket *s : std::as_const(clients))
            s->write(" ");
    });
    drip.start(50);
    TMarketNewsFetcher fetcher;
    fetcher.FeedUrl = u"http://127.0.0.1:%1/rss.xml"_s.arg(server.serverPort());
    fetcher.TransferLimitMs = 600;
    QSignalSpy failed(&fetcher, &TMarketNewsFetcher::Failed);
    QElapsedTimer clock;
    clock.start();
    fetcher.FetchNow();
    ASSERT_TRUE(WaitFor([&] { return failed.size() == 1; }, 10000));
    EXPECT_EQ(failed.at(0).at(0).toString(), u"no whole feed within 0.6 s"_s);
    EXPECT_FALSE(fetcher.IsFetching());
    EXPECT_GE(clock.elapsed(), 500);
}

TEST(NewsFetchTest, RefusesFeedsOverTheCapAndNonWebAddresses)
{
    FeedServer server;
    server.bodies = {QByteArray(TMarketNewsFetcher::MaxBytes + 10, ' ')};
    TMarketNewsFetcher fetcher;
    QSignalSpy failed(&fetcher, &TMarketNewsFetcher::Failed);
    fetcher.FeedUrl = u"file:///etc/passwd"_s;
    fetcher.FetchNow();
    EXPECT_EQ(failed.size(), 1);
    EXPECT_FALSE(fetcher.IsFetching());
    fetcher.FeedUrl = server.url();
    fetcher.FetchNow();
    ASSERT_TRUE(WaitFor([&] { return failed.size() == 2; }, 15000));
}
