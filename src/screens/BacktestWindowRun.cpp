// The tester window's run: bars from the chart data server, one replay, the
// summary, trades and equity curve, the fills on the chart page, the export.
#include "backtest/BacktestRun.h"
#include "backtest/EquityCurve.h"
#include "backtest/SignalFormula.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "charts/UStockChart.h"
#include "formula/TIndicators.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "foundation/UClientConfig.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/UClientTrading.h"
#include "reports/BacktestReport.h"
#include "reports/ReportTemplate.h"
#include "screens/BacktestWindow.h"
#include "screens/ReportPreview.h"
#include "session/BacktestProduct.h"
#include "session/UAppDM.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QMutexLocker>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Chart marks: the colour of buys and sells ($BBGGRR), their names.
constexpr quint32 BuyColour = 0x0000D0, SellColour = 0x00A000;
const QString MarkName = u"backtest"_s;

} // namespace

QWidget *TfrmBacktest::createResultPage()
{
    auto *page = new QWidget;
    m_summary = new QTableWidget(int(std::size(BacktestSummaryFields)), 1);
    m_summary->setObjectName(u"tblSummary"_s);
    QStringList rows;
    for (const BacktestField &f : BacktestSummaryFields)
        rows << GetResText(QString::fromUtf16(f.name), QString::fromUtf16(f.label));
    m_summary->setVerticalHeaderLabels(rows);
    m_summary->horizontalHeader()->hide();
    m_summary->horizontalHeader()->setStretchLastSection(true);
    m_summary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_summary->setFixedWidth(260);
    m_summary->verticalHeader()->setDefaultSectionSize(20);
    m_summary->setFixedHeight(20 * m_summary->rowCount() + 4);
    m_summary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_trades = new QTableWidget(0, int(std::size(BacktestTradeFields)));
    m_trades->setObjectName(u"tblTrades"_s);
    QStringList columns;
    for (const BacktestField &f : BacktestTradeFields)
        columns << GetResText(QString::fromUtf16(f.name), QString::fromUtf16(f.label));
    m_trades->setHorizontalHeaderLabels(columns);
    m_trades->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_trades->verticalHeader()->hide();
    m_trades->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_trades->verticalHeader()->setDefaultSectionSize(m_trades->fontMetrics().height() + 6);
    m_equity = new QLabel;
    m_equity->setObjectName(u"imgEquity"_s);
    m_equity->setMinimumHeight(200);
    m_equity->setAccessibleName(GetResText(u"EquityCurve"_s, u"权益曲线"_s));
    auto *top = new QHBoxLayout;
    top->addWidget(m_summary);
    top->addWidget(m_equity, 1);
    auto *column = new QVBoxLayout(page);
    column->addLayout(top);
    column->addWidget(m_trades, 1);
    return page;
}

void TfrmBacktest::Run()
{
    requestBars(false);
}

// The product looked up by its key; bars asked for. The answer comes to barsArrived.
void TfrmBacktest::requestBars(bool sweep)
{
    // A sweep's threads read the bars until it has ended.
    if (Running())
        return;
    m_symbolKey = m_symbol->currentText();
    const TProducts &products = Products();
    QMutexLocker locker(&products.mutex());
    const TProductItem *p = products.FindProduct(m_symbolKey);
    if (!p)
        return fail(u"NoProduct"_s, u"商品已不存在。"_s);
    if (!BacktestProductFigures(DataModule(), *p, m_settings))
        return fail(u"NoFigures"_s, u"商品缺少合约单位、点值或汇率。"_s);
    m_settings.lots = m_lots->value();
    m_settings.spreadPoints = m_spread->value();
    m_settings.stopPoints = m_stop->value();
    m_settings.limitPoints = m_limit->value();
    m_settings.deposit = m_deposit->value();
    m_figures.digits = p->Digit;
    m_figures.json = false;
    // Bar times count the server's clock, shown as they are.
    m_figures.timeText = [](qint64 t) {
        return QDateTime::fromSecsSinceEpoch(t, Qt::UTC).toString(u"yyyy-MM-dd HH:mm"_s);
    };
    const int zone = DataModule().SysParams->ServerTimeZone();
    m_store->Connection = DataModule().ClientConfig->ChartConnection();
    m_store->SymbolCode = p->Symbol;
    m_store->SetRequest(TChartDataContainer::MakeRequest(
        p->DSymbol, m_period->currentData().toInt(), p->Digit, zone));
    locker.unlock();
    m_wantSweep = sweep;
    m_waiting = true;
    setBusy(true);
    m_status->setText(GetResText(u"Fetching"_s, u"正在读取 K 线…"_s));
    m_timeout->start(Trading().RequestTimeout);
    m_store->RequestBars();
}

void TfrmBacktest::barsArrived()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_timeout->stop();
    setBusy(false);
    const qint64 from = m_from->date().startOfDay(Qt::UTC).toSecsSinceEpoch();
    const qint64 to = m_to->date().startOfDay(Qt::UTC).toSecsSinceEpoch() + 86399;
    m_bars = {};
    for (qsizetype i = 0; i < m_store->Count(); ++i)
        if (const TChartData *b = m_store->Bar(i); b->Time >= from && b->Time <= to)
            m_bars.append(b->Time, b->Open, b->High, b->Low, b->Close);
    if (m_bars.count() == 0 || m_bars.count() > SignalFormula::MaxBars())
        return fail(u"NoBars"_s, u"该时段没有可测试的 K 线。"_s);
    m_wantSweep ? startSweep() : runOnce();
}

