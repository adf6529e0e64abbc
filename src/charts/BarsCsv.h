#pragma once

#include "charts/UChartData.h"

#include <QList>
#include <QString>

// Bars from a CSV file: the form "qvxcli bars --csv" writes (time in seconds since
// 1970, open, high, low, close) or one with "date" (YYYYMMDD) and "time" (hhnn)
// columns. Bars come out in ascending time order.
namespace BarsCsv {

// False with error (file, line and column) when a cell holds no finite number.
bool Read(const QString &path, QList<TChartData> &bars, QString &error);

} // namespace BarsCsv
