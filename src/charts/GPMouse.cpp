// The chart control's mouse and keyboard: regions, dragging, the cross-hair keys
// and placing chart objects.
#include "charts/ChartLineGeometry.h"
#include "charts/GP.h"
#include "charts/PaintRoutines.h"
#include "charts/UAddStr.h"
#include "formula/Tbian.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"
#include "foundation/USysDebugLog.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

using namespace Qt::StringLiterals;

namespace CI = ChartInteraction;

ChartInteraction::Region TGP::classify(QPoint at) const
{
    CI::RegionInput in;
    in.width = width();
    in.height = height();
    in.rightScale = PaneLayout::ScaleWidth;
    in.board = m_showBoard;
    in.boardWidth = m_boardWidth;
    in.boardHeader = m_boardHeader;
    in.tabStrip = m_showTab;
    in.heights = m_heights.mid(0, m_techWindows);
    return CI::Classify(in, at);
}

PanePoints TGP::pointsOf(int pane) const
{
    const PaneResult &r = m_results[size_t(pane)];
    PanePoints points{r.layout, ValueRange()};
    points.range.setBounds(r.high, r.low);
    return points;
}

QPoint TGP::ObjectPoint(int pane, int index, int point) const
{
    const auto &lines = m_engines[size_t(pane)]->ChartLines();
    if (index < 0 || size_t(index) >= lines.size() || point < 0 || point > 2)
        return QPoint(-1, -1);
    const PanePoints points = pointsOf(pane);
    int top = 0;
    for (int i = 0; i < pane; ++i)
        top += m_heights.value(i);
    const XXLine &l = lines[size_t(index)];
    return QPoint(points.xOf(l.bar[size_t(point)]), points.yOf(l.price[size_t(point)]) + top);
}

QVector<QPointF> TGP::closesOf(int pane, int tool, int bar1, int bar2) const
{
    const Tbian *close = m_engines[size_t(pane)]->FindSeries(QStringLiteral("close"));
    if (tool != XXLine::RegressionChannel || !close)
        return {};
    return ClosePoints(pointsOf(pane), close->data(), close->count(), bar1, bar2);
}

QPoint TGP::clampToPlot(QPoint at) const
{
    // The pointer stays grabbed while a tool is drawn; its point stays on the plot.
    const QRect plot = m_results[0].plot;
    return QPoint(qBound(plot.left(), at.x(), plot.right()),
                  qBound(plot.top(), at.y(), plot.bottom()));
}

void TGP::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (!hasFocus() && isVisible())
        setFocus(Qt::MouseFocusReason);
    m_press = at;
    const CI::Region region = classify(at);
    m_wei = region.style;
    m_target = region.pane;
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_draw.active && m_wei == TWeiStyle::wsGS1 && m_results[0].drawn) {
        m_draw.points[0] = clampToPlot(at);
        m_draw.points[1] = m_draw.points[0];
        m_draw.clicks = 1;
        grabMouse();
        return;
    }
    if (m_wei == TWeiStyle::wsBTab)
        return;
    if (const int line = accountLineAt(at); line >= 0) {
        m_lineDrag = line;
        m_lineDragY = at.y();
        return;
    }
    if (m_newestButton.contains(at)) {
        m_press = QPoint(-1, -1);
        ShowNewest();
        return;
    }
    if (m_wei == TWeiStyle::wsTab) {
        for (const auto &[cell, name] : std::as_const(m_tabCells)) {
            if (cell.contains(at))
                AddIndicator(name, true);
        }
        return;
    }
    if (CI::IsPane(m_wei) && m_selected != m_target) {
        m_selected = m_target;
        invalidate();
    }
    if (m_showBoard && m_sellBox.contains(at))
        Q_EMIT OnTradeEvent(0);
    else if (m_showBoard && m_buyBox.contains(at))
        Q_EMIT OnTradeEvent(1);
    else
        QWidget::mousePressEvent(event);
}

void TGP::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_mouse = at;
    if (m_draw.active && m_draw.clicks >= 1) {
        m_cursorX = at.x();
        m_cursorY = at.y();
        m_draw.points[size_t(m_draw.clicks)] = clampToPlot(at);
        update();
        return;
    }
    if (m_lineDrag >= 0) {
        m_lineDragY = clampToPlot(at).y();
        update();
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        hover(at);
        SetCursorPos(at.x(), at.y());
        QWidget::mouseMoveEvent(event);
        return;
    }
    if (m_press.x() >= 0)
        drag(at);
}

