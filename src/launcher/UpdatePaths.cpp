#include "launcher/UpdatePaths.h"

#include "launcher/UUpdateItems.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString slashed(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    while (result.contains(u"//"_s))
        result.replace(u"//"_s, u"/"_s);
    return result;
}

bool isAbsolute(const QString &path)
{
    const QString p = slashed(path);
    const bool drive = p.size() >= 2 && p.at(1) == u':' && p.at(0).isLetter();
    return p.startsWith(u'/') || drive;
}

bool hasParentStep(const QString &path)
{
    return slashed(path).split(u'/').contains(u".."_s);
}

// The deepest part of path that exists, resolved through every link, must lie in
// dir. A dangling link resolves to nothing and counts as leading out.
bool staysInside(const QString &dir, const QString &path)
{
    const QString root = QFileInfo(dir).canonicalFilePath();
    QString probe = path;
    while (!QFileInfo(probe).exists() && !QFileInfo(probe).isSymLink()) {
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return false;
        probe = parent;
    }
    const QString resolved = QFileInfo(probe).canonicalFilePath();
    return !root.isEmpty() && !resolved.isEmpty() &&
           (resolved == root || resolved.startsWith(root + u'/'));
}

} // namespace

bool HasControlChars(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

QString RemotePath(const QString &path)
{
    QString result = slashed(path);
    while (result.startsWith(u'/'))
        result.remove(0, 1);
    return result;
}

bool ItemRemotePath(const TUpdateItem &item, QString &path, QString &error)
{
    if (HasControlChars(item.SourcePath) || HasControlChars(item.FileName)) {
        error = u"control character in the remote path of %1"_s.arg(item.FileName);
        return false;
    }
    path = RemotePath(item.SourcePath + u'/' + item.FileName);
    return true;
}

bool ItemLocalPath(const QString &dir, const TUpdateItem &item, QString &path, QString &error)
{
    if (HasControlChars(item.DesPath) || HasControlChars(item.FileName)) {
        error = u"control character in the local path of %1"_s.arg(item.FileName);
        return false;
    }
    if (isAbsolute(item.DesPath) || isAbsolute(item.FileName)) {
        error = u"absolute path in the list: %1 %2"_s.arg(item.DesPath, item.FileName);
        return false;
    }
    if (hasParentStep(item.DesPath) || hasParentStep(item.FileName)) {
        error = u"\"..\" in the list: %1 %2"_s.arg(item.DesPath, item.FileName);
        return false;
    }
    const QString name = slashed(item.FileName).section(u'/', -1);
    if (name.isEmpty() || name == u"."_s) {
        error = u"no file name in the list: %1 %2"_s.arg(item.DesPath, item.FileName);
        return false;
    }
    // No ".." is left by now, so cleaning only drops "." steps and separators.
    const QString joined =
        QDir::cleanPath(dir + u'/' + slashed(item.DesPath) + u'/' + slashed(item.FileName));
    if (!staysInside(dir, joined)) {
        error = u"%1 leads out of the program directory"_s.arg(joined);
        return false;
    }
    path = joined;
    return true;
}
