#include "app/RenderChartCommand.h"
#include "app/TerminalApplication.h"
#include "app/WindowedStart.h"
#include "foundation/ProgramSwitches.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "session/UAppDM.h"
#include "session/UStartup.h"
#include "widgets/DialogPlacement.h"
#include "widgets/Palettes.h"
#include "widgets/WindowGrab.h"

#include <QFile>
#include <QIcon>
#include <cstdio>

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
    const QString info = ProgramSwitches::InfoText(
        args, u"qvxpro"_s, QStringLiteral(QVX_VERSION),
        u"usage: qvxpro -QVXUM | DEBUG\nThe trading terminal. It starts only with -QVXUM (given "
        "by qvxtum) or DEBUG (servers from CntConfig.ini); otherwise it ends at once.\n"_s);
    if (!info.isEmpty()) {
        std::fputs(qPrintable(info), stdout);
        return 0;
    }
    if (!HasLaunchSwitch(args))
        return 0;
    if (const QString missing = ProgramSwitches::MissingDisplay(u"qvxpro"_s); !missing.isEmpty()) {
        std::fputs(qPrintable(missing), stderr);
        return 2;
    }

    TerminalApplication app(argc, argv);
    // The placement first: the picture hook, installed after it, sees every show.
    InstallDialogPlacement(&app);
    InstallWindowGrab(&app);
    const QString icon = JoinPath({AppDir(), u"qvx.ico"_s});
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    QApplication::setApplicationName(u"Quorvix"_s);
    QApplication::setApplicationVersion(QStringLiteral(QVX_VERSION));

    LaunchMode mode;
    mode.DebugMode = HasSwitch(args, u"DEBUG"_s);
    DebugLogFmt("Start: %s", args.join(u' '));
    // Only the terminal installs a waiting new launcher; the data module leaves it.
    ReplaceLauncher(AppDir());
    TAppDM dm(AppDir(), mode);
    ApplyPalette(dm.ClientConfig->DarkPalette != 0);
    const int code = RunWindowed(dm);
    DebugLog(u"Exit"_s);
    return code;
}
