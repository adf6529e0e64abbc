#pragma once

#include <QString>
#include <QStringList>

// The switches every program answers before it touches a window system.
namespace ProgramSwitches {

// For --help / -h (usage, exit 0) and --version: the text to print on standard
// output; empty when args hold neither.
QString InfoText(const QStringList &args, const QString &program, const QString &version,
                 const QString &usage);
// Empty when a window can be shown; else the one line that says why not (no
// DISPLAY or WAYLAND_DISPLAY and no platform plugin chosen that needs none).
QString MissingDisplay(const QString &program);

} // namespace ProgramSwitches
