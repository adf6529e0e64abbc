#pragma once

#include <QString>
#include <QStringList>

// Paths of the installation and joining them (the platform separator).
QString AppDir();
QString ExcludeTrailingSlash(const QString &path);
// Turns "\" into "/" and folds "//" into "/", each in one pass from the start.
QString NormalizePath(const QString &path);
QString JoinPath(const QStringList &parts);
