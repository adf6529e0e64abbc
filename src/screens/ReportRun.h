#pragma once

#include <QDateTime>

class QWidget;
class TAppDM;
class TReportEngine;
enum class ReportKind;

// The reports' menu commands: asks for the range, then shows the report. The
// engine's layout is the last one loaded: it serves every report after it.
void RunAccountReport(TAppDM &dm, TReportEngine &engine, ReportKind kind, QWidget *parent);

// ShowCustomerReport and ShowActivityReport: builds the datasets, takes the
// report's layout file when there is one (else the layout last loaded), and shows
// the preview, or in design mode the layout editor.
void ShowAccountReport(TAppDM &dm, TReportEngine &engine, ReportKind kind, double start, double end,
                       QWidget *parent);
