#include "screens/NewsFeed.h"

#include "foundation/ToolsTime.h"

#include <QDateTime>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

constexpr const char16_t *MonthNames[] = {u"January",   u"February", u"March",    u"April",
                                          u"May",       u"June",     u"July",     u"August",
                                          u"September", u"October",  u"November", u"December"};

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

int monthOf(QStringView name, bool abbreviated)
{
    for (int i = 0; i < 12; ++i) {
        const QStringView month(MonthNames[i]);
        if (abbreviated
                ? name.size() >= 3 && name.left(3).compare(month.left(3), Qt::CaseInsensitive) == 0
                : name.compare(month, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return 0;
}

// "8:30", "08:30:00", and the same with AM or PM after a blank.
QTime timeOfDay(QStringView text)
{
    const auto parts = text.split(u':');
    if (parts.size() == 2 || parts.size() == 3) {
        bool ok[3] = {true, true, true};
        const int h = parts[0].toInt(&ok[0]);
        const int m = parts[1].size() == 2 ? parts[1].toInt(&ok[1]) : -1;
        const int sec = parts.size() == 3 && parts[2].size() == 2 ? parts[2].toInt(&ok[2])
                        : parts.size() == 3                       ? -1
                                                                  : 0;
        if (ok[0] && ok[1] && ok[2] && QTime::isValid(h, m, sec))
            return QTime(h, m, sec);
    }
    for (const QString &format : {u"h:mm:ss AP"_s, u"h:mm AP"_s}) {
        const QTime t = QTime::fromString(text.toString(), format);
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
bool parseRfc822(QStringView text, qint64 &secs)
{
    const qsizetype comma = text.indexOf(u',');
    if (comma >= 0 && comma <= 4) // the day of the week
        text = text.mid(comma + 1).trimmed();
    const auto parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4 && parts.size() != 5)
        return false;
    bool dayOk = false, yearOk = false;
    const int day = parts[0].toInt(&dayOk);
    int year = parts[2].toInt(&yearOk);
    const int month = monthOf(parts[1], true);
    if (!dayOk || !yearOk || month == 0 || (parts[2].size() != 2 && parts[2].size() != 4))
        return false;
    if (parts[2].size() == 2)
        year += year < 50 ? 2000 : 1900;
    return toSecs(year, month, day, timeOfDay(parts[3]), secs);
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
        } else if (name == "title"_L1) {
            item.title = NewsTitle(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        } else if (name == "pubDate"_L1) {
            const QString date = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            item.hasTime = ParseNewsPubDate(date, item.pubTime);
        } else if (name == "description"_L1) {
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
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == "item"_L1 &&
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
