#include "session/UStartup.h"

#include "foundation/IniFile.h"
#include "foundation/Platform.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"

#include <QFile>
#include <cstdio>

using namespace Qt::StringLiterals;

bool HasSwitch(const QStringList &args, const QString &name)
{
    for (const QString &arg : args) {
        QStringView word(arg);
        if (word.startsWith(u'-') || word.startsWith(u'/'))
            word = word.mid(1);
        if (word.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool HasLaunchSwitch(const QStringList &args)
{
    return HasSwitch(args, u"QVXUM"_s) || HasSwitch(args, u"DEBUG"_s);
}

void ReplaceLauncher(const QString &dir)
{
    const QString fresh = JoinPath({dir, u"qvxtum.new"_s});
    if (!QFile::exists(fresh))
        return;
    const QString target = JoinPath({dir, u"qvxtum"_s});
    if (QFile::exists(target))
        KillProcessByName(target);
    const QString part = target + u".part"_s;
    QFile::remove(part);
    if (!QFile::copy(fresh, part)) {
        DebugLog(u"ReplaceLauncher: cannot copy qvxtum.new"_s);
        return;
    }
    // The new launcher takes the mode of the one it replaces: the update brings no
    // file modes, and a launcher that cannot be run would end the updates.
    if (QFile::exists(target))
        QFile::setPermissions(part, QFile::permissions(target));
    // rename() replaces the old file in one step.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(part);
        DebugLog(u"ReplaceLauncher: cannot replace qvxtum"_s);
        return;
    }
    DebugLog(u"ReplaceLauncher: qvxtum replaced by qvxtum.new"_s);
}

void LoadConfig(TClientConfig &config, LaunchMode &mode, const QString &dir)
{
    config.Load(mode.DebugMode, dir);
    const QString cntConfig = JoinPath({dir, u"CntConfig.ini"_s});
    if (QFile::exists(cntConfig))
        mode.DesignMode = IniReadBool(cntConfig, u"Client"_s, u"Debug"_s, false);
}

LaunchMode StartTerminal(const QStringList &args, TClientConfig &config, const QString &dir)
{
    LaunchMode mode;
    mode.DebugMode = HasSwitch(args, u"DEBUG"_s);
    DebugLogFmt("Start: %s", args.join(u' '));
    ReplaceLauncher(dir);
    LoadConfig(config, mode, dir);
    DebugLogFmt("Debug mode %d, design mode %d", int(mode.DebugMode), int(mode.DesignMode));
    DebugLogFmt("Trading server %s:%d, quotes port %d, chart data %s:%d", config.QVX_Host,
                config.Trade_Port, config.Tick_Port, config.TickCenter_Host,
                config.TickCenter_Port);
    return mode;
}
