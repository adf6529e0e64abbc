#pragma once

#include <QString>

class QPagedPaintDevice;

// Prints a filled report layout on a printer or PDF writer: A4 portrait with
// 10 mm margins on every side, as many pages as it takes.
void PrintReport(const QString &html, QPagedPaintDevice &device);
// Writes the filled layout as a PDF file; false with the reason.
bool WriteReportPdf(const QString &html, const QString &fileName, QString &error);
// Writes the filled layout as an HTML file (UTF-8); false with the reason.
bool WriteReportHtml(const QString &html, const QString &fileName, QString &error);
