#include "foundation/ProgramSwitches.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace ProgramSwitches {

QString InfoText(const QStringList &args, const QString &program, const QString &version,
                 const QString &usage)
{
    if (args.contains(u"--help"_s) || args.contains(u"-h"_s))
        return usage;
    if (args.contains(u"--version"_s))
        return u"%1 %2\n"_s.arg(program, version);
    return QString();
}

QString MissingDisplay(const QString &program)
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Platforms such as offscreen, minimal or vnc need no display server.
    if (!platform.isEmpty() && !platform.startsWith(u"xcb"_s) && !platform.startsWith(u"wayland"_s))
        return QString();
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return QString();
    return u"%1: no display (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n"_s.arg(program);
}

} // namespace ProgramSwitches
