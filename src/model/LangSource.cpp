#include "model/LangSource.h"

#include "foundation/ToolsText.h"

using namespace Qt::StringLiterals;

namespace {

constexpr std::initializer_list<BackslashCode> Codes = {
    {u'\\', u'\\'}, {u'\n', u'n'}, {u'\r', u'r'}, {u'\t', u't'}};

QString unescape(QStringView text)
{
    return UnescapeText(text, Codes);
}

QString escape(const QString &text)
{
    return EscapeText(text, Codes);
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
