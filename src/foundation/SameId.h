#pragma once

#include <QString>
#include <QStringView>

// Identifiers (symbols, account, bill and parameter ids, language keys) compare
// without regard to ASCII case. Cheaper than a full case-insensitive comparison,
// which matters on the quote path: texts of different lengths differ at once.
inline bool SameId(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    if (a.data() == b.data()) // copies of one text share its characters
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return false;
    }
    return true;
}

// The form of an identifier under which SameId identifiers are equal (hash keys).
inline QString IdKey(const QString &id)
{
    QString key = id;
    for (QChar &c : key)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return key;
}
