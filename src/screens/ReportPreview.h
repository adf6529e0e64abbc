#pragma once

#include <QPrintPreviewDialog>

struct ReportData;

// The report's print preview, with exports beside printing: PDF, HTML and one
// CSV file per dataset.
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

private:
    void addExports();
    bool reportResult(bool ok, const QString &error);

    QString m_html;
    const ReportData &m_data;
};
