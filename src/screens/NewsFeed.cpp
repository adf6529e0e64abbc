#include "screens/NewsFeed.h"

#include "foundation/ToolsTime.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

constexpr const char16_t *MonthNames[] = {
    u"January", u"February", u"March",     u"April",   u"May",      u"June",
    u"July",    u"August",   u"September", u"October", u"November", u"December"};

// The text before the first sep and the text after it, both trimmed; without a
// sep the part is empty and the rest is the whole text.
QString splitOff(QString &rest, QChar sep)
{
    const qsizetype at = rest.indexOf(sep);
    if (at < 0)
        return QString();
    const QString part = rest.left(at).trimmed();
    rest = rest.mid(at + 1).trimmed();
    return part;
}

int monthOf(const QString &name, bool abbreviated)
{
    for (int i = 0; i < 12; ++i) {
        const QString month = QString::fromUtf16(MonthNames[i]);
        if (abbreviated ? name.compare(month.left(3), Qt::CaseInsensitive) == 0
                        : name.compare(month, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

QTime timeOfDay(const QString &text)
{
    for (const QString &format : {u"H:mm:ss"_s, u"H:mm"_s, u"h:mm:ss AP"_s, u"h:mm AP"_s}) {
        const QTime t = QTime::fromString(text, format);
        if (t.isValid())
            return t;
    }
    return QTime();
}

bool toSecs(int year, int month, int day, const QTime &time, qint64 &secs)
{
    const QDate date(year, month, day);
    if (!date.isValid() || !time.isValid())
        return false;
    secs = QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
    return true;
}

// "Mon, 13 Dec 2010 08:30:00 GMT": the time as written, the zone ignored like the
// feed's own form, so both forms of one feed line up.
bool parseRfc822(const QString &text, qint64 &secs)
{
    static const QRegularExpression form(
        u"^(?:[A-Za-z]{3},?\\s*)?(\\d{1,2})\\s+([A-Za-z]{3})[A-Za-z]*\\s+(\\d{2,4})\\s+"
        "(\\d{1,2}:\\d{2}(?::\\d{2})?)(?:\\s+\\S+)?$"_s);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    const int month = monthOf(m.captured(2), true);
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    return month != 0 &&
           toSecs(year, month, m.captured(1).toInt(), timeOfDay(m.captured(4)), secs);
}

bool parseFeedForm(const QString &text, qint64 &secs)
{
    QString rest = text;
    const int month = qMax(1, monthOf(splitOff(rest, u' '), false));
    bool ok = false;
    int day = splitOff(rest, u',').toInt(&ok);
    if (!ok)
        day = 1;
    int year = splitOff(rest, u' ').toInt(&ok);
    if (!ok)
        year = 2011;
    return toSecs(year, month, day, timeOfDay(rest), secs);
}

TNewsItem readItem(QXmlStreamReader &xml)
{
    TNewsItem item;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (!xml.namespaceUri().isEmpty()) {
            xml.skipCurrentElement();
        } else if (name == u"title"_s) {
            item.title = NewsTitle(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == u"pubDate"_s) {
            const QString date = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            item.hasTime = ParseNewsPubDate(date, item.pubTime);
        } else if (name == u"description"_s) {
            item.description = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else {
            xml.skipCurrentElement();
        }
    }
    return item;
}

} // namespace

bool ParseRssFeed(const QByteArray &bytes, QList<TNewsItem> &items, QString &error)
{
    QXmlStreamReader xml(bytes);
    QList<TNewsItem> found;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"item"_s &&
            xml.namespaceUri().isEmpty())
            found.append(readItem(xml));
    }
    if (xml.hasError()) {
        error = u"%1 (line %2)"_s.arg(xml.errorString()).arg(xml.lineNumber());
        return false;
    }
    items = std::move(found);
    return true;
}

bool ParseNewsPubDate(const QString &text, qint64 &secs)
{
    const QString trimmed = text.trimmed();
    return parseRfc822(trimmed, secs) || parseFeedForm(trimmed, secs);
}

QString NewsTitle(const QString &title)
{
    const qsizetype at = title.indexOf(u"DJ"_s);
    return at >= 0 && at < 4 ? title.mid(at + 2) : title;
}

QString NewsFeedFor(int languageCode, const QString &chineseFeed, const QString &englishFeed)
{
    return languageCode == 1 ? chineseFeed : englishFeed;
}

QString NewsTimeText(const TNewsItem &item)
{
    return item.hasTime ? UnixFormatSep(item.pubTime, u"yyyy.mm.dd hh:nn"_s, u'.') : QString();
}
