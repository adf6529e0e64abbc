#pragma once

#include "reports/ReportData.h"

class TAppDM;
class TCustBills;
class TCustFunds;
class TCustHistorys;
class TProducts;

// The two account reports: their names, layout files and datasets.
enum class ReportKind
{
    Customer, // "客户报表": qvx_RptCustSingle
    Activity, // "活动报表": qvx_RptCustTrade
};

QString ReportName(ReportKind kind);

// The datasets of a report for [start, end] (day-count times on the server's clock):
// the company and customer, then the server's fund summary and either the history
// (customer report, with open positions and pending orders) or the fund list
// (activity report). A query that fails leaves its set empty and marked unavailable,
// and is logged.
ReportData BuildReportData(TAppDM &dm, ReportKind kind, double start, double end);

// The set builders, by dtOpen, CLOSEDT and DTLOG ascending (stable): TradeNum is
// the lots of the amount (open part for positions) and the symbol becomes its
// display name; fund movements only get the display name.
MemTable BillsDataset(const TCustBills &bills, const TProducts &products);
MemTable HistoryDataset(const TCustHistorys &history, const TProducts &products);
MemTable FundListDataset(const TCustFunds &funds, const TProducts &products);
