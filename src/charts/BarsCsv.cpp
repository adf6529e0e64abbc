#include "charts/BarsCsv.h"

#include "foundation/CsvTable.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace BarsCsv {

namespace {

quint32 fromDateAndTime(double date, double time)
{
    const int d = int(date), t = int(time);
    const QDateTime at(QDate(d / 10000, d / 100 % 100, d % 100), QTime(t / 100, t % 100), Qt::UTC);
    return at.isValid() ? quint32(at.toSecsSinceEpoch()) : 0;
}

} // namespace

bool Read(const QString &path, QList<TChartData> &bars, QString &error)
{
    CsvTable table;
    if (!table.read(path, error))
        return false;
    const bool dated = table.header.contains(u"date"_s);
    const QStringList columns = {u"time"_s, u"open"_s, u"high"_s, u"low"_s, u"close"_s};
    QStringList wanted = columns;
    if (dated)
        wanted.prepend(u"date"_s);
    for (const QString &name : wanted) {
        if (!table.header.contains(name)) {
            error = u"%1: no column \"%2\" in the header"_s.arg(path, name);
            return false;
        }
    }
    bars.clear();
    for (const CsvTable::Row &row : table.rows) {
        double v[6] = {};
        for (qsizetype c = 0; c < wanted.size(); ++c) {
            bool ok = false;
            v[c] = table.cell(row, wanted.at(c)).toDouble(&ok);
            if (!ok || !std::isfinite(v[c])) {
                error = u"%1 line %2: no number in column %3"_s.arg(path).arg(row.line).arg(wanted.at(c));
                return false;
            }
        }
        const double *p = dated ? v + 1 : v;
        TChartData bar;
        bar.Time = dated ? fromDateAndTime(v[0], v[1]) : quint32(qBound(0.0, p[0], 4294967295.0));
        bar.Open = p[1];
        bar.High = p[2];
        bar.Low = p[3];
        bar.Close = p[4];
        bars.append(bar);
    }
    std::stable_sort(bars.begin(), bars.end(),
                     [](const TChartData &a, const TChartData &b) { return a.Time < b.Time; });
    return true;
}

} // namespace BarsCsv
