#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One item of a news feed, as the last fill kept it: values, never a reference
// into the reader, so a refill during a redraw or a double-click is harmless.
struct TNewsItem
{
    qint64 pubTime = 0;   // Unix seconds, the time as the feed wrote it
    bool hasTime = false; // false: the date did not convert; shown blank
    QString title;        // after the "DJ" rule, Unicode as delivered
    QString description;  // HTML from the server
};

// Reads an RSS 2.0 document: the items in their order. A document that is not
// well-formed gives false with the reader's error; items before the fault are not
// returned, so the previous list stays.
bool ParseRssFeed(const QByteArray &xml, QList<TNewsItem> &items, QString &error);

// A feed date to Unix seconds on the feed's own clock (no zone shift): the form
// "December 13, 2010 08:30:00" (unknown month January, bad day 1, bad year 2011)
// and RFC 822 ("Mon, 13 Dec 2010 08:30:00 GMT"). False when neither reads.
bool ParseNewsPubDate(const QString &text, qint64 &secs);

// A title without a leading wire tag: when "DJ" starts at one of the first four
// characters, everything up to and including it goes (the rest is not trimmed).
QString NewsTitle(const QString &title);

// The feed of the language table's LanguageCode: 1 (Simplified Chinese) takes
// the Chinese feed, every other language the English one.
QString NewsFeedFor(int languageCode, const QString &chineseFeed, const QString &englishFeed);

// The time column's text: "yyyy.mm.dd hh:nn", empty for an item without a time.
QString NewsTimeText(const TNewsItem &item);
