#include "foundation/CsvTable.h"

#include <QFile>

using namespace Qt::StringLiterals;

QString CsvTable::cell(const Row &row, const QString &column) const
{
    return row.cells.value(header.indexOf(column)).trimmed();
}

bool CsvTable::read(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    header.clear();
    rows.clear();
    for (const QString &name : lines.value(0).split(u','))
        header.append(name.trimmed().toLower());
    for (qsizetype line = 1; line < lines.size(); ++line) {
        if (!lines.at(line).trimmed().isEmpty())
            rows.append({line + 1, lines.at(line).split(u',')});
    }
    return true;
}