// The strategy's text with its parameters: values, or ranges for a sweep.
bool TfrmBacktest::prepare(StrategyText &text, std::vector<ParameterRange> &ranges, bool sweep)
{
    const TIndicator *ind = m_library->FindIndicator(m_strategy->currentData().toString());
    if (!ind) {
        fail(u"NoStrategy"_s, u"没有选择策略。"_s);
        return false;
    }
    ranges.clear();
    QString error;
    for (int r = 0; r < m_params->rowCount(); ++r) {
        auto cell = [&](int c) {
            return m_params->item(r, c) ? m_params->item(r, c)->text() : QString();
        };
        const QString definition = sweep ? u"%1=%2:%3:%4"_s.arg(cell(0), cell(2), cell(3), cell(4))
                                         : u"%1=%2"_s.arg(cell(0), cell(1));
        ParameterRange range;
        if (!ParseParameterRange(definition, range, error)) {
            fail(u"BadParam"_s, u"参数无效："_s, cell(0));
            return false;
        }
        ranges.push_back(range);
    }
    QString program;
    ind->GetProgramText(program);
    if (!text.Prepare(program, ranges, false, error)) {
        fail(u"BadParam"_s, u"参数无效："_s, error);
        return false;
    }
    return true;
}

void TfrmBacktest::runOnce()
{
    StrategyText text;
    std::vector<ParameterRange> ranges;
    if (!prepare(text, ranges, false))
        return;
    std::vector<double> values;
    ParameterGrid(ranges).values(0, values);
    SignalFormula formula(m_bars);
    std::vector<quint8> signals;
    QString error;
    if (!formula.Run(text.With(values), signals, error))
        return fail(u"Failed"_s, u"公式错误："_s, error);
    RunBacktest(m_bars, signals, m_settings, m_result);
    showResult();
    markChart();
    m_status->setText(GetResText(u"Done"_s, u"测试完成：%1 根 K 线。"_s).arg(m_bars.count()));
    Q_EMIT Finished();
}

void TfrmBacktest::showResult()
{
    const QJsonObject summary = m_figures.summary(m_result.summary);
    for (int i = 0; i < int(std::size(BacktestSummaryFields)); ++i) {
        auto *item = new QTableWidgetItem(
            summary.value(QStringView(BacktestSummaryFields[i].name)).toVariant().toString());
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_summary->setItem(i, 0, item);
    }
    // Sides and reasons are codes in the figures; the window shows their texts.
    static const QHash<QString, QString> Words = {
        {u"buy"_s, u"买入"_s},     {u"sell"_s, u"卖出"_s}, {u"signal"_s, u"信号"_s},
        {u"reverse"_s, u"反手"_s}, {u"stop"_s, u"止损"_s}, {u"limit"_s, u"止盈"_s},
        {u"end"_s, u"期末"_s}};
    m_trades->setRowCount(int(m_result.trades.size()));
    for (int r = 0; r < m_trades->rowCount(); ++r) {
        const QJsonObject t = m_figures.trade(m_result.trades[size_t(r)]);
        for (int c = 0; c < int(std::size(BacktestTradeFields)); ++c) {
            const QString cell =
                t.value(QStringView(BacktestTradeFields[c].name)).toVariant().toString();
            auto *item = new QTableWidgetItem(
                Words.contains(cell) ? GetResText(cell, Words.value(cell)) : cell);
            // Prices and money right-aligned, their decimals under each other.
            if (c == 2 || c == 4 || c == 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_trades->setItem(r, c, item);
        }
    }
    m_equity->setPixmap(
        QPixmap::fromImage(DrawEquityCurve(m_result.equity, m_settings.deposit, m_equity->size())));
    const QString title = m_strategy->currentData().toString() + u"  "_s + m_symbolKey + u' ' +
                          m_period->currentText();
    m_report = BacktestReportData(m_result, m_figures, title);
    m_export->setEnabled(true);
    m_tabs->setCurrentIndex(0);
}

// Fills as text items on the price pane of the page showing the same bars: a buy
// as an up arrow, a sell as a down arrow, at the fill price.
void TfrmBacktest::markChart()
{
    if (!m_page || !m_page->Loaded() || m_page->Product().Symbol != m_symbolKey ||
        m_page->Period() != m_period->currentData().toInt())
        return;
    const TChartDataContainer &store = *m_page->Store();
    // The page shows the newest bars the chart takes.
    const qsizetype shown = std::min(store.Count(), TChartSeries::MaxValues);
    const qsizetype first = store.Count() - shown;
    QHash<qint64, qint32> barOf;
    for (qsizetype i = first; i < store.Count(); ++i)
        barOf.insert(store.Bar(i)->Time, qint32(i - first));
    std::vector<XXLine> &lines = m_page->Chart()->Engine(0).ChartLines();
    std::erase_if(lines, [](const XXLine &l) { return l.name == MarkName; });
    auto mark = [&](qint64 time, double price, bool buy) {
        if (!barOf.contains(time))
            return;
        XXLine l;
        l.tool = XXLine::Text;
        l.name = MarkName;
        l.text = buy ? u"▲"_s : u"▼"_s;
        l.colour = buy ? BuyColour : SellColour;
        l.fontSize = 10;
        l.bar[0] = barOf.value(time);
        l.price[0] = float(price);
        lines.push_back(l);
    };
    for (const BacktestTrade &t : m_result.trades) {
        mark(t.entryTime, t.entryPrice, t.side > 0);
        mark(t.exitTime, t.exitPrice, t.side < 0);
    }
    m_page->Chart()->ChartLinesChanged();
}

void TfrmBacktest::Export()
{
    const ReportText text = [this](const QString &id, const QString &fallback) {
        return GetResText(id, fallback);
    };
    const QString html = RenderReportTemplate(BacktestReportLayout(text), m_report, QString());
    TfrmReportPreview preview(html, m_report, windowTitle(), this);
    preview.exec();
}
