#pragma once

#include <QString>
#include <QStringList>

// "chartind.dat": the indicator names every newly opened chart page applies, one
// per line, ended by CR LF; code page 936, or UTF-8 with a byte order mark when a
// name needs it.
namespace ChartTemplateFile {

inline constexpr char16_t FileName[] = u"chartind.dat";

// The names in the file, upper case, blank lines skipped; "MA" alone when the file
// is missing or holds no name.
QStringList Read(const QString &path);
// Writes the names atomically; false when the file cannot be written.
bool Write(const QString &path, const QStringList &names);

} // namespace ChartTemplateFile
