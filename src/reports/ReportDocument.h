#pragma once

#include <QString>

class QPagedPaintDevice;

// Prints a filled report layout on a printer or PDF writer: A4 portrait with
// 10 mm margins on every side, as many pages as it takes.
void PrintReport(const QString &html, QPagedPaintDevice &device);
// Each writer returns false with the reason and leaves no partial file.
// The filled layout as a PDF file titled title.
bool WriteReportPdf(const QString &html, const QString &title, const QString &fileName,
                    QString &error);
// The filled layout as an HTML file (UTF-8).
bool WriteReportHtml(const QString &html, const QString &fileName, QString &error);
// The report's text without markup (UTF-8), tables as tab-separated lines.
bool WriteReportText(const QString &html, const QString &fileName, QString &error);
// One PNG picture a page at 150 dots per inch: BASE-1.png, BASE-2.png, ... where
// fileName is BASE.png (or BASE); the files written are added to written.
bool WriteReportPng(const QString &html, const QString &fileName, QStringList &written,
                    QString &error);
