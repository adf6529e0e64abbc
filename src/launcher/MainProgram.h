#pragma once

#include <QString>

class TSoftDistribution;

// The sibling programs an installation may hold, by their file names.
namespace MainProgram {
inline const QString Admin = QStringLiteral("qvxadmin");
inline const QString Manager = QStringLiteral("qvxmanager");
inline const QString Terminal = QStringLiteral("qvxpro");
inline const QString LaunchSwitch = QStringLiteral("-QVXUM");
} // namespace MainProgram

// The program the launcher starts from dir: qvxadmin if present, else qvxmanager
// if present, else qvxpro. An absolute path. Present means an executable file: a
// file an update brought as data is never taken for a program.
QString MainProgramPath(const QString &dir);
// The update list to check: AdminUpdateFile if qvxadmin is present, else
// ClientUpdateFile if qvxpro is present, else ManageUpdateFile.
QString UpdateListPath(const QString &dir, const TSoftDistribution &dist);
// Starts program (a MainProgramPath chosen before the update, so nothing the
// update brings changes what runs) with the launch switch as its only argument,
// directly (no shell) and without waiting for it; its standard streams are the
// null device. False with the reason when it cannot be started.
bool StartMainProgram(const QString &program, QString &error);
