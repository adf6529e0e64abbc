#include "foundation/ToolsPaths.h"

#include "foundation/Platform.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

QString AppDir()
{
    return ExcludeTrailingSlash(QFileInfo(ExeFileName()).absolutePath());
}

QString ExcludeTrailingSlash(const QString &path)
{
    // QString holds whole characters, so a double-byte character is never taken
    // for a separator.
    if (path.endsWith(u'/'))
        return path.left(path.size() - 1);
    return path;
}

QString NormalizePath(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    result.replace(u"//"_s, u"/"_s);
    return result;
}

QString JoinPath(const QStringList &parts)
{
    QString joined;
    for (const QString &part : parts)
        joined += part + u'/';
    return ExcludeTrailingSlash(NormalizePath(NormalizePath(joined)));
}
