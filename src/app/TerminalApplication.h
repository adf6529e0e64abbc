#pragma once

#include <QApplication>

// The terminal's application object: an exception that reaches the event loop is
// written to the debug log as "Application Error: %s" and nothing is shown.
class TerminalApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminalApplication)

public:
    TerminalApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
