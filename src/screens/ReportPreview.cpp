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
    const auto add = [this, menu](const QString &name, const QString &key, auto slot) {
        QAction *a = menu->addAction(text(key));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    const auto askFile = [this](const QString &filter) {
        return QFileDialog::getSaveFileName(this, windowTitle(), QString(), filter);
    };
    add(u"actExportPdf"_s, u"ExportPdf"_s, [=, this] {
        if (const QString f = askFile(u"PDF (*.pdf)"_s); !f.isEmpty())
            ExportPdf(f);
    });
    add(u"actExportHtml"_s, u"ExportHtml"_s, [=, this] {
        if (const QString f = askFile(u"HTML (*.html)"_s); !f.isEmpty())
            ExportHtml(f);
    });
    add(u"actExportCsv"_s, u"ExportCsv"_s, [this] {
        if (const QString dir = QFileDialog::getExistingDirectory(this, windowTitle());
            !dir.isEmpty())
            ExportCsv(dir);
    });
    add(u"actExportText"_s, u"ExportText"_s, [=, this] {
        if (const QString f = askFile(u"Text (*.txt)"_s); !f.isEmpty())
            ExportText(f);
    });
    add(u"actExportPng"_s, u"ExportPng"_s, [=, this] {
        if (const QString f = askFile(u"PNG (*.png)"_s); !f.isEmpty())
            ExportPng(f);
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
