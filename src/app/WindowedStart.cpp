#include "app/WindowedStart.h"

#include "app/UExplorer.h"
#include "app/UloginX.h"
#include "foundation/USysDebugLog.h"
#include "session/UAppDM.h"
#include "widgets/QtTranslations.h"

#include <QApplication>
#include <memory>

int RunWindowed(TAppDM &dm)
{
    LoadQtTranslations(*dm.Resources);
    bool loggedIn = false;
    {
        TfrmLoginX login(dm);
        loggedIn = login.exec() == QDialog::Accepted;
    }
    if (!loggedIn) {
        DebugLog(QStringLiteral("Login cancelled"));
        return 0;
    }
    // The main window goes before the data module, which outlives every window.
    auto explorer = std::make_unique<TfrmExplorer>(dm);
    QObject::connect(explorer.get(), &TfrmExplorer::Closed, qApp, &QApplication::quit);
    explorer->ShowAsLeft();
    return QApplication::exec();
}
