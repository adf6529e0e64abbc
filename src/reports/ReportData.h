#pragma once

#include "foundation/MemTable.h"

#include <QHash>
#include <QList>
#include <QString>

// The two account reports.
enum class ReportKind
{
    Customer, // "客户报表": qvx_RptCustSingle
    Activity, // "活动报表": qvx_RptCustTrade
};

// The named datasets and date variables of one report run.
struct ReportDataset
{
    QString name;
    MemTable table;
    bool available = true; // false: the query behind it failed; the section says so
};

struct ReportData
{
    QList<ReportDataset> sets;
    double startDt = 0;   // "startdt"
    double endDt = 0;     // "enddt"
    double printTime = 0; // when the report was made, on the server's clock
    // The report's own texts in the terminal's language, by key ({{Text.Key}}),
    // and its date formats (QDateTime patterns).
    QHash<QString, QString> texts;
    QString dateFormat = QStringLiteral("yyyy-MM-dd");
    QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

    // The dataset of that name (ignoring case); nullptr when there is none.
    const ReportDataset *find(QStringView name) const;
};

// Writes one CSV file per dataset into dir (DBHistoryList.csv, ...): a header of
// the field names, then the rows; dates as ISO text. False with the reason.
bool WriteReportCsv(const ReportData &data, const QString &dir, QString &error);
