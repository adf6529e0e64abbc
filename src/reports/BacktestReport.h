#pragma once

#include "reports/ReportData.h"

#include <QString>
#include <functional>

struct BacktestFigures;
struct BacktestResult;

// A label of the report by its language-table id, with the built-in text.
using ReportText = std::function<QString(const QString &id, const QString &fallback)>;

// The datasets of one run: DBBacktest (one record: Title, Equity as a PNG data
// address, the summary's figures as shown) and DBBacktestTrades (one per trade).
ReportData BacktestReportData(const BacktestResult &result, const BacktestFigures &figures,
                              const QString &title);
// The layout that shows them.
QString BacktestReportLayout(const ReportText &text);

// The report of one run through the report machinery: the summary, the equity
// curve drawn as a picture and the trade list, as HTML or (for a name ending in
// .pdf) PDF. False with the reason.
bool WriteBacktestReport(const BacktestResult &result, const BacktestFigures &figures,
                         const QString &title, const ReportText &text, const QString &path,
                         QString &error);
