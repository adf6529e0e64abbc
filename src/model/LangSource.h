#pragma once

#include <QList>
#include <QString>

// One text of the language table.
struct LangEntry
{
    QString classId; // the window or class; empty for global texts
    QString resId;   // component name, key name or number
    QString text;

    bool operator==(const LangEntry &) const = default;
};

// The human-editable form of a language file (UTF-8): one entry a line,
// "class id|resource id|text". Blank lines and lines starting with "#" are skipped.
// The text runs to the end of the line; in it "\n", "\t" and "\\" stand for a line
// break, a tab and a backslash. Returns false with a message naming the line for a
// line without two separators or with an empty resource id.
bool ParseLangSource(const QString &source, QList<LangEntry> &entries, QString *error = nullptr);
// The source lines of entries, in order.
QString FormatLangSource(const QList<LangEntry> &entries);

// The built-in texts of the language table, in creation order: the global entries
// (empty class id) of the Simplified Chinese source compiled into the program.
const QList<LangEntry> &BuiltinTexts();

// One correction of the converted Traditional Chinese texts: every occurrence of
// converted becomes corrected.
struct TermCorrection
{
    QString converted;
    QString corrected;
};

// The corrections table (UTF-8): "converted|corrected|why" a line, "#" comments and
// blank lines skipped. False with a message naming the line for a line without
// both terms.
bool ParseTermCorrections(const QString &source, QList<TermCorrection> &corrections,
                          QString *error = nullptr);
// text with every correction applied, in the table's order.
QString ApplyTermCorrections(QString text, const QList<TermCorrection> &corrections);
