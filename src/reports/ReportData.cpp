#include "reports/ReportData.h"

#include "foundation/ToolsTime.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

QString csvCell(const MemTable &table, qsizetype row, qsizetype column)
{
    const QVariant v = table.value(row, column);
    QString text;
    switch (table.field(column).type) {
    case MemTable::FieldType::DateTime:
        text = v.toDouble() == 0 ? QString()
                                 : qtFromDateTime(v.toDouble()).toString(u"yyyy-MM-dd HH:mm:ss"_s);
        break;
    case MemTable::FieldType::Float:
        text = QString::number(v.toDouble(), 'g', 15);
        break;
    default:
        text = v.toString();
    }
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n') ||
        text.contains(u'\r')) {
        text.replace(u"\""_s, u"\"\""_s);
        text = u'"' + text + u'"';
    }
    return text;
}

} // namespace

const ReportDataset *ReportData::find(QStringView name) const
{
    for (const ReportDataset &set : sets)
        if (set.name.compare(name, Qt::CaseInsensitive) == 0)
            return &set;
    return nullptr;
}

bool WriteReportCsv(const ReportData &data, const QString &dir, QString &error)
{
    if (!QDir().mkpath(dir)) {
        error = u"cannot create %1"_s.arg(dir);
        return false;
    }
    for (const ReportDataset &set : data.sets) {
        QSaveFile file(QDir(dir).filePath(set.name + u".csv"_s));
        if (!file.open(QIODevice::WriteOnly)) {
            error = file.errorString();
            return false;
        }
        const MemTable &t = set.table;
        QStringList line;
        for (qsizetype c = 0; c < t.fieldCount(); ++c)
            line.append(t.field(c).name);
        QByteArray bytes = line.join(u',').toUtf8() + "\r\n";
        for (qsizetype r = 0; r < t.rowCount(); ++r) {
            line.clear();
            for (qsizetype c = 0; c < t.fieldCount(); ++c)
                line.append(csvCell(t, r, c));
            bytes += line.join(u',').toUtf8() + "\r\n";
        }
        file.write(bytes);
        if (!file.commit()) {
            error = file.errorString();
            return false;
        }
    }
    return true;
}
