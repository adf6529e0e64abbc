#include "charts/ChartArea.h"

#include "charts/ChartHint.h"
#include "charts/GP.h"
#include "charts/UStockChart.h"
#include "formula/Tbian.h"
#include "formula/UIndicatorsCfg.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "model/USYSResources.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The trade buttons' captions change on every quote: a button keeps a fixed size,
// grown only when a caption is longer than any before (its digits sized as the
// widest), so a new price lays nothing out again.
void setCaption(QPushButton *button, const QString &text, qsizetype &widest)
{
    if (text.size() > widest) {
        widest = text.size();
        QString sample = text;
        for (QChar &c : sample)
            if (c.isDigit())
                c = u'8';
        button->setMinimumSize(0, 0);
        button->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        button->setText(sample);
        button->setFixedSize(button->sizeHint());
    }
    button->setText(text);
}

} // namespace

TChartArea::TChartArea(const QString &programDir, QWidget *parent)
    : QWidget(parent), m_pages(new TKWChartXMng(programDir, this)), m_hint(new QLabel(this)),
      m_sell(new QPushButton(this)), m_buy(new QPushButton(this))
{
    setObjectName(u"pnChart"_s);
    createActions();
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
                setCaption(m_sell, sell, m_sellChars);
                setCaption(m_buy, buy, m_buyChars);
            });
    // The bar line belongs to the active page: another page's bar never shows, and
    // a page switch shows the new page's newest bar.
    connect(
        m_pages, &TKWChartXMng::OnSymbolShowKLineEvent, this,
        [this](const QString &symbol, double o, double h, double l, double c, const QDateTime &t) {
            const TfrmStockChart *frame = m_pages->ActiveFrame();
            if (frame && frame->Product().Symbol == symbol)
                showKLine(o, h, l, c, t);
        });
    connect(m_pages, &TKWChartXMng::OnChartActiveEvent, this, [this](const QString &, int period) {
        showPeriod(period);
        showNewestBar();
    });
    connect(m_pages, &TKWChartXMng::OnSymbolTrade, this, &TChartArea::TradeRequested);
    connect(m_pages, &TKWChartXMng::BacktestRequested, this, &TChartArea::BacktestRequested);
    connect(m_pages, &TKWChartXMng::ChangeOrderRequested, this, &TChartArea::ChangeOrderRequested);
    connect(m_pages, &TKWChartXMng::AlertRequested, this, &TChartArea::AlertRequested);
    connect(m_pages, &TKWChartXMng::PendingOrderRequested, this,
            &TChartArea::PendingOrderRequested);
    // The buttons trade the active page's symbol; the main window looks it up again.
    for (auto [button, side] : {std::pair{m_sell, 0}, std::pair{m_buy, 1}}) {
        connect(button, &QPushButton::clicked, this, [this, side] {
            if (const TfrmStockChart *frame = m_pages->ActiveFrame();
                frame && !frame->Product().Symbol.isEmpty())
                Q_EMIT TradeRequested(frame->Product().Symbol, side);
        });
    }
}

