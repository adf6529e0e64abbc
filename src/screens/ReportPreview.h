#pragma once

#include <QPrintPreviewDialog>

struct ReportData;

// The report's print preview, with exports beside printing: PDF, HTML, one CSV
// file per dataset, plain text and one PNG picture a page, all under one tool
// button so they stay reachable however narrow the window.
class TfrmReportPreview final : public QPrintPreviewDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmReportPreview)

public:
    TfrmReportPreview(const QString &html, const ReportData &data, const QString &title,
                      QWidget *parent = nullptr);

    bool ExportPdf(const QString &fileName);
    bool ExportHtml(const QString &fileName);
    bool ExportCsv(const QString &dir);
    bool ExportText(const QString &fileName);
    bool ExportPng(const QString &fileName);

private:
    void addExports();
    QString text(const QString &key) const;
    bool reportResult(bool ok, const QString &error);

    QString m_html;
    const ReportData &m_data;
};
