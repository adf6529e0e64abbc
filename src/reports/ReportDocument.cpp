#include "reports/ReportDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

using namespace Qt::StringLiterals;

void PrintReport(const QString &html, QPagedPaintDevice &device)
{
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    device.setPageLayout(page);
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(html);
    // Laid out at 96 dots per inch on the page's printable area, so the document
    // adds no margins of its own and point sizes come out as points.
    document.setPageSize(page.paintRect(QPageLayout::Point).size() * (96.0 / 72.0));
    document.print(&device);
}

bool WriteReportPdf(const QString &html, const QString &fileName, QString &error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(u"客户报表"_s);
        writer.setCreator(u"Quorvix"_s);
        writer.setResolution(300);
        PrintReport(html, writer);
    }
    if (!file.commit()) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    return true;
}

bool WriteReportHtml(const QString &html, const QString &fileName, QString &error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    return true;
}
