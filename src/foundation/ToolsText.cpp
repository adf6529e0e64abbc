#include "foundation/ToolsText.h"

#include <algorithm>

QString TrimText(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString TakeToken(QString &text, QChar separator)
{
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        const QString all = TrimText(text);
        text.clear();
        return all;
    }
    const QString token = TrimText(text.left(at));
    text = TrimText(text.mid(at + 1));
    return token;
}

QString TakeBetween(QString &text, const QString &openText, const QString &closeText)
{
    const qsizetype open = text.indexOf(openText);
    const qsizetype from = open < 0 ? 0 : open + openText.size();
    const qsizetype close = text.indexOf(closeText, from);
    if (close < 0) {
        const QString rest = TrimText(text.mid(from));
        text.clear();
        return rest;
    }
    const QString between = TrimText(text.mid(from, close - from));
    text = TrimText(text.mid(close + closeText.size()));
    return between;
}

QString TakeUntil(QString &text, const QString &separator)
{
    // Without the separator the rest starts where it would have ended, as
    // callers of this helper have always seen it.
    const qsizetype at = text.indexOf(separator);
    const QString head = at < 0 ? QString() : TrimText(text.left(at));
    const qsizetype restFrom = (at < 0 ? -1 : at) + separator.size();
    text = TrimText(text.mid(restFrom));
    return head;
}

void SplitText(const QString &text, const QString &separator, QStringList &list, bool keepEmpty)
{
    list.clear();
    if (separator.isEmpty()) {
        if (!text.isEmpty())
            list << text;
        return;
    }
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, from)) {
        const QString piece = text.mid(from, at - from);
        if (keepEmpty || !piece.isEmpty())
            list << piece;
        from = at + separator.size();
    }
    if (from < text.size())
        list << text.mid(from);
}

bool IsIdNumber(const QString &text)
{
    if (text.size() != 18)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok =
            (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'X') || (u >= u'a' && u <= u'x');
        if (!ok)
            return false;
    }
    return true;
}

bool IsPhoneNumber(const QString &text)
{
    if (text.size() <= 6)
        return false;
    for (const QChar c : text)
        if (!(c.isDigit() && c.unicode() < 0x80) && c != u'-')
            return false;
    return true;
}

QString EscapeText(QStringView text, std::initializer_list<BackslashCode> codes)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const auto code = std::find_if(codes.begin(), codes.end(),
                                       [c](const BackslashCode &b) { return b.plain == c; });
        if (code == codes.end())
            out += c;
        else
            out.append(u'\\').append(QChar(code->code));
    }
    return out;
}

QString UnescapeText(QStringView text, std::initializer_list<BackslashCode> codes)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        const auto code = std::find_if(codes.begin(), codes.end(),
                                       [next](const BackslashCode &b) { return b.code == next; });
        if (c != u'\\' || code == codes.end()) {
            out += c;
            continue;
        }
        out += QChar(code->plain);
        ++i;
    }
    return out;
}
