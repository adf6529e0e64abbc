#include "app/TerminalApplication.h"

#include "foundation/USysDebugLog.h"

#include <exception>

TerminalApplication::TerminalApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool TerminalApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        DebugLogFmt("Application Error: %s", e.what());
    } catch (...) {
        DebugLog(QStringLiteral("Application Error: unknown exception"));
    }
    return false;
}