void TGP::hover(QPoint at)
{
    if (m_press.x() < 0) {
        const CI::Region region = classify(at);
        m_wei = region.style;
        if (region.pane >= 0)
            m_target = region.pane;
    }
    m_hovered = QPoint(-1, -1);
    int top = 0;
    for (int pane = 0; pane < m_techWindows && m_hovered.x() < 0; ++pane) {
        const PanePoints points = pointsOf(pane);
        const auto &lines = m_engines[size_t(pane)]->ChartLines();
        const QPoint local = at - QPoint(0, top);
        for (size_t i = 0; i < lines.size() && m_results[size_t(pane)].drawn; ++i) {
            const XXLine &l = lines[i];
            const QPoint p1(points.xOf(l.bar[0]), points.yOf(l.price[0]));
            const QPoint p2(points.xOf(l.bar[1]), points.yOf(l.price[1]));
            const ToolShape shape =
                ToolGeometry(l.tool, p1, p2, points.plot(), l.price[0], l.price[1], l.text,
                             closesOf(pane, l.tool, l.bar[0], l.bar[1]));
            const QSize textSize = fontMetrics().size(0, l.text);
            if (HitsShape(shape, local, 3.0, textSize)) {
                m_hovered = QPoint(pane, int(i));
                break;
            }
        }
        top += m_heights.value(pane);
    }
    if (m_hovered.x() >= 0)
        setCursor(Qt::PointingHandCursor);
    else if (m_wei == TWeiStyle::wsKSize || m_wei == TWeiStyle::wsFSize)
        setCursor(Qt::SplitVCursor);
    else if (m_wei == TWeiStyle::wsBSize)
        setCursor(Qt::SplitHCursor);
    else
        unsetCursor();
}

void TGP::drag(QPoint at)
{
    const CI::Region pressed = classify(m_press);
    if (pressed.style == TWeiStyle::wsBSize) {
        SetBoradWidth(CI::DraggedBoardWidth(m_boardWidth, width(), at.x()));
        return;
    }
    if (pressed.style == TWeiStyle::wsKSize) {
        if (CI::DragBoundary(m_heights, m_press.y(), at.y() - m_press.y())) {
            m_press.setY(at.y());
            invalidate();
        }
        return;
    }
    // Bars are already run and cached: a drag only repaints. The bars follow the
    // pointer by whole bars; the pixels left over count towards the next one.
    // From the left bar as painted: "newest" may stand beyond the bars until then.
    const int from = qMin(m_view.leftBar, qMax(0, BarCount() - m_visibleBars));
    const CI::BarDrag moved = CI::DraggedBars(from, m_press.x(), at.x(), m_view.scale);
    if (moved.leftBar == from)
        return;
    m_view.leftBar = moved.leftBar;
    m_view.prevLeftBar = m_view.leftBar;
    m_press.setX(moved.pressX);
    invalidate();
}

