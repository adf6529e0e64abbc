#include "app/TerminalApplication.h"
#include "app/UStartup.h"
#include "foundation/ProgramSwitches.h"
#include "foundation/ToolsUtils.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"

#include <QFile>
#include <QIcon>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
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
