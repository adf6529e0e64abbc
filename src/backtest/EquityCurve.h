#pragma once

#include <QImage>
#include <vector>

// The equity curve of a run drawn into a picture of size: the curve from the first
// bar to the last over the starting level (dashed), scaled to fit both.
QImage DrawEquityCurve(const std::vector<double> &equity, double deposit, QSize size);
