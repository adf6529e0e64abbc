#pragma once

#include "foundation/MemTable.h"

#include <QList>
#include <QString>

// The columns of the report datasets built from the records. Texts carry their
// maximum length, which the report layouts size their cells by.
struct ReportField
{
    QString name;
    MemTable::FieldType type = MemTable::FieldType::String;
    int size = 0; // texts only
};
using ReportLayout = QList<ReportField>;

// Adds the layout's fields to table, in order.
void CreateLayout(MemTable &table, const ReportLayout &layout);

const ReportLayout &BillLayout();        // open positions and pending orders
const ReportLayout &HistoryLayout();     // closed trades
const ReportLayout &CustomerLayout();    // the customer
const ReportLayout &CompanyLayout();     // the customer's company
const ReportLayout &FundListLayout();    // fund movements
const ReportLayout &FundSummaryLayout(); // fund summaries

class TCollectionEx;

// Appends one row per record of records, as SaveToDataSet does, and leaves the
// column secretField empty: password digests never reach a report.
bool SaveRecordsWithoutSecret(const TCollectionEx &records, MemTable &table,
                              const QString &secretField);
