#include "reports/BacktestReport.h"

#include "backtest/BacktestFigures.h"
#include "backtest/BacktestRun.h"
#include "backtest/EquityCurve.h"
#include "reports/ReportData.h"
#include "reports/ReportDocument.h"
#include "reports/ReportTemplate.h"

#include <QBuffer>
#include <QImage>
#include <QJsonValue>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The equity curve as a PNG data address.
QString equityPicture(const std::vector<double> &equity, double deposit)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    DrawEquityCurve(equity, deposit, QSize(900, 260)).save(&buffer, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

QString cellText(const QJsonValue &v)
{
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

} // namespace

ReportData BacktestReportData(const BacktestResult &result, const BacktestFigures &shown,
                              const QString &title)
{
    BacktestFigures f = shown;
    f.json = false; // every figure as the text shown
    ReportData data;
    ReportDataset summary{u"DBBacktest"_s, {}, true};
    summary.table.addField(u"Title"_s, MemTable::FieldType::String);
    summary.table.addField(u"Equity"_s, MemTable::FieldType::String);
    for (const BacktestField &f : BacktestSummaryFields)
        summary.table.addField(QString::fromUtf16(f.name), MemTable::FieldType::String);
    summary.table.open();
    const qsizetype row = summary.table.appendRow();
    summary.table.setValue(row, 0, title);
    const double deposit = result.summary.finalEquity - result.summary.netProfit;
    summary.table.setValue(row, 1, equityPicture(result.equity, deposit));
    const QJsonObject figures = f.summary(result.summary);
    for (qsizetype i = 0; i < qsizetype(std::size(BacktestSummaryFields)); ++i)
        summary.table.setValue(row, i + 2,
                               cellText(figures.value(QStringView(BacktestSummaryFields[i].name))));
    ReportDataset trades{u"DBBacktestTrades"_s, {}, true};
    for (const BacktestField &f : BacktestTradeFields)
        trades.table.addField(QString::fromUtf16(f.name), MemTable::FieldType::String);
    trades.table.open();
    for (const BacktestTrade &t : result.trades) {
        const QJsonObject o = f.trade(t);
        const qsizetype r = trades.table.appendRow();
        for (qsizetype i = 0; i < qsizetype(std::size(BacktestTradeFields)); ++i)
            trades.table.setValue(r, i,
                                  cellText(o.value(QStringView(BacktestTradeFields[i].name))));
    }
    data.sets = {summary, trades};
    return data;
}

// Labels from the language table, figures as tags.
QString BacktestReportLayout(const ReportText &text)
{
    auto label = [&](const char16_t *id, const char16_t *fallback) {
        return text(QString::fromUtf16(id), QString::fromUtf16(fallback)).toHtmlEscaped();
    };
    QString html = u"<html><body><h2>"_s + label(u"Title", u"策略测试") +
                   u" {{DBBacktest.Title|text}}</h2><table cellpadding=\"3\">"_s;
    for (const BacktestField &f : BacktestSummaryFields)
        html += u"<tr><td>%1</td><td align=\"right\">{{DBBacktest.%2|text}}</td></tr>"_s.arg(
            label(f.name, f.label), QString::fromUtf16(f.name));
    html += u"</table><h3>"_s + label(u"EquityCurve", u"权益曲线") +
            u"</h3><img src=\"{{DBBacktest.Equity|text}}\" width=\"680\"><h3>"_s +
            label(u"TradeList", u"交易明细") +
            u"</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>"_s;
    for (const BacktestField &f : BacktestTradeFields)
        html += u"<th>"_s + label(f.name, f.label) + u"</th>"_s;
    html += u"</tr>{{#each DBBacktestTrades}}<tr>"_s;
    for (const BacktestField &f : BacktestTradeFields)
        html += u"<td>{{%1|text}}</td>"_s.arg(QString::fromUtf16(f.name));
    return html + u"</tr>{{/each}}</table></body></html>"_s;
}

bool WriteBacktestReport(const BacktestResult &result, const BacktestFigures &figures,
                         const QString &title, const ReportText &text, const QString &path,
                         QString &error)
{
    const QString html = RenderReportTemplate(
        BacktestReportLayout(text), BacktestReportData(result, figures, title), QString());
    return path.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? WriteReportPdf(html, title, path, error)
                                                         : WriteReportHtml(html, path, error);
}
