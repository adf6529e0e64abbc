#include "charts/ChartTemplateFile.h"

#include "foundation/TextCodec.h"

#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace ChartTemplateFile {

QStringList Read(const QString &path)
{
    QStringList names;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = fromCp936OrUtf8(file.readAll());
        for (const QString &line : text.split(u'\n')) {
            const QString name = line.trimmed().toUpper();
            if (!name.isEmpty())
                names.append(name);
        }
    }
    if (names.isEmpty())
        names.append(u"MA"_s);
    return names;
}

bool Write(const QString &path, const QStringList &names)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const QString &name : names)
        text += name.toUpper() + u"\r\n"_s;
    file.write(toCp936OrUtf8(text));
    return file.commit();
}

} // namespace ChartTemplateFile
