#include "charts/GP.h"

#include "charts/ChartPeriodNames.h"
#include "charts/PaneTextCache.h"
#include "formula/TIndicators.h"
#include "formula/gongsi.h"
#include "foundation/USysDebugLog.h"

#include <QRegularExpression>
#include <QTimer>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The terminal has no dynamic, financial or market-index data: blocks of zeros let
// DYNAINFO, FINANCE, CAPITAL and the index names read 0 as defined.
const float NoInfo[65] = {};
const float NoIndex[8] = {};

} // namespace

TGP::TGP(QWidget *parent)
    : QWidget(parent), m_liveFrame(new QTimer(this)), m_textCache(std::make_unique<PaneTextCache>())
{
    m_liveFrame->setSingleShot(true);
    connect(m_liveFrame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    for (int i = 0; i < Panes; ++i) {
        m_engines[size_t(i)] = std::make_unique<TGS>(i == 0 ? nullptr : m_engines[0].get());
        m_engines[size_t(i)]->SetInfoBlocks(NoInfo, NoInfo, NoIndex);
        // No box from painting or from a run: errors go to the title and the log.
        m_engines[size_t(i)]->SetMessageSink([this, i](const QString &text) { report(i, text); });
    }
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(u"chart"_s);
    boardTextsFromTable();
}

TGP::~TGP()
{
    // Child engines read the price pane's series: they go first.
    for (int i = Panes - 1; i >= 0; --i)
        m_engines[size_t(i)].reset();
}

void TGP::SetLeftBar(int value)
{
    if (value < 0 || value >= BarCount())
        return;
    m_view.leftBar = value;
    invalidate();
}

void TGP::SetScale(int value)
{
    if (value <= 1)
        return;
    m_view.scale = value;
    invalidate();
}

void TGP::SetTechWindows(int value)
{
    if (value < 1 || value > Panes || value == m_techWindows)
        return;
    const int before = m_techWindows;
    m_techWindows = value;
    for (int i = before; i < value; ++i)
        m_engines[size_t(i)]->Run();
    m_selected = qBound(0, m_selected, value - 1);
    m_heights = ChartLayout::DefaultHeights(availableHeight(), m_techWindows);
    m_available = availableHeight();
    invalidate();
}

void TGP::SetPaneHeights(const QVector<int> &heights)
{
    int sum = 0;
    for (int h : heights) {
        if (h <= ChartInteraction::MinPaneHeight)
            return;
        sum += h;
    }
    if (heights.size() != m_techWindows)
        return;
    m_heights = ChartLayout::RescaleHeights(heights, sum, availableHeight());
    m_available = availableHeight();
    invalidate();
}

void TGP::SetZhouQi(TWeekStyle style)
{
    m_zhouQi = style;
    m_week = ChartPeriodNames::WeekCaption(style);
    shownWeekFromTable();
    invalidate();
}

// The title shows the period in the table's language; file names keep m_week.
void TGP::shownWeekFromTable()
{
    m_shownWeek =
        m_week.isEmpty() ? m_week : text(u"PeriodCaption(%1)"_s.arg(int(m_zhouQi)), m_week);
}

void TGP::SetFormatStr(const QString &format)
{
    static const QRegularExpression decimals(u"\\.(\\d+)f"_s);
    const QRegularExpressionMatch m = decimals.match(format);
    m_formatDecimals = m.hasMatch() ? qBound(0, m.captured(1).toInt(), 10) : 2;
    invalidate();
}

void TGP::SetPrevClose(double value)
{
    m_prevClose = value;
    for (auto &engine : m_engines)
        engine->SetPrevClose(value);
    invalidate();
}

void TGP::SetQuanStyle(TQuanStyle style)
{
    m_quanStyle = style;
    m_engines[0]->SetAdjustMode(quint8(style));
    for (auto &engine : m_engines)
        engine->Run();
    invalidate();
}

#define QVX_TGP_SETTER(Name, member)                                                               \
    void TGP::Name(bool on)                                                                        \
    {                                                                                              \
        member = on;                                                                               \
        invalidate();                                                                              \
    }
QVX_TGP_SETTER(SetShowBar3d, m_bar3d)
QVX_TGP_SETTER(SetShowHighLow, m_highLow)
QVX_TGP_SETTER(SetShowCursor, m_showCursor)
QVX_TGP_SETTER(SetSmoothLines, m_smoothLines)
QVX_TGP_SETTER(SetShowTop, m_showTop)
QVX_TGP_SETTER(SetShowBottom, m_showBottom)
QVX_TGP_SETTER(SetShowBoard, m_showBoard)
#undef QVX_TGP_SETTER

void TGP::SetShowTab(bool on)
{
    if (on == m_showTab)
        return;
    m_showTab = on;
    invalidate();
}

void TGP::SetKStyle(TKStyple style)
{
    m_kStyle = style;
    invalidate();
}

void TGP::SetBoradWidth(int width)
{
    m_boardWidth = qMax(0, width);
    invalidate();
}

void TGP::SetLineColor(const QColor &colour)
{
    m_lineColor = colour;
    invalidate();
}

void TGP::SetColor(const QColor &colour)
{
    m_color = colour;
    invalidate();
}

void TGP::SetFillColor(const QColor &colour)
{
    m_fillColor = colour;
    invalidate();
}

void TGP::SetFillStyle(BackStyle style)
{
    m_fillStyle = style;
    invalidate();
}

void TGP::SetSeries(const QString &name, const double *values, int count, bool recalculate)
{
    m_engines[0]->AddSeriesData(name, values, count);
    if (!recalculate)
        return;
    if (m_view.leftBar == 0)
        m_view.leftBar = BarCount() + 1;
    runShownPanes();
    invalidate();
}

void TGP::PutValue(const QString &name, bool append, double value, bool recalculate)
{
    // Whether the newest bar was in view is read before the quote's first value
    // appends a bar.
    if (!m_following)
        m_following = NewestInView();
    m_engines[0]->PutBarValue(name, append, value);
    if (!recalculate)
        return;
    if (*m_following)
        m_view.leftBar = BarCount() + 1;
    m_following.reset();
    runShownPanes();
    invalidateLive();
}

bool TGP::NewestInView() const
{
    return m_view.prevWidth == 0 || m_view.leftBar + m_visibleBars >= BarCount();
}

void TGP::ShowNewest()
{
    m_view.leftBar = BarCount() + 1;
    m_view.prevLeftBar = m_view.leftBar;
    invalidate();
}

int TGP::BarCount() const
{
    return m_engines[0]->BarCount();
}

void TGP::Reset()
{
    m_stkName.clear();
    m_stkLabel.clear();
    m_week.clear();
    m_shownWeek.clear();
    m_view.leftBar = 0;
    for (int i = Panes - 1; i >= 0; --i) {
        m_engines[size_t(i)]->ClearAll();
        m_errors[size_t(i)].clear();
        m_reported[size_t(i)].clear();
    }
    m_selected = 1;
    m_view.prevScale = m_view.scale;
    invalidate();
}

void TGP::SetLastTick(const TTickData &tick)
{
    m_lastTick = tick;
    m_hasTick = true;
    if (m_showBoard)
        scheduleLive();
}

void TGP::SetAccountLines(const QVector<AccountLine> &lines)
{
    m_accountLines = lines;
    invalidateLive();
}

void TGP::SetTemplate(const QStringList &names)
{
    m_template.clear();
    for (const QString &name : names)
        AddIndicator(name, false);
}

void TGP::AddIndicator(const QString &name, bool apply)
{
    constexpr int MostSubPanes = 3;
    const QString upper = name.trimmed().toUpper();
    if (upper.isEmpty() || m_template.contains(upper))
        return;
    auto ownPane = [this](const QString &n) {
        const TIndicator *ind = m_indicators ? m_indicators->FindIndicator(n) : nullptr;
        return !ind || !ind->MainWin;
    };
    // An overlay on the price pane needs no pane of its own.
    if (ownPane(upper) &&
        std::count_if(m_template.begin(), m_template.end(), ownPane) >= MostSubPanes) {
        report(0, text(u"PanesFull"_s, u"指标窗口已满, 未加入 %1"_s).arg(upper));
        invalidate();
        return;
    }
    m_template.append(upper);
    if (apply)
        ApplyTemplate();
}

void TGP::ApplyTemplate()
{
    if (!m_indicators)
        return;
    int panes = 0;
    for (const QString &name : m_template) {
        const TIndicator *ind = m_indicators->FindIndicator(name);
        panes += ind && !ind->MainWin;
    }
    SetTechWindows(qMin(Panes, 1 + panes));
    QString overlay;
    int next = 1;
    for (const QString &name : m_template) {
        const TIndicator *ind = m_indicators->FindIndicator(name);
        if (!ind)
            continue;
        QString text;
        ind->GetProgramText(text);
        if (ind->MainWin) {
            for (const QString &line : text.split(u"\r\n"_s, Qt::SkipEmptyParts))
                overlay += line + u"\r\n"_s;
        } else if (next < Panes) {
            compile(next++, text);
        }
    }
    m_engines[0]->ResetProgram();
    m_errors[0].clear();
    m_reported[0].clear();
    if (!overlay.isEmpty())
        compile(0, overlay);
    invalidate();
}

void TGP::compile(int pane, const QString &text)
{
    m_errors[size_t(pane)].clear();
    m_reported[size_t(pane)].clear();
    m_engines[size_t(pane)]->CompileText(text);
    reportStop(pane);
}

void TGP::reportStop(int pane)
{
    // A function that fails stops the run without a message of its own: the pane's
    // title and the log say so once, however many quotes run it again.
    const TGS &engine = *m_engines[size_t(pane)];
    if (engine.StopLine() < 0)
        return;
    const QString why = engine.ErrorText();
    report(pane, why.isEmpty() ? u"第%1行运行中止"_s.arg(engine.StopLine() + 1) : why);
}

void TGP::report(int pane, const QString &text)
{
    m_errors[size_t(pane)] = text;
    if (!m_reported[size_t(pane)].contains(text)) {
        m_reported[size_t(pane)].insert(text);
        DebugLog(u"Chart %1 pane %2: %3"_s.arg(m_stkLabel).arg(pane).arg(text));
    }
}

void TGP::runShownPanes()
{
    for (int i = 0; i < m_techWindows; ++i) {
        m_engines[size_t(i)]->Run();
        reportStop(i);
    }
}

void TGP::ZoomIn()
{
    if (ChartInteraction::CanZoomIn(m_view.scale, effectiveWidth())) {
        m_view.scale *= 2;
        invalidate();
    }
}

void TGP::ZoomOut()
{
    const int scale = ChartInteraction::ZoomedOut(m_view.scale);
    if (scale != m_view.scale) {
        m_view.scale = scale;
        invalidate();
    }
}

void TGP::DeleteDrawings()
{
    for (auto &engine : m_engines)
        engine->ClearChartLines();
    m_hovered = QPoint(-1, -1);
    invalidate();
}

void TGP::SetCursorPos(int x, int y)
{
    m_cursorX = x;
    m_cursorY = y;
    if (m_showCursor || y == -2)
        m_cursorDirty = true;
    update();
}

void TGP::invalidate()
{
    m_dirty = true;
    update();
}

void TGP::invalidateLive()
{
    m_dirty = true;
    scheduleLive();
}

void TGP::scheduleLive()
{
    if (m_liveFrame->isActive())
        return;
    const qint64 since = m_sinceRender.isValid() ? m_sinceRender.elapsed() : qint64(LiveFrameMs);
    if (since >= LiveFrameMs)
        update();
    else
        m_liveFrame->start(int(LiveFrameMs - since));
}

int TGP::effectiveWidth() const
{
    return width() - (m_showBoard ? m_boardWidth : 0);
}

int TGP::availableHeight() const
{
    return height() - (m_showTab ? ChartLayout::TabStripHeight : 0);
}

void TGP::ensureLayout()
{
    const int available = availableHeight();
    if (available == m_available && m_heights.size() == m_techWindows)
        return;
    if (m_heights.size() == m_techWindows && m_available > 0)
        m_heights = ChartLayout::RescaleHeights(m_heights, m_available, available);
    else
        m_heights = ChartLayout::DefaultHeights(available, m_techWindows);
    m_available = available;
    m_dirty = true;
}

void TGP::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    invalidate();
}
