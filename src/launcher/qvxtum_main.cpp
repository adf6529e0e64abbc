#include "foundation/ToolsPaths.h"
#include "foundation/USysDebugLog.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UUpdateClient.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString dir = AppDir();
    const QString icon = JoinPath({dir, u"qvx.ico"_s});
    if (QFile::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    DebugLog(u"Start"_s);

    const LauncherSettings settings =
        LauncherSettings::Load(JoinPath({dir, LauncherSettings::FileName}));
    TfrmUpdateClient form(dir, settings);
    QObject::connect(&form, &TfrmUpdateClient::done, &app,
                     [](int exitCode) { QCoreApplication::exit(exitCode); });
    form.show();
    form.FormCreate();
    return app.exec();
}
