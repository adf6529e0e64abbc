#include "screens/ReportRun.h"

#include "model/USYSResources.h"
#include "reports/AccountReports.h"
#include "reports/ReportTemplate.h"
#include "screens/ReportDesigner.h"
#include "screens/ReportPreview.h"
#include "screens/UAccountRpt.h"
#include "session/UAppDM.h"

#include <QPointer>

using namespace Qt::StringLiterals;

void RunAccountReport(TAppDM &dm, TReportEngine &engine, ReportKind kind, QWidget *parent)
{
    double start = 0, end = 0;
    {
        TfrmAccountRpt dialog(dm, parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        start = dialog.StartDate();
        end = dialog.EndDate();
    }
    ShowAccountReport(dm, engine, kind, start, end, parent);
}

void ShowAccountReport(TAppDM &dm, TReportEngine &engine, ReportKind kind, double start, double end,
                       QWidget *parent)
{
    const QPointer<QWidget> owner(parent);
    const ReportData data = BuildReportData(dm, kind, start, end);
    if (parent && !owner)
        return; // the window went while the queries waited
    const QString fileName = TReportEngine::FileName(dm.AppDir, ReportName(kind));
    engine.LoadFromFile(fileName);
    const QString unavailable =
        dm.Resources->GetText(u"TfrmAccountRpt"_s, u"Unavailable"_s, u"（数据暂不可用）"_s);
    const QString title =
        kind == ReportKind::Customer
            ? dm.Resources->GetText(u"TfrmExplorer"_s, u"actAccountRpt1"_s, u"客户报表"_s)
            : dm.Resources->GetText(u"TfrmExplorer"_s, u"actAccountRpt2"_s, u"活动报表"_s);
    if (dm.Mode.DesignMode) {
        TfrmReportDesigner designer(engine.Layout(), fileName, data, unavailable, parent);
        designer.exec();
        return;
    }
    TfrmReportPreview preview(RenderReportTemplate(engine.Layout(), data, unavailable), data, title,
                              parent);
    preview.exec();
}
