#include "cli/ClientCommands.h"
#include "cli/DistCommand.h"
#include "cli/FormulaCommand.h"

#include <QGuiApplication>
#include <QTextStream>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QtMessageHandler defaultHandler = nullptr;

// Without a desktop session Qt Gui notes on stderr that it picked its own runtime
// directory; a script reading qvxcli's one-line errors has no use for that.
void quietRuntimeNote(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (!text.startsWith(u"QStandardPaths: XDG_RUNTIME_DIR not set"_s))
        defaultHandler(type, context, text);
}

} // namespace

int main(int argc, char *argv[])
{
    // Only a report's pages (PDF, PNG pictures, the text laid out from them) and a
    // backtest's report (its equity curve is drawn, in HTML too) need fonts and so
    // Qt Gui (without a display); every other command runs under the core application.
    bool paged = false;
    const bool report = argc > 1 && qstrcmp(argv[1], "report") == 0;
    const bool backtest = argc > 1 && qstrcmp(argv[1], "backtest") == 0;
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--pdf", "--png", "--text"})
            paged = paged || (report && qstrncmp(argv[i], option, qstrlen(option)) == 0);
        paged = paged || (backtest && qstrncmp(argv[i], "--report", 8) == 0);
    }
    if (paged && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (paged)
        defaultHandler = qInstallMessageHandler(quietRuntimeNote);
    const std::unique_ptr<QCoreApplication> app =
        paged ? std::make_unique<QGuiApplication>(argc, argv)
              : std::make_unique<QCoreApplication>(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app->arguments().mid(1);
    const QString group = args.value(0);
    if (group == u"dist"_s)
        return runDistCommand(args.mid(1), out, err);
    if (group == u"formula"_s)
        return runFormulaCommand(args.mid(1), out, err);
    if (isClientCommand(group))
        return runClientCommand(args, out, err);
    if (group == u"--version"_s) {
        out << u"qvxcli " QVX_VERSION "\n"_s;
        return 0;
    }
    const QString usage =
        u"usage: qvxcli dist ...|formula ...|%1 [options]\n"_s.arg(clientCommandList());
    if (group == u"--help"_s || group == u"-h"_s) {
        out << usage << u"       qvxcli COMMAND --help    the options of one command\n"_s;
        return 0;
    }
    err << (group.isEmpty() ? usage : u"unknown command %1 (qvxcli --help)\n"_s.arg(group));
    return 2;
}
