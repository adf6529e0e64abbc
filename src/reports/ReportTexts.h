#pragma once

#include <QHash>
#include <QString>

struct ReportData;
class TSYSResources;
enum class ReportKind;

// The statement's texts in the language of the table (class "TfrmReport"): the
// heading of the report's kind as "Title", the captions, the disclaimer, the
// unavailable note, and the date formats.
void FillReportTexts(TSYSResources &resources, ReportKind kind, ReportData &data);

// The names of the fund movement types by code ("DP" -> "存款"), in the table's language.
QHash<QString, QString> FundTypeNames(TSYSResources &resources);
