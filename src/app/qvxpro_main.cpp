#include "app/RenderChartCommand.h"
#include "app/TerminalApplication.h"
#include "app/UStartup.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"

#include <QFile>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (IsRenderChartCommand(args))
        return RunRenderChart(argc, argv);
    // Without its launch switch the terminal ends at once, before any window
    // system is touched.
    if (!HasLaunchSwitch(args))
        return 0;

    TerminalApplication app(argc, argv);
    const QString icon = JoinPath({AppDir(), u"qvx.ico"_s});
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    QApplication::setApplicationDisplayName(u"Quorvix"_s);

    TClientConfig config;
    StartTerminal(args, config, AppDir());
    // The login dialog and the main window take over from here once they exist.
    DebugLog(u"Exit"_s);
    return 0;
}
