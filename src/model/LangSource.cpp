#include "model/LangSource.h"

using namespace Qt::StringLiterals;

namespace {

QString unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        if (next == u'n')
            out += u'\n';
        else if (next == u't')
            out += u'\t';
        else if (next == u'\\')
            out += u'\\';
        else
            out.append(c).append(next);
    }
    return out;
}

QString escape(const QString &text)
{
    QString out = text;
    out.replace(u'\\', u"\\\\"_s).replace(u'\n', u"\\n"_s).replace(u'\t', u"\\t"_s);
    return out;
}

} // namespace

bool ParseLangSource(const QString &source, QList<LangEntry> &entries, QString *error)
{
    const QStringList lines = source.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QStringView line = lines[n];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'))
            continue;
        const qsizetype first = line.indexOf(u'|');
        const qsizetype second = first < 0 ? -1 : line.indexOf(u'|', first + 1);
        const QString resId = line.mid(first + 1, second - first - 1).trimmed().toString();
        if (second < 0 || resId.isEmpty()) {
            if (error)
                *error = u"line %1: expected \"class id|resource id|text\""_s.arg(n + 1);
            return false;
        }
        entries.append(
            {line.left(first).trimmed().toString(), resId, unescape(line.mid(second + 1))});
    }
    return true;
}

QString FormatLangSource(const QList<LangEntry> &entries)
{
    QString out;
    for (const LangEntry &e : entries)
        out += e.classId + u'|' + e.resId + u'|' + escape(e.text) + u'\n';
    return out;
}

const QList<LangEntry> &BuiltinTexts()
{
    static const QList<LangEntry> texts = [] {
        // The Simplified Chinese source, embedded at build time.
        static constexpr char source[] =
#include "model/SimplifiedSource.inc"
            ;
        QList<LangEntry> all;
        ParseLangSource(QString::fromUtf8(source), all);
        QList<LangEntry> global;
        for (const LangEntry &e : all)
            if (e.classId.isEmpty())
                global.append(e);
        return global;
    }();
    return texts;
}

bool ParseTermCorrections(const QString &source, QList<TermCorrection> &corrections, QString *error)
{
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'|');
        if (parts.size() < 2 || parts[0].isEmpty() || parts[1].isEmpty()) {
            if (error)
                *error = u"line %1: expected converted|corrected|why"_s.arg(i + 1);
            return false;
        }
        corrections.append({parts[0], parts[1]});
    }
    return true;
}

QString ApplyTermCorrections(QString text, const QList<TermCorrection> &corrections)
{
    for (const TermCorrection &c : corrections)
        text.replace(c.converted, c.corrected);
    return text;
}