void TGP::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    m_press = QPoint(-1, -1);
    if (m_lineDrag >= 0 && m_lineDrag < m_accountLines.size()) {
        const AccountLine line = m_accountLines[m_lineDrag];
        m_lineDrag = -1;
        update();
        const double price = pointsOf(0).priceAt(clampToPlot(at).y());
        const double unit = std::pow(10.0, qBound(0, m_digits, 10));
        Q_EMIT AccountLineDragged(line.billId, line.kind, std::round(price * unit) / unit);
        return;
    }
    m_lineDrag = -1;
    if (m_draw.active && m_target == 0 && m_draw.clicks >= 1) {
        placeObject(clampToPlot(at));
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

int TGP::accountLineAt(QPoint at) const
{
    const PaneResult &r = m_results[0];
    if (!r.drawn || !r.plot.contains(at))
        return -1;
    const PanePoints points = pointsOf(0);
    for (qsizetype i = 0; i < m_accountLines.size(); ++i) {
        const AccountLine &a = m_accountLines[i];
        if (a.kind != AccountLine::Position && std::abs(points.yOf(a.price) - at.y()) <= 3)
            return int(i);
    }
    return -1;
}

QPoint TGP::AccountLinePoint(int index) const
{
    if (index < 0 || index >= m_accountLines.size())
        return QPoint(-1, -1);
    const PanePoints points = pointsOf(0);
    return QPoint(points.plot().center().x(), points.yOf(m_accountLines[index].price));
}

double TGP::PriceAt(int y) const
{
    return pointsOf(0).priceAt(y);
}

void TGP::drawDraggedLine(QPainter &painter)
{
    if (m_lineDrag < 0 || m_lineDrag >= m_accountLines.size())
        return;
    const PanePoints points = pointsOf(0);
    const QRect plot = points.plot();
    const double unit = std::pow(10.0, qBound(0, m_digits, 10));
    const double price = std::round(points.priceAt(m_lineDragY) * unit) / unit;
    painter.save();
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    painter.drawLine(plot.left(), m_lineDragY, plot.right(), m_lineDragY);
    painter.drawText(plot.left() + 4, m_lineDragY - 3,
                     m_accountLines[m_lineDrag].text + u" → "_s +
                         QString::number(price, 'f', qBound(0, m_digits, 10)));
    painter.restore();
}

void TGP::placeObject(QPoint at)
{
    m_draw.points[1] = at;
    ++m_draw.clicks;
    releaseMouse();
    m_draw.active = false;
    if (m_draw.tool == XXLine::Text) {
        TAddStr dialog(m_draw.colour, m_draw.text, m_draw.fontSize, this);
        translate(&dialog);
        if (dialog.exec() == QDialog::Accepted) {
            m_draw.colour = dialog.Colour();
            m_draw.text = dialog.Text();
            m_draw.fontSize = dialog.FontSize();
        }
    }
    const PanePoints points = pointsOf(0);
    XXLine line;
    line.tool = m_draw.tool;
    line.colour = m_draw.colour;
    line.fontSize = m_draw.fontSize;
    line.text = m_draw.text;
    for (size_t i = 0; i < 3; ++i) {
        // The third point is not entered: it lies at the plot's top-left corner.
        const QPoint p = i < 2 ? m_draw.points[i] : points.plot().topLeft();
        line.bar[i] = points.barAt(p.x());
        line.price[i] = float(points.priceAt(p.y()));
    }
    m_engines[0]->ChartLines().push_back(line);
    DebugLog(QStringLiteral("Chart %1: tool %2 placed").arg(m_stkLabel).arg(line.tool));
    invalidate();
}

void TGP::StartTool(int tool, quint32 colour)
{
    m_draw = DrawingState{true, tool, colour, 0, m_draw.fontSize, m_draw.text, {}};
    if (colour == 0)
        m_draw.colour = PaintRoutines::ToBgr(m_lineColor);
}

void TGP::drawRubberBand(QPainter &painter)
{
    if (!m_draw.active || m_draw.clicks < 1)
        return;
    const PanePoints points = pointsOf(0);
    const QPoint p1 = m_draw.points[0], p2 = m_draw.points[1];
    painter.save();
    painter.setClipRect(points.plot());
    DrawToolShape(
        painter,
        ToolGeometry(m_draw.tool, p1, p2, points.plot(), points.priceAt(p1.y()),
                     points.priceAt(p2.y()), m_draw.text,
                     closesOf(0, m_draw.tool, points.barAt(p1.x()), points.barAt(p2.x()))),
        PaintRoutines::FromBgr(m_draw.colour), 1);
    painter.restore();
}

void TGP::mouseDoubleClickEvent(QMouseEvent *event)
{
    const CI::Region region = classify(event->position().toPoint());
    if (region.style == TWeiStyle::wsGS1 || region.style == TWeiStyle::wsFS)
        SetShowCursor(!m_showCursor);
    QWidget::mouseDoubleClickEvent(event);
    Q_EMIT ONGPDBClick(region.style);
}

void TGP::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta < 0)
        Q_EMIT ONMouseWheelDown();
    else if (delta > 0)
        Q_EMIT ONMouseWheelUp();
    event->accept();
}

void TGP::stepCursor(bool left)
{
    const bool on = m_showCursor;
    // A keyboard cursor holds its bar; a mouse cursor's bar is the one last shown.
    const int bar = m_cursorY == -2   ? m_cursorX
                    : m_klineBar >= 0 ? m_klineBar
                                      : CursorBarAt(m_results[0].layout, m_cursorY, m_cursorX).bar;
    const CI::Step step = left ? CI::StepLeft(on, bar, BarCount(), m_view.leftBar)
                               : CI::StepRight(on, bar, BarCount(), m_view.leftBar, m_view.scale, 0,
                                               effectiveWidth() - PaneLayout::ScaleWidth);
    m_view.leftBar = step.leftBar;
    m_view.prevLeftBar = step.leftBar;
    m_showCursor = true;
    SetCursorPos(step.bar, -2);
}

void TGP::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & Qt::ControlModifier && key >= Qt::Key_0 && key <= Qt::Key_9) {
        SetTechWindows(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_showCursor && m_klineBar > 0 && m_klineBar < BarCount()) {
            const Tbian *date = m_engines[0]->FindSeries(QStringLiteral("date"));
            const Tbian *close = m_engines[0]->FindSeries(QStringLiteral("close"));
            if (date && close)
                Q_EMIT OnGPDate(int((*date)[m_klineBar]), float((*close)[m_klineBar - 1]));
        }
        break;
    case Qt::Key_Up:
        ZoomIn();
        break;
    case Qt::Key_Down:
        ZoomOut();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        stepCursor(key == Qt::Key_Left);
        break;
    case Qt::Key_End:
        ShowNewest();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TGP::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_press = QPoint(-1, -1);
    // A menu or dialog of the chart keeps the cross-hair where it was.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_cursorX = m_cursorY = -1;
    invalidate();
}
