#include "charts/ChartArea.h"

#include "charts/ChartHint.h"
#include "charts/GP.h"
#include "charts/UStockChart.h"
#include "formula/UIndicatorsCfg.h"
#include "quotes/TTickData.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TChartArea::TChartArea(const QString &programDir, QWidget *parent)
    : QWidget(parent), m_pages(new TKWChartXMng(programDir, this)), m_hint(new QLabel(this)),
      m_sell(new QPushButton(this)), m_buy(new QPushButton(this))
{
    setObjectName(u"pnChart"_s);
    m_hint->setObjectName(u"lblChartKHint"_s);
    m_hint->setAccessibleName(u"bar information"_s);
    m_hint->setTextFormat(Qt::RichText);
    m_sell->setObjectName(u"btnSell"_s);
    m_sell->setAccessibleName(u"sell"_s);
    m_buy->setObjectName(u"btnBuy"_s);
    m_buy->setAccessibleName(u"buy"_s);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 2, 4, 2);
    header->addWidget(m_hint, 1);
    header->addWidget(m_sell);
    header->addWidget(m_buy);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(header);
    layout->addWidget(m_pages, 1);

    connect(m_pages, &TKWChartXMng::TradeCaptionsChanged, this,
            [this](const QString &sell, const QString &buy) {
                m_sell->setText(sell);
                m_buy->setText(buy);
            });
    connect(m_pages, &TKWChartXMng::OnSymbolShowKLineEvent, this,
            [this](const QString &, double o, double h, double l, double c, const QDateTime &t) {
                showKLine(o, h, l, c, t);
            });
    connect(m_pages, &TKWChartXMng::OnSymbolTrade, this, &TChartArea::TradeRequested);
    // The buttons trade the active page's symbol; the main window looks it up again.
    for (auto [button, side] : {std::pair{m_sell, 0}, std::pair{m_buy, 1}}) {
        connect(button, &QPushButton::clicked, this, [this, side] {
            if (const TfrmStockChart *frame = m_pages->ActiveFrame();
                frame && !frame->Product().Symbol.isEmpty())
                Q_EMIT TradeRequested(frame->Product().Symbol, side);
        });
    }
}

void TChartArea::OpenProduct(const ChartProduct &product, int period, double bid, double ask)
{
    if (m_pages->count() == 0)
        m_pages->AddEmptyPage();
    if (m_pages->OpenSymbolChart(product, period))
        m_pages->ShowTradeCaptions(bid, ask);
}

void TChartArea::DeliverTick(const TTickData &tick)
{
    m_pages->ApplyTick(tick);
}

void TChartArea::SetPeriod(int minutes)
{
    m_pages->SetPeriod(minutes);
}

void TChartArea::SetKStyle(int style)
{
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->SetKStyle(style == 1 ? TKStyple::ksAmericia : TKStyple::ksBar);
}

void TChartArea::CrossHair()
{
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->SetShowCursor(true);
}

void TChartArea::ZoomIn()
{
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->ZoomIn();
}

void TChartArea::ZoomOut()
{
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->ZoomOut();
}

void TChartArea::StartTool(int tool)
{
    // The tool bar's tools draw in silver, as the chart's own menu does.
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->StartTool(tool, 0xC0C0C0);
}

void TChartArea::RemoveIndicators()
{
    if (TfrmStockChart *frame = m_pages->ActiveFrame())
        frame->Chart()->DeleteIndicators();
}

void TChartArea::IndicatorOptions(bool allowEdit)
{
    if (TfrmIndicatorsCfg::EditIndicators(m_pages->Indicators(), allowEdit, window(),
                                          m_pages->Resources) &&
        !m_pages->SaveIndicators())
        ShowInfo(window(), u"Chart.ind: "_s + m_pages->Indicators().errorString());
}

void TChartArea::WireActions(QWidget &window, bool designMode)
{
    const auto wire = [&window, this](const QString &name, auto slot) {
        if (QAction *a = window.findChild<QAction *>(name)) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [a, slot] { slot(a->data().toInt()); });
        }
    };
    wire(u"actChart_CrossHairs"_s, [this](int) { CrossHair(); });
    wire(u"actChart_Remove"_s, [this](int) { RemoveIndicators(); });
    wire(u"actChart_Zoomin"_s, [this](int) { ZoomIn(); });
    wire(u"actChart_Zoomout"_s, [this](int) { ZoomOut(); });
    wire(u"actChart_Option"_s, [this, designMode](int) { IndicatorOptions(designMode); });
    for (const QString &name : {u"actChart_StockBar"_s, u"actChart_StockBar2"_s})
        wire(name, [this](int style) { SetKStyle(style); });
    for (const QString &name :
         {u"actChart_LineTrend"_s, u"actChart_GannFan"_s, u"actChart_FibonacciArcs"_s,
          u"actChart_FibonacciRetracements"_s, u"actChart_RaffRegression"_s, u"actChart_AddText"_s})
        wire(name, [this](int tool) { StartTool(tool); });
}

void TChartArea::showKLine(double open, double high, double low, double close,
                           const QDateTime &time)
{
    const TfrmStockChart *frame = m_pages->ActiveFrame();
    if (!frame)
        return;
    m_hint->setText(KLineHintText(open, high, low, close, time, frame->Product().Digit));
}
