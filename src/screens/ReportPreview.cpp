#include "screens/ReportPreview.h"

#include "foundation/USysDebugLog.h"
#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QFileDialog>
#include <QPrinter>
#include <QToolBar>

using namespace Qt::StringLiterals;

TfrmReportPreview::TfrmReportPreview(const QString &html, const ReportData &data,
                                     const QString &title, QWidget *parent)
    : QPrintPreviewDialog(parent), m_html(html), m_data(data)
{
    setObjectName(u"TfrmReportPreview"_s);
    setWindowTitle(title);
    connect(this, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter *printer) { PrintReport(m_html, *printer); });
    addExports();
    resize(900, 1000);
}

void TfrmReportPreview::addExports()
{
    QToolBar *bar = findChild<QToolBar *>();
    if (!bar)
        return;
    bar->addSeparator();
    const auto add = [this, bar](const QString &name, const QString &text, auto slot) {
        QAction *a = bar->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    add(u"actExportPdf"_s, u"导出 PDF"_s, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, windowTitle(), QString(), u"PDF (*.pdf)"_s);
        if (!file.isEmpty())
            ExportPdf(file);
    });
    add(u"actExportHtml"_s, u"导出 HTML"_s, [this] {
        const QString file =
            QFileDialog::getSaveFileName(this, windowTitle(), QString(), u"HTML (*.html)"_s);
        if (!file.isEmpty())
            ExportHtml(file);
    });
    add(u"actExportCsv"_s, u"导出 CSV"_s, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, windowTitle());
        if (!dir.isEmpty())
            ExportCsv(dir);
    });
}

bool TfrmReportPreview::reportResult(bool ok, const QString &error)
{
    if (!ok) {
        DebugLogFmt("Report export failed: %s", error);
        ShowInfo(this, error);
    }
    return ok;
}

bool TfrmReportPreview::ExportPdf(const QString &fileName)
{
    QString error;
    return reportResult(WriteReportPdf(m_html, fileName, error), error);
}

bool TfrmReportPreview::ExportHtml(const QString &fileName)
{
    QString error;
    return reportResult(WriteReportHtml(m_html, fileName, error), error);
}

bool TfrmReportPreview::ExportCsv(const QString &dir)
{
    QString error;
    return reportResult(WriteReportCsv(m_data, dir, error), error);
}
