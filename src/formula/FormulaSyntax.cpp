#include "formula/FormulaSyntax.h"

using namespace Qt::StringLiterals;

namespace FormulaSyntax {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'.';
}

// Length of digits[.digits] at pos with at least one digit; 0 when none.
qsizetype mantissaLength(QStringView text, qsizetype pos)
{
    qsizetype i = pos;
    qsizetype digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++digits;
    }
    return digits > 0 ? i - pos : 0;
}

} // namespace

bool isOperatorChar(QChar c)
{
    switch (c.unicode()) {
    case u'&':
    case u'*':
    case u'+':
    case u'-':
    case u'/':
    case u'<':
    case u'=':
    case u'>':
    case u'^':
    case u'|':
        return true;
    default:
        return false;
    }
}

QString lowerOutsideQuotes(QStringView text)
{
    QString out = text.toString();
    bool quoted = false;
    for (QChar &c : out) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted)
            c = c.toLower();
    }
    return out;
}

qsizetype findOutside(QStringView text, QStringView what, qsizetype from)
{
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && i >= from && text[i] == what[0] && text.mid(i).startsWith(what))
            return i;
    }
    return -1;
}

qsizetype findLastOutside(QStringView text, QChar c)
{
    bool quoted = false;
    qsizetype last = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && text[i] == c)
            last = i;
    }
    return last;
}

QStringList fields(QStringView text, QChar sep, int maxFields)
{
    QStringList out;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size() && out.size() < maxFields; ++i) {
        if (i < text.size() && text[i] == u'\'')
            quoted = !quoted;
        if (i < text.size() && (quoted || text[i] != sep))
            continue;
        if (i == start)
            break;
        out.append(text.mid(start, i - start).toString());
        start = i + 1;
    }
    return out;
}

qsizetype numberLength(QStringView text, qsizetype pos, bool allowSign)
{
    qsizetype i = pos;
    if (allowSign && i < text.size() && text[i] == u'-')
        ++i;
    const qsizetype mantissa = mantissaLength(text, i);
    if (mantissa == 0)
        return 0;
    i += mantissa;
    if (i + 1 < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (text[j] == u'-' || text[j] == u'+')
            ++j;
        qsizetype digits = 0;
        while (j < text.size() && isDigit(text[j]))
            ++j, ++digits;
        if (digits > 0)
            i = j;
    }
    return i - pos;
}

bool parseNumber(QStringView text, double &value)
{
    if (text.isEmpty() || numberLength(text, 0, true) != text.size())
        return false;
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

bool isNumberSign(QStringView text, qsizetype pos)
{
    const QChar c = text[pos];
    if (c != u'-' && c != u'+')
        return false;
    // An exponent sign: the literal before it runs from a token start to "E".
    if (pos >= 2 && (text[pos - 1] == u'e' || text[pos - 1] == u'E') && pos + 1 < text.size() &&
        isDigit(text[pos + 1])) {
        qsizetype start = pos - 1;
        while (start > 0 && (isDigit(text[start - 1]) || text[start - 1] == u'.'))
            --start;
        const bool tokenStart = start == 0 || !isNameChar(text[start - 1]);
        if (tokenStart && mantissaLength(text, start) == pos - 1 - start)
            return true;
    }
    if (c != u'-' || numberLength(text, pos + 1, false) == 0)
        return false;
    if (pos == 0)
        return true;
    const QChar before = text[pos - 1];
    return isOperatorChar(before) || before == u'(' || before == u',';
}

int countOperators(QStringView text)
{
    int count = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || !isOperatorChar(c) || isNumberSign(text, i))
            continue;
        if (c == u'-' && i > 0) {
            const QChar before = text[i - 1];
            if (before == u'(' || before == u',' || isOperatorChar(before))
                continue;
        }
        if ((c == u'<' || c == u'>') && i + 1 < text.size() && text[i + 1] == u'=')
            ++i;
        ++count;
    }
    return count;
}

Target findTarget(QStringView statement)
{
    Target t;
    if ((t.at = findOutside(statement, u":=")) >= 0) {
        t.size = 2;
        return t;
    }
    if ((t.at = findOutside(statement, u":")) >= 0) {
        t.size = 1;
        t.output = true;
        return t;
    }
    for (qsizetype at = findOutside(statement, u"="); at >= 0;
         at = findOutside(statement, u"=", at + 1)) {
        if (at > 0 && (statement[at - 1] == u'<' || statement[at - 1] == u'>'))
            continue;
        // NAME=F(...) assigns; C=O compares.
        if (findOutside(statement, u"(", at + 1) < 0)
            break;
        t.at = at;
        t.size = 1;
        return t;
    }
    t.at = -1;
    return t;
}

qsizetype styleComma(QStringView expression)
{
    const qsizetype lastClose = findLastOutside(expression, u')');
    const qsizetype comma = findOutside(expression, u",", lastClose + 1);
    return comma;
}

QString canonicalName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower.size() != 1)
        return lower;
    switch (lower.at(0).unicode()) {
    case u'h':
        return u"high"_s;
    case u'l':
        return u"low"_s;
    case u'o':
        return u"open"_s;
    case u'c':
        return u"close"_s;
    case u'v':
        return u"vol"_s;
    default:
        return lower;
    }
}

} // namespace FormulaSyntax
