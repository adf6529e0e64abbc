#include "charts/UStockChart.h"

#include "charts/ChartPeriodNames.h"
#include "charts/ChartPeriods.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "formula/Tbian.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "foundation/USysDebugLog.h"
#include "model/UCustBillItem.h"
#include "quotes/UTickContainer.h"

#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void SetUpTerminalChart(TGP &chart)
{
    chart.SetTechWindows(1);
    chart.SetStkName(u"AGK"_s);
    chart.SetStkLabel(u"AGK"_s);
    chart.SetLineColor(QColor(212, 208, 200));
    chart.SetFillColor(Qt::blue);
    chart.SetShowHighLow(false);
    chart.SetShowBar3d(false);
    chart.SetBoradWidth(100);
}

void ShowBarsOnChart(TGP &chart, const QList<TChartSeries> &series, const ChartProduct &product,
                     int period)
{
    chart.Reset();
    chart.DeleteDrawings();
    chart.SetFormatStr(u"%7.%1f"_s.arg(qBound(0, product.Digit, 10)));
    chart.SetZhouQi(ChartPeriodNames::WeekStyleOf(period));
    chart.SetDigits(product.Digit);
    for (const TChartSeries &s : series)
        chart.SetSeries(s.name, s.values.constData(), int(s.values.size()), s.name == u"close"_s);
    chart.SetStkName(product.sName);
    chart.SetStkLabel(product.Symbol);
}

TfrmStockChart::TfrmStockChart(QWidget *parent)
    : QWidget(parent), m_chart(new TGP(this)), m_store(new TChartDataContainer(this)),
      m_accountTimer(new QTimer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);
    SetUpTerminalChart(*m_chart);
    connect(m_store, &TChartDataContainer::OnChange, this, &TfrmStockChart::barsArrived);
    connect(m_store, &TChartDataContainer::OnTick, this, &TfrmStockChart::tickArrived);
    // The floating profit moves with the page's own quotes, its labels rewritten
    // once per live frame of the chart rather than on every quote.
    m_accountTimer->setSingleShot(true);
    m_accountTimer->setInterval(TGP::LiveFrameMs);
    connect(m_accountTimer, &QTimer::timeout, this, &TfrmStockChart::showAccount);
    connect(m_store, &TChartDataContainer::OnQuote, this, [this] {
        if (!m_chart->AccountLines().isEmpty() && !m_accountTimer->isActive())
            m_accountTimer->start();
    });
    connect(m_chart, &TGP::OnTradeEvent, this, [this](int side) {
        if (m_loaded)
            Q_EMIT TradeRequest(m_product.Symbol, side == 1);
    });
    connect(m_chart, &TGP::OnShowKLineEvent, this,
            [this](double o, double h, double l, double c, const QDateTime &t) {
                Q_EMIT ShowKLine(m_product.Symbol, o, h, l, c, t);
            });
}

TfrmStockChart::~TfrmStockChart() = default;

void TfrmStockChart::Load(const ChartProduct &product, int period)
{
    // Drawings stay with their symbol across periods; another symbol starts bare.
    if (m_loaded)
        m_drawings =
            product.Symbol == m_product.Symbol ? drawingsOnChart() : QVector<ChartDrawing>();
    m_loaded = false;
    m_product = product;
    m_period = period;
    m_store->SymbolCode = product.Symbol;
    m_store->ObserveQuotes(Ticks);
    m_store->SetRequest(
        TChartDataContainer::MakeRequest(product.DSymbol, period, product.Digit, ServerTimeZone));
    m_store->RequestBars();
}

void TfrmStockChart::SetPeriod(int period)
{
    if (period != m_period)
        Load(m_product, period);
}

void TfrmStockChart::barsArrived()
{
    const QList<TChartSeries> &series = m_store->Series();
    if (m_loaded)
        m_drawings = drawingsOnChart();
    ShowBarsOnChart(*m_chart, series, m_product, m_period);
    putDrawingsOnChart();
    m_loaded = true;
    showAccount();
    DebugLog(u"Chart %1: %2 bars"_s.arg(m_product.Symbol)
                 .arg(series.isEmpty() ? 0 : series.first().values.size()));
    TTickData tick;
    if (Ticks && Ticks->GetLastTick(m_product.Symbol, tick))
        m_store->ApplyTick(tick);
    m_chart->ApplyTemplate();
}

namespace {

// The time of a bar (YYYYMMDDhhmm) and the first bar at or after a time.
qint64 timeOfBar(const TGS &engine, int bar)
{
    const Tbian *dates = engine.FindSeries(u"date"_s), *times = engine.FindSeries(u"time"_s);
    if (!dates || !times || dates->count() == 0 || times->count() < dates->count())
        return 0;
    const int i = qBound(0, bar, dates->count() - 1);
    return qint64((*dates)[i]) * 10000 + qint64((*times)[i]);
}

int barOfTime(const TGS &engine, qint64 time)
{
    int low = 0, high = engine.BarCount() - 1;
    while (low < high) {
        const int mid = (low + high) / 2;
        if (timeOfBar(engine, mid) < time)
            low = mid + 1;
        else
            high = mid;
    }
    return qMax(0, low);
}

} // namespace

