#pragma once

#include <QDialog>

class QPlainTextEdit;
struct ReportData;

// Design mode's stand-in for a report designer: the layout's text (see
// ReportTemplate.h), a preview of it over the run's datasets, and saving it as the
// report's layout file.
class TfrmReportDesigner final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmReportDesigner)

public:
    TfrmReportDesigner(const QString &layout, const QString &fileName, const ReportData &data,
                       const QString &unavailableText, QWidget *parent = nullptr);

    QString Layout() const;
    void SetLayout(const QString &layout);
    // Writes the layout to the report's file; false (shown and logged) on failure.
    bool Save();

private:
    void preview();

    QPlainTextEdit *m_editor;
    QString m_fileName;
    const ReportData &m_data;
    QString m_unavailable;
};
