#pragma once

#include "reports/ReportData.h"

#include <QHash>

class TAppDM;
class TCustBills;
class TCustFunds;
class TCustHistorys;
class TProducts;
class TReportEngine;

QString ReportName(ReportKind kind);

// The datasets of a report for [start, end] (day-count times on the server's clock):
// the company and customer, the server's fund summary, the fund list, the history,
// the open positions and pending orders, and the reconciliation (DBStatement);
// the report's texts in the language table's language. A query that fails leaves
// its set empty and marked unavailable, and is logged.
ReportData BuildReportData(TAppDM &dm, ReportKind kind, double start, double end);

// The filled layout of the report: the engine takes the report's layout file
// from appDir when there is one, else keeps the layout it holds. *complete (when
// given) becomes false when the layout nests or writes beyond the template's bounds.
QString FillAccountReport(TReportEngine &engine, const QString &appDir, ReportKind kind,
                          const ReportData &data, bool *complete = nullptr);

// The set builders, by dtOpen, CLOSEDT and DTLOG ascending (stable): TradeNum is
// the lots of the amount (open part for positions) and the symbol becomes its
// display name, and Digit is the product's price decimals; fund movements only get
// the display name.
MemTable BillsDataset(const TCustBills &bills, const TProducts &products);
MemTable HistoryDataset(const TCustHistorys &history, const TProducts &products);
// FundName is the movement type's name from typeNames (by code), else the code.
MemTable FundListDataset(const TCustFunds &funds, const TProducts &products,
                         const QHash<QString, QString> &typeNames = {});
