#include "foundation/ProgramSwitches.h"
#include "foundation/ToolsPaths.h"
#include "foundation/USysDebugLog.h"
#include "launcher/LauncherSettings.h"
#include "launcher/UUpdateClient.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

using namespace Qt::StringLiterals;

#include <cstdio>

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QString info = ProgramSwitches::InfoText(
        args, u"qvxtum"_s, QStringLiteral(QVX_VERSION),
        u"usage: qvxtum\nUpdates the installation beside it from the update server named in "
        "Distribution.dst (settings in qvxtum.ini), then starts qvxadmin, qvxmanager or "
        "qvxpro with -QVXUM. Log: qvxtum.log.\n"_s);
    const QString missing = ProgramSwitches::MissingDisplay(u"qvxtum"_s);
    if (!info.isEmpty() || !missing.isEmpty()) {
        std::fputs(qPrintable(info.isEmpty() ? missing : info), info.isEmpty() ? stderr : stdout);
        return info.isEmpty() ? 2 : 0;
    }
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
