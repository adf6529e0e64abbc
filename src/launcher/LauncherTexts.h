#pragma once

#include <QString>

// The launcher's user texts, in one place until they move to the language table.
namespace LauncherTexts {

inline QString caption()
{
    return QStringLiteral("Update");
}
inline QString checking()
{
    return QStringLiteral("Checking for application update...");
}
inline QString checkingFiles()
{
    return QStringLiteral("Check update files...");
}
inline QString finished()
{
    return QStringLiteral("Check finished.");
}
inline QString refused(const QString &reason)
{
    return QStringLiteral("Update refused: %1").arg(reason);
}
inline QString companyNotice(const QString &companyName)
{
    return QStringLiteral("Copyright (C) %1 All Rights Reserved").arg(companyName);
}

} // namespace LauncherTexts
