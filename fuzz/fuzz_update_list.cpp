// Update lists from the update server and the paths made from them: a local
// path that is accepted must stay inside the program directory (which holds a
// folder and a link that leads out) and be free of control characters.
#include "FuzzSupport.h"
#include "launcher/UUpdateItems.h"
#include "launcher/UpdatePaths.h"

#include <QDir>
#include <QFile>

namespace {

QString programDir()
{
    static const QString dir = [] {
        const QString d = fuzz::scratchDir() + QStringLiteral("/program");
        QDir().mkpath(d + QStringLiteral("/lang"));
        QDir().mkpath(fuzz::scratchDir() + QStringLiteral("/outside"));
        QFile::link(fuzz::scratchDir() + QStringLiteral("/outside"), d + QStringLiteral("/out"));
        return d;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    TUpdateItems items;
    items.ReadList(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QString dir = programDir();
    for (qsizetype i = 0; i < items.Count(); ++i) {
        const TUpdateItem &item = *items.at(i);
        QString path, error;
        if (ItemRemotePath(item, path, error) && HasControlChars(path))
            fuzz::fail("a remote path holds a control character");
        if (!ItemLocalPath(dir, item, path, error))
            continue;
        const QString rest = path.mid(dir.size() + 1);
        if (!path.startsWith(dir + u'/') || HasControlChars(path) || rest.isEmpty() ||
            rest.split(u'/').contains(QStringLiteral("..")) || rest.startsWith(QStringLiteral("out/")))
            fuzz::fail("a local path leaves the program directory");
    }
    return 0;
}