void TChartArea::createActions()
{
    const auto action = [this](const QString &name, const QString &caption, int tag, auto slot) {
        auto *a = new QAction(caption, this);
        a->setObjectName(name);
        a->setData(tag);
        connect(a, &QAction::triggered, this, [slot, tag] { slot(tag); });
        return a;
    };
    ChartActions &act = m_actions;
    act.crossHairs = action(u"actChart_CrossHairs"_s, u"十字线"_s, 0, [this](int) { CrossHair(); });
    act.remove = action(u"actChart_Remove"_s, u"删除"_s, 0, [this](int) { RemoveIndicators(); });
    act.zoomIn = action(u"actChart_Zoomin"_s, u"放大"_s, 0, [this](int) { ZoomIn(); });
    act.zoomIn->setShortcut(Qt::Key_Up);
    act.zoomOut = action(u"actChart_Zoomout"_s, u"缩小"_s, 0, [this](int) { ZoomOut(); });
    act.zoomOut->setShortcut(Qt::Key_Down);
    const auto tool = [this](int kind) { StartTool(kind); };
    act.tools = {
        action(u"actChart_LineTrend"_s, u"趋势线"_s, XXLine::TrendLine, tool),
        action(u"actChart_LineHorizontal"_s, u"水平线"_s, XXLine::HorizontalLine, tool),
        action(u"actChart_LineVertical"_s, u"垂直线"_s, XXLine::VerticalLine, tool),
        action(u"actChart_GannFan"_s, u"干氏扇型"_s, XXLine::GannFan, tool),
        action(u"actChart_FibonacciArcs"_s, u"黄金分割弧形"_s, XXLine::FibonacciArcs, tool),
        action(u"actChart_FibonacciRetracements"_s, u"黄金分割比例"_s, XXLine::FibonacciRetracement,
               tool),
        action(u"actChart_RaffRegression"_s, u"劳夫回归"_s, XXLine::RegressionChannel, tool),
        action(u"actChart_AddText"_s, u"文字"_s, XXLine::Text, tool)};
    const auto style = [this](int kind) { SetKStyle(kind); };
    act.styles = {action(u"actChart_StockBar"_s, u"蜡烛图"_s, 0, style),
                  action(u"actChart_StockBar2"_s, u"竹节图"_s, 1, style)};
    act.option =
        action(u"actChart_Option"_s, u"指标"_s, 0, [this](int) { IndicatorOptions(m_designMode); });
    const auto period = [this](int minutes) {
        m_period = minutes;
        SetPeriod(minutes);
    };
    for (const auto &[caption, minutes] :
         {std::pair{u"M1", 1}, std::pair{u"M5", 5}, std::pair{u"M15", 15}, std::pair{u"M30", 30},
          std::pair{u"H1", 60}, std::pair{u"H4", 240}, std::pair{u"D1", 1440},
          std::pair{u"W1", 10080}, std::pair{u"MN", 43200}}) {
        const QString text = QString::fromUtf16(caption);
        act.periods.append(action(u"actChart_period_"_s + text, text, minutes, period));
    }
    for (const QList<QAction *> *group : {&act.styles, &act.periods}) {
        auto *exclusive = new QActionGroup(this);
        for (QAction *a : *group) {
            a->setCheckable(true);
            exclusive->addAction(a);
        }
    }
    act.styles.first()->setChecked(true);
    act.periods[3]->setChecked(true); // M30, the period m_period starts with
}

void TChartArea::showPeriod(int minutes)
{
    // The period buttons show the page in front, and a new page opens with it.
    for (QAction *a : std::as_const(m_actions.periods)) {
        if (a->data().toInt() == minutes) {
            a->setChecked(true);
            m_period = minutes;
        }
    }
}

void TChartArea::OpenProduct(const ChartProduct &product, int period, double bid, double ask)
{
    if (m_pages->count() == 0)
        m_pages->AddEmptyPage();
    if (m_pages->OpenSymbolChart(product, period))
        m_pages->ShowTradeCaptions(bid, ask);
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

void TChartArea::showNewestBar()
{
    m_hint->clear();
    const TfrmStockChart *frame = m_pages->ActiveFrame();
    if (!frame || frame->Chart()->BarCount() == 0)
        return;
    const TGS &e = frame->Chart()->Engine(0);
    const int last = frame->Chart()->BarCount() - 1;
    auto at = [&e, last](const QString &name) {
        const Tbian *s = e.FindSeries(name);
        return s && last < s->count() ? (*s)[last] : 0.0;
    };
    const int date = int(at(u"date"_s)), time = int(at(u"time"_s));
    showKLine(at(u"open"_s), at(u"high"_s), at(u"low"_s), at(u"close"_s),
              QDateTime(QDate(date / 10000, date / 100 % 100, date % 100),
                        QTime(time / 100, time % 100), Qt::UTC));
}

void TChartArea::showKLine(double open, double high, double low, double close,
                           const QDateTime &time)
{
    const TfrmStockChart *frame = m_pages->ActiveFrame();
    if (!frame)
        return;
    const QString format =
        m_pages->Resources
            ? m_pages->Resources->GetText(u"ChartArea"_s, u"BarInfo"_s, KLineHintFormat)
            : KLineHintFormat;
    m_hint->setText(KLineHintText(format, open, high, low, close, time, frame->Product().Digit));
}

void TChartArea::SetTradingEnabled(bool enabled, const QString &reason)
{
    for (QPushButton *button : {m_sell, m_buy}) {
        button->setEnabled(enabled);
        button->setToolTip(enabled ? QString() : reason);
    }
}
