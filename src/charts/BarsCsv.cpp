#include "charts/BarsCsv.h"

#include <QDateTime>
#include <QFile>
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = u"cannot read %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QStringList header;
    for (const QString &name : lines.value(0).split(u','))
        header.append(name.trimmed().toLower());
    const bool dated = header.contains(u"date"_s);
    const QStringList columns = {u"time"_s, u"open"_s, u"high"_s, u"low"_s, u"close"_s};
    QStringList wanted = columns;
    if (dated)
        wanted.prepend(u"date"_s);
    for (const QString &name : wanted) {
        if (!header.contains(name)) {
            error = u"%1: no column \"%2\" in the header"_s.arg(path, name);
            return false;
        }
    }
    bars.clear();
    for (qsizetype row = 1; row < lines.size(); ++row) {
        if (lines.at(row).trimmed().isEmpty())
            continue;
        const QStringList cells = lines.at(row).split(u',');
        double v[6] = {};
        for (qsizetype c = 0; c < wanted.size(); ++c) {
            bool ok = false;
            v[c] = cells.value(header.indexOf(wanted.at(c))).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(v[c])) {
                error = u"%1 line %2: no number in column %3"_s.arg(path).arg(row + 1).arg(wanted.at(c));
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
