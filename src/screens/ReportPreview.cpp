#include "screens/ReportPreview.h"

#include "foundation/USysDebugLog.h"
#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPrinter>
#include <QToolBar>
#include <QToolButton>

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

QString TfrmReportPreview::text(const QString &key) const
{
    return m_data.texts.value(key);
}

void TfrmReportPreview::addExports()
{
    QToolBar *bar = findChild<QToolBar *>();
    if (!bar)
        return;
    // First on the bar: the preview's own buttons overflow at 900 px, this one not.
    auto *button = new QToolButton(bar);
    button->setObjectName(u"btnExport"_s);
    button->setText(text(u"Export"_s));
    button->setAccessibleName(text(u"Export"_s));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(button);
    button->setMenu(menu);
    QAction *first = bar->actions().value(0);
    bar->insertSeparator(first);
    bar->insertWidget(bar->actions().value(0), button);
    struct Export
    {
        const char16_t *name, *key, *filter; // filter empty: asks for a directory
        bool (TfrmReportPreview::*run)(const QString &);
    };
    static constexpr Export exports[] = {
        {u"actExportPdf", u"ExportPdf", u"PDF (*.pdf)", &TfrmReportPreview::ExportPdf},
        {u"actExportHtml", u"ExportHtml", u"HTML (*.html)", &TfrmReportPreview::ExportHtml},
        {u"actExportCsv", u"ExportCsv", u"", &TfrmReportPreview::ExportCsv},
        {u"actExportText", u"ExportText", u"Text (*.txt)", &TfrmReportPreview::ExportText},
        {u"actExportPng", u"ExportPng", u"PNG (*.png)", &TfrmReportPreview::ExportPng},
    };
    for (const Export &e : exports) {
        QAction *a = menu->addAction(text(QString::fromUtf16(e.key)));
        a->setObjectName(QString::fromUtf16(e.name));
        connect(a, &QAction::triggered, this, [this, e] {
            const QString filter = QString::fromUtf16(e.filter);
            const QString target =
                filter.isEmpty()
                    ? QFileDialog::getExistingDirectory(this, windowTitle())
                    : QFileDialog::getSaveFileName(this, windowTitle(), QString(), filter);
            if (!target.isEmpty())
                (this->*e.run)(target);
        });
    }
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
    return reportResult(WriteReportPdf(m_html, windowTitle(), fileName, error), error);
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

bool TfrmReportPreview::ExportText(const QString &fileName)
{
    QString error;
    return reportResult(WriteReportText(m_html, fileName, error), error);
}

bool TfrmReportPreview::ExportPng(const QString &fileName)
{
    QString error;
    QStringList written;
    return reportResult(WriteReportPng(m_html, fileName, written, error), error);
}
