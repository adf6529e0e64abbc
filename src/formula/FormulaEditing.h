#pragma once

#include <QString>
#include <QStringList>

// The text work of the formula dialogs, without a window: the usage notes ("*"
// lines), the header lines the editor keeps in step with its fields (TECHNAME:,
// TECHTITLE:, DRAWK:) and the function help.
namespace FormulaEditing {

// Lines that, trimmed, are longer than one character and start with "*", without it.
QStringList NotesOf(const QString &source);
// The source without its "*" lines, then "*" + every non-empty trimmed note line.
QString WithNotes(const QString &source, const QStringList &notes);

// Lines of the form name=value: the value of the line whose name is key (ignoring
// case and blanks), and whether there is one. "DRAWK:=TRUE;" has the name
// "DRAWK:" and the value "TRUE;".
bool HeaderValue(const QStringList &lines, const QString &key, QString &value);
// Sets the value of key's line, or adds the line key + "=" + value at the end.
void SetHeaderValue(QStringList &lines, const QString &key, const QString &value);
// The editor's field for a header value: the value without its last character.
QString FieldOf(const QString &value);

// Empty lines go; the last line stays even when empty.
QStringList WithoutEmptyLines(const QStringList &lines);

// The help entry of name: the first line whose trimmed text begins with name and a
// blank, and the lines after it, trimmed, up to the first empty line, at most 101.
QStringList HelpEntry(const QStringList &help, const QString &name);
// The function help shipped with the program, one entry per function.
const QStringList &FunctionHelp();

} // namespace FormulaEditing
