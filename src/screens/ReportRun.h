#pragma once

#include <QDateTime>

class QWidget;
class TAppDM;
enum class ReportKind;

// The reports' menu commands: asks for the range, then shows the report.
void RunAccountReport(TAppDM &dm, ReportKind kind, QWidget *parent);

// ShowCustomerReport and ShowActivityReport: builds the datasets, takes the
// report's layout file when there is one (else the layout last loaded), and shows
// the preview, or in design mode the layout editor.
void ShowAccountReport(TAppDM &dm, ReportKind kind, double start, double end, QWidget *parent);
