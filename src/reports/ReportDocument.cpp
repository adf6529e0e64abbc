#include "reports/ReportDocument.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {

const QPageLayout &reportPage()
{
    static const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    return page;
}

// Laid out at 96 dots per inch on the page's printable area, so the document adds
// no margins of its own and point sizes come out as points.
void layOut(QTextDocument &document, const QString &html)
{
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setPageSize(reportPage().paintRect(QPageLayout::Point).size() * (96.0 / 72.0));
}

bool saveBytes(const QString &fileName, const QByteArray &bytes, QString &error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit()) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    return true;
}

void appendFrame(const QTextFrame &frame, QString &out)
{
    for (auto it = frame.begin(); !it.atEnd(); ++it) {
        if (const auto *table = qobject_cast<const QTextTable *>(it.currentFrame())) {
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c)
                        continue; // the rest of a merged cell
                    QTextCursor cursor = cell.firstCursorPosition();
                    cursor.setPosition(cell.lastCursorPosition().position(),
                                       QTextCursor::KeepAnchor);
                    cells.append(cursor.selectedText().simplified());
                }
                out += cells.join(u'\t') + u'\n';
            }
        } else if (const QTextFrame *child = it.currentFrame()) {
            appendFrame(*child, out);
        } else if (const QTextBlock block = it.currentBlock(); !block.text().trimmed().isEmpty()) {
            out += block.text().trimmed() + u'\n';
        }
    }
}

} // namespace

void PrintReport(const QString &html, QPagedPaintDevice &device)
{
    device.setPageLayout(reportPage());
    QTextDocument document;
    layOut(document, html);
    document.print(&device);
}

bool WriteReportPdf(const QString &html, const QString &title, const QString &fileName,
                    QString &error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error = u"%1: %2"_s.arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(title);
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
    return saveBytes(fileName, html.toUtf8(), error);
}

bool WriteReportText(const QString &html, const QString &fileName, QString &error)
{
    QTextDocument document;
    document.setHtml(html);
    QString text;
    appendFrame(*document.rootFrame(), text);
    return saveBytes(fileName, text.toUtf8(), error);
}

bool WriteReportPng(const QString &html, const QString &fileName, QStringList &written,
                    QString &error)
{
    QTextDocument document;
    layOut(document, html);
    const QSizeF page = document.pageSize();
    const double scale = 150.0 / 96.0;
    const QString base =
        fileName.endsWith(u".png"_s, Qt::CaseInsensitive) ? fileName.chopped(4) : fileName;
    for (int i = 0; i < document.pageCount(); ++i) {
        QImage image((page * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(int(150 / 0.0254));
        image.setDotsPerMeterY(int(150 / 0.0254));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(scale, scale);
            painter.translate(0, -i * page.height());
            document.drawContents(&painter, QRectF(QPointF(0, i * page.height()), page));
        }
        const QString name = u"%1-%2.png"_s.arg(base).arg(i + 1);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        if (!image.save(&buffer, "PNG") || !saveBytes(name, bytes, error)) {
            if (error.isEmpty())
                error = u"%1: the picture could not be encoded"_s.arg(name);
            return false;
        }
        written.append(name);
    }
    return true;
}
