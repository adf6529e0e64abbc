#include "launcher/UpdateListBuilder.h"

#include "launcher/UUpdateItems.h"
#include "launcher/UpdatePaths.h"

#include <QDir>
#include <QDirIterator>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QStringList filesUnder(const QString &root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    std::sort(files.begin(), files.end());
    return files;
}

bool addItem(const QDir &root, const QString &file, const QString &sourcePath, TUpdateItems &items,
             QString &error)
{
    const QFileInfo info(file);
    if (info.size() > std::numeric_limits<qint32>::max()) {
        error = u"%1 is larger than an update list can say"_s.arg(file);
        return false;
    }
    const QString checkSum = FileMd5(file);
    if (checkSum.isEmpty()) {
        error = u"cannot read %1"_s.arg(file);
        return false;
    }
    TUpdateItem *item = items.Add();
    item->FileName = info.fileName();
    item->DesPath = root.relativeFilePath(info.path());
    if (item->DesPath == u"."_s)
        item->DesPath.clear();
    item->SourcePath = RemotePath(sourcePath + u'/' + item->DesPath);
    if (item->SourcePath.endsWith(u'/'))
        item->SourcePath.chop(1);
    item->FileSize = qint32(info.size());
    item->CheckSum = checkSum;
    return true;
}

} // namespace

bool BuildUpdateList(const QString &dir, const QString &sourcePath, const QString &skip,
                     TUpdateItems &items, QString &error)
{
    const QDir root(QFileInfo(dir).absoluteFilePath());
    if (!root.exists() || !root.isReadable()) {
        error = u"cannot read the directory %1"_s.arg(dir);
        return false;
    }
    // The list and its signature may be written into the directory they describe.
    const QString skipPath = skip.isEmpty() ? QString() : QFileInfo(skip).absoluteFilePath();
    for (const QString &file : filesUnder(root.absolutePath())) {
        if (!skipPath.isEmpty() && (file == skipPath || file == skipPath + u".sig"_s))
            continue;
        if (!addItem(root, file, sourcePath, items, error))
            return false;
    }
    return true;
}
