#pragma once

#include <QStringList>

// qvxpro --render-chart BARS.csv --template NAME[,NAME...] --size WxH --out FILE.png
//        [--library Chart.ind] [--name NAME] [--digits N] [--period M30]
// Draws a chart page from a bars CSV with the named library indicators, without
// logging in, and exits: 0 when the picture was written, 2 with a message on bad
// input.
bool IsRenderChartCommand(const QStringList &args);
int RunRenderChart(int argc, char *argv[]);
