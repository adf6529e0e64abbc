#include "charts/BarsCsv.h"

#include "foundation/CsvTable.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace BarsCsv {

namespace {

// YYYYMMDD and hhnn, checked before they become integers; false when they are
// not a date and a time of day from 1970 to 2106 (what the 32-bit bar time holds).
bool fromDateAndTime(double date, double time, quint32 &seconds)
{
    if (!(date >= 19700101 && date <= 21060207 && time >= 0 && time <= 2359))
        return false;
    const int d = int(date), t = int(time);
    const QDate day(d / 10000, d / 100 % 100, d % 100);
    const QTime clock(t / 100, t % 100);
    const qint64 s =
        day.isValid() && clock.isValid() ? QDateTime(day, clock, Qt::UTC).toSecsSinceEpoch() : -1;
    if (s < 0 || s > qint64(std::numeric_limits<quint32>::max()))
        return false;
    seconds = quint32(s);
    return true;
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
                error = u"%1 line %2: no number in column %3"_s.arg(path).arg(row.line).arg(
                    wanted.at(c));
                return false;
            }
        }
        const double *p = dated ? v + 1 : v;
        TChartData bar;
        bar.Time = quint32(qBound(0.0, p[0], 4294967295.0));
        if (dated && !fromDateAndTime(v[0], v[1], bar.Time)) {
            error = u"%1 line %2: no date YYYYMMDD and time hhnn"_s.arg(path).arg(row.line);
            return false;
        }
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
