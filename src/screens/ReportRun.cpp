#include "screens/ReportRun.h"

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
    if (dm.Mode.DesignMode) {
        const QString fileName = TReportEngine::FileName(dm.AppDir, ReportName(kind));
        engine.LoadFromFile(fileName);
        TfrmReportDesigner designer(engine.Layout(), fileName, data,
                                    data.texts.value(u"Unavailable"_s), parent);
        designer.exec();
        return;
    }
    TfrmReportPreview preview(FillAccountReport(engine, dm.AppDir, kind, data), data,
                              data.texts.value(u"Title"_s), parent);
    preview.exec();
}