QVector<ChartDrawing> TfrmStockChart::drawingsOnChart() const
{
    QVector<ChartDrawing> out;
    const TGS &engine = m_chart->Engine(0);
    for (const XXLine &l : m_chart->Engine(0).ChartLines()) {
        ChartDrawing d{l.tool, l.colour, l.penStyle, l.penWidth, l.fontSize, l.text, {}, l.price};
        for (size_t i = 0; i < 3; ++i)
            d.times[i] = timeOfBar(engine, l.bar[i]);
        out.append(d);
    }
    return out;
}

void TfrmStockChart::putDrawingsOnChart()
{
    TGS &engine = m_chart->Engine(0);
    if (engine.BarCount() == 0)
        return;
    for (const ChartDrawing &d : std::as_const(m_drawings)) {
        XXLine l;
        l.tool = d.tool;
        l.colour = d.colour;
        l.penStyle = d.penStyle;
        l.penWidth = d.penWidth;
        l.fontSize = d.fontSize;
        l.text = d.text;
        l.price = d.prices;
        for (size_t i = 0; i < 3; ++i)
            l.bar[i] = barOfTime(engine, d.times[i]);
        engine.ChartLines().push_back(l);
    }
    m_drawings.clear();
}

void TfrmStockChart::ObserveAccount(TCustBills *positions, TCustBills *pending)
{
    for (TCustBills *list : {m_positions.data(), m_pending.data()}) {
        if (list)
            disconnect(list, nullptr, this, nullptr);
    }
    m_positions = positions;
    m_pending = pending;
    for (TCustBills *list : {positions, pending}) {
        if (list)
            connect(list, &TListNotifier::listChanged, this, &TfrmStockChart::showAccount);
    }
    showAccount();
}

void TfrmStockChart::showAccount()
{
    const TGP &chart = *m_chart;
    auto text = [&chart](const QString &id, const QString &fallback) {
        return chart.Text(id, fallback);
    };
    const AccountLineTexts d;
    const AccountLineTexts texts{
        text(u"AccountBuy"_s, d.buy),           text(u"AccountSell"_s, d.sell),
        text(u"AccountPosition"_s, d.position), text(u"AccountPending"_s, d.pending),
        text(u"AccountStop"_s, d.stop),         text(u"AccountLimit"_s, d.limit)};
    m_chart->SetAccountLines(AccountLinesOf(m_positions, m_pending, m_product.Symbol,
                                            m_product.Digit, m_product.DAmount, texts));
}

ChartPageState TfrmStockChart::State() const
{
    ChartPageState s;
    s.symbol = m_product.Symbol;
    s.period = m_period;
    s.indicators = m_chart->Template();
    s.paneHeights = m_paneHeights.isEmpty() ? m_chart->PaneHeights() : m_paneHeights;
    s.scale = m_chart->Scale();
    s.drawings = m_loaded ? drawingsOnChart() : m_drawings;
    return s;
}

void TfrmStockChart::RestoreState(const ChartPageState &state)
{
    m_chart->SetTemplate(state.indicators);
    m_chart->ApplyTemplate();
    m_chart->SetPaneHeights(state.paneHeights);
    // A page restored behind another has no size of its own yet: its heights are
    // put again, as proportions, when it first gets one in front.
    if (!isVisible())
        m_paneHeights = state.paneHeights;
    if (state.scale > 0)
        m_chart->SetScale(state.scale);
    m_chart->DeleteDrawings();
    m_drawings = state.drawings;
    putDrawingsOnChart();
}

void TfrmStockChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && !m_paneHeights.isEmpty()) {
        m_chart->SetPaneHeights(m_paneHeights);
        m_paneHeights.clear();
    }
}

void TfrmStockChart::tickArrived(const TTickData &tick, const TChartData &bar, bool newBar)
{
    m_chart->SetLastTick(tick);
    if (newBar) {
        m_chart->PutValue(u"date"_s, true, ChartPeriods::DateNumber(bar.Time), false);
        m_chart->PutValue(u"time"_s, true, ChartPeriods::TimeNumber(bar.Time), false);
        m_chart->PutValue(u"open"_s, true, bar.Open, false);
    }
    m_chart->PutValue(u"high"_s, newBar, bar.High, false);
    m_chart->PutValue(u"low"_s, newBar, bar.Low, false);
    m_chart->PutValue(u"vol"_s, newBar, bar.Volume, false);
    m_chart->PutValue(u"close"_s, newBar, bar.Close, true);
}
