#include "formula/FormulaEditing.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace FormulaEditing {

namespace {

bool isNote(const QString &line)
{
    const QString t = line.trimmed();
    return t.size() > 1 && t.startsWith(u'*');
}

QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    return t.split(u'\n');
}

} // namespace

QStringList NotesOf(const QString &source)
{
    QStringList notes;
    for (const QString &line : splitLines(source)) {
        if (isNote(line))
            notes.append(line.trimmed().mid(1));
    }
    return notes;
}

QString WithNotes(const QString &source, const QStringList &notes)
{
    QStringList out;
    for (const QString &line : splitLines(source)) {
        if (!isNote(line))
            out.append(line);
    }
    while (!out.isEmpty() && out.last().trimmed().isEmpty())
        out.removeLast();
    for (const QString &note : notes) {
        if (!note.trimmed().isEmpty())
            out.append(u'*' + note.trimmed());
    }
    return out.join(u"\r\n"_s);
}

bool HeaderValue(const QStringList &lines, const QString &key, QString &value)
{
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            value = line.mid(eq + 1).trimmed();
            return true;
        }
    }
    return false;
}

void SetHeaderValue(QStringList &lines, const QString &key, const QString &value)
{
    for (QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            line = line.left(eq + 1) + value;
            return;
        }
    }
    lines.append(key + u'=' + value);
}

QString FieldOf(const QString &value)
{
    return value.left(value.size() - 1);
}

QStringList WithoutEmptyLines(const QStringList &lines)
{
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty() || i == lines.size() - 1)
            out.append(lines[i]);
    }
    return out;
}

QStringList HelpEntry(const QStringList &help, const QString &name)
{
    constexpr int MaxLines = 101;
    QStringList entry;
    if (name.isEmpty())
        return entry;
    const QString start = name + u' ';
    qsizetype i = 0;
    while (i < help.size() && !help[i].trimmed().startsWith(start, Qt::CaseSensitive))
        ++i;
    for (; i < help.size() && entry.size() < MaxLines; ++i) {
        const QString line = help[i].trimmed();
        if (line.isEmpty())
            break;
        entry.append(line);
    }
    return entry;
}

const QStringList &FunctionHelp()
{
    static const QStringList help = [] {
        QFile file(u":/formula/FunctionHelp.txt"_s);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return splitLines(QString::fromUtf8(file.readAll()));
    }();
    return help;
}

} // namespace FormulaEditing
