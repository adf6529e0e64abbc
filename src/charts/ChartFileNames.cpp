#include "charts/ChartFileNames.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace ChartFileNames {

QString Safe(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' ? c : u'_';
    while (out.startsWith(u'.'))
        out.remove(0, 1);
    return out.isEmpty() ? u"chart"_s : out;
}

QString InDir(const QString &dir, const QString &base, const QString &extension)
{
    return QDir(dir).filePath(Safe(base + extension));
}

} // namespace ChartFileNames
