#include "launcher/MainProgram.h"

#include "foundation/ToolsPaths.h"
#include "launcher/USoftDistribution.h"

#include <QFileInfo>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

bool present(const QString &dir, const QString &program)
{
    const QFileInfo file(JoinPath({dir, program}));
    return file.isFile() && file.isExecutable();
}

} // namespace

QString MainProgramPath(const QString &dir)
{
    for (const QString &program : {MainProgram::Admin, MainProgram::Manager}) {
        if (present(dir, program))
            return JoinPath({dir, program});
    }
    return JoinPath({dir, MainProgram::Terminal});
}

QString UpdateListPath(const QString &dir, const TSoftDistribution &dist)
{
    if (present(dir, MainProgram::Admin))
        return dist.AdminUpdateFile;
    if (present(dir, MainProgram::Terminal))
        return dist.ClientUpdateFile;
    return dist.ManageUpdateFile;
}

bool StartMainProgram(const QString &program, QString &error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({MainProgram::LaunchSwitch});
    // The main program outlives the launcher: it must not hold the launcher's
    // standard streams, or whoever reads them waits for it, or it dies of a write
    // into a pipe nobody reads any more.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached()) {
        error = u"cannot start %1: %2"_s.arg(program, process.errorString());
        return false;
    }
    return true;
}
