#include "charts/UStockChart.h"

#include "charts/ChartPeriodNames.h"
#include "charts/ChartPeriods.h"
#include "charts/GP.h"
#include "charts/UChartData.h"
#include "foundation/USysDebugLog.h"
#include "quotes/UTickContainer.h"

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
    : QWidget(parent), m_chart(new TGP(this)), m_store(new TChartDataContainer(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_chart);
    SetUpTerminalChart(*m_chart);
    connect(m_store, &TChartDataContainer::OnChange, this, &TfrmStockChart::barsArrived);
    connect(m_store, &TChartDataContainer::OnTick, this, &TfrmStockChart::tickArrived);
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
    ShowBarsOnChart(*m_chart, series, m_product, m_period);
    m_loaded = true;
    DebugLog(u"Chart %1: %2 bars"_s.arg(m_product.Symbol)
                 .arg(series.isEmpty() ? 0 : series.first().values.size()));
    TTickData tick;
    if (Ticks && Ticks->GetLastTick(m_product.Symbol, tick))
        m_store->ApplyTick(tick);
    m_chart->ApplyTemplate();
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
    m_chart->PutValue(u"close"_s, newBar, bar.Close, true);
}
