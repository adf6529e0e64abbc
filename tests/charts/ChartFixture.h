#pragma once

// Chart controls with bars, and program directories with the default library,
// for the offscreen chart tests.
#include "ChartBars.h"
#include "charts/ChartTemplateFile.h"
#include "charts/GP.h"
#include "charts/UStockChart.h"

#include <QFile>
#include <QTemporaryDir>

inline const QString LibraryFile = QStringLiteral(QVX_BIN_DIR "/Chart.ind");

// A program directory with the default library and an optional chartind.dat.
struct ProgramDir
{
    explicit ProgramDir(const QStringList &templateNames = {})
    {
        QFile::copy(LibraryFile, dir.filePath(QStringLiteral("Chart.ind")));
        if (!templateNames.isEmpty())
            ChartTemplateFile::Write(dir.filePath(QStringLiteral("chartind.dat")), templateNames);
    }
    QTemporaryDir dir;
};

// Hourly bars for a chart, as a page hands them over.
inline void feedBars(TGP &chart, int n)
{
    TChartDataContainer store;
    store.SymbolCode = QStringLiteral("XAUUSD");
    const QByteArray request = TChartDataContainer::MakeRequest(QStringLiteral("XAUUSD"), 60, 2, 8);
    store.SetRequest(request);
    store.HandleReply(chartReply(request, n));
    ShowBarsOnChart(chart, store.Series(), {QStringLiteral("伦敦金"), QStringLiteral("XAUUSD"),
                                            QStringLiteral("XAUUSD"), 2}, 60);
}
