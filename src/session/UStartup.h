#pragma once

#include <QString>
#include <QStringList>

class TClientConfig;

// The two process-wide flags of the terminal.
struct LaunchMode
{
    bool DebugMode = false;  // started with DEBUG: servers from CntConfig.ini
    bool DesignMode = false; // CntConfig.ini [Client] Debug=1
};

// True when args (without the program name) hold the switch, in any case, with or
// without a leading "-" or "/".
bool HasSwitch(const QStringList &args, const QString &name);
// The terminal runs only when started with QVXUM (by the launcher) or DEBUG.
bool HasLaunchSwitch(const QStringList &args);

// Installs a waiting "qvxtum.new" as "qvxtum" in dir: ends a running launcher, copies
// the new file beside the old one under a temporary name and renames it over it, so
// the installation is never left without a launcher. Failures are logged only.
void ReplaceLauncher(const QString &dir);

// Loads the configuration from dir and sets the design mode flag.
void LoadConfig(TClientConfig &config, LaunchMode &mode, const QString &dir);

// The terminal's start-up without windows, in order: debug mode from the switch,
// launcher replacement, configuration. Writes its steps to the debug log.
LaunchMode StartTerminal(const QStringList &args, TClientConfig &config, const QString &dir);
