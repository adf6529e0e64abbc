#include "charts/ChartLineGeometry.h"

#include "formula/XXLine.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

int PanePoints::barAt(int x) const
{
    return int(std::trunc((x - layout.f) / layout.s)) + layout.F;
}

double PanePoints::priceAt(double y) const
{
    const double plotHeight = layout.plotHeight();
    if (plotHeight <= 0)
        return range.high();
    return range.high() - (y - layout.T) * (range.high() - range.low()) / plotHeight;
}

int PanePoints::xOf(int bar) const
{
    return ClampToPixel(std::trunc(layout.s * (bar - layout.F) + layout.bodyWidth() / 2.0)) +
           layout.f;
}

int PanePoints::yOf(double price) const
{
    return range.y(layout, price);
}

QRect PanePoints::plot() const
{
    return QRect(QPoint(layout.f, layout.T), QPoint(layout.right() - 1, layout.bottom() - 1));
}

namespace {

// Parameter t of the points a + t (b - a) where the line crosses the box's edges,
// in increasing order (Liang-Barsky).
bool clipRange(QPointF a, QPointF b, const QRectF &box, double &t0, double &t1)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[] = {-dx, dx, -dy, dy};
    const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                        box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 <= t1;
}

QLineF clipped(QPointF a, QPointF b, const QRectF &box, double t0, double t1)
{
    if (a == b || !clipRange(a, b, box, t0, t1))
        return QLineF();
    const QPointF d = b - a;
    return QLineF(a + t0 * d, a + t1 * d);
}

QRectF edges(const QRect &plot)
{
    return QRectF(plot.left(), plot.top(), plot.width() - 1, plot.height() - 1);
}

void goldenLevels(ToolShape &s, QPoint p1, QPoint p2, const QRect &plot, double price1,
                  double price2, std::initializer_list<double> ratios)
{
    const int left = plot.left(), right = plot.right();
    s.segments.append({QLineF(left, p1.y(), right, p1.y()), false});
    s.segments.append({QLineF(left, p2.y(), right, p2.y()), false});
    s.labels.append({QPoint(left + 2, p1.y() - 1), QString::asprintf("  Base %6.3f", price1)});
    s.labels.append({QPoint(left + 2, p2.y() - 1), QString::asprintf("100.0%% %6.3f", price2)});
    for (double ratio : ratios) {
        // The pixel scale is linear in price, so the level's height follows the points'.
        const int y = int(std::trunc(p1.y() + ratio * (p2.y() - p1.y())));
        if (y <= plot.top() || y >= plot.bottom())
            continue;
        const double price = price1 + ratio * (price2 - price1);
        s.segments.append({QLineF(left, y, right, y), true});
        s.labels.append(
            {QPoint(left + 2, y - 1), QString::asprintf("%5.1f%% %6.3f", ratio * 100, price)});
    }
}

void halfEllipse(ToolShape &s, QPoint p1, QPoint p2)
{
    const int ax = std::abs(p2.x() - p1.x()), ay = std::abs(p2.y() - p1.y());
    const bool below = p2.y() > p1.y(), left = p2.x() < p1.x();
    QPointF centre;
    int start = 0;
    if (below && left) {
        centre = QPointF(p1.x(), p1.y() + ay);
        start = 90;
    } else if (below) {
        centre = QPointF(p1.x() + ax, p1.y());
        start = 180;
    } else if (left) {
        centre = QPointF(p1.x() - ax, p1.y());
        start = 0;
    } else {
        centre = QPointF(p1.x(), p1.y() - ay);
        start = 270;
    }
    s.segments.append({QLineF(p1, p2), false});
    s.arcs.append({QRectF(centre.x() - ax, centre.y() - ay, 2.0 * ax, 2.0 * ay), start, 180});
}

void gannFan(ToolShape &s, QPoint p1, QPoint p2, const QRectF &box)
{
    const int x1 = p1.x(), y1 = p1.y(), x2 = p2.x(), y2 = p2.y();
    const int dx = x2 - x1, dy = y2 - y1;
    s.segments.append({QLineF(x1, y1, x1, y2 < y1 ? box.top() : box.bottom()), false});
    s.segments.append({QLineF(x1, y1, box.right(), y1), false});
    s.segments.append({ClipRay(p1, p2, box), false});
    for (int div : {2, 3, 4, 8}) {
        s.segments.append({ClipRay(p1, QPointF(x2, y1 + dy / div), box), true});
        s.segments.append({ClipRay(p1, QPointF(x1 + dx / div, y2), box), true});
    }
}

double distanceToSegment(QPointF p, const QLineF &l)
{
    const QPointF d = l.p2() - l.p1();
    const double len2 = d.x() * d.x() + d.y() * d.y();
    double t = len2 > 0 ? ((p - l.p1()).x() * d.x() + (p - l.p1()).y() * d.y()) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = l.p1() + t * d - p;
    return std::hypot(q.x(), q.y());
}

double distanceToArc(QPointF p, const ToolShape::Arc &arc)
{
    constexpr int Steps = 64;
    const QPointF c = arc.box.center();
    const double rx = arc.box.width() / 2, ry = arc.box.height() / 2;
    double best = 1e18;
    QPointF prev;
    for (int i = 0; i <= Steps; ++i) {
        // Screen y grows downwards: counter-clockwise degrees go up.
        const double a = (arc.startDegrees + arc.spanDegrees * double(i) / Steps) * M_PI / 180;
        const QPointF q(c.x() + rx * std::cos(a), c.y() - ry * std::sin(a));
        if (i > 0)
            best = std::min(best, distanceToSegment(p, QLineF(prev, q)));
        prev = q;
    }
    return best;
}

} // namespace

QLineF ClipLine(QPointF a, QPointF b, const QRectF &box)
{
    return clipped(a, b, box, -1e18, 1e18);
}

QLineF ClipRay(QPointF a, QPointF b, const QRectF &box)
{
    return clipped(a, b, box, 0, 1e18);
}

ToolShape ToolGeometry(int tool, QPoint p1, QPoint p2, const QRect &plot, double price1,
                       double price2, const QString &text)
{
    ToolShape s;
    const QRectF box = edges(plot);
    const int dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    switch (tool) {
    case XXLine::TrendLine:
    case XXLine::TrendLine3:
        if (dx != 0 && dy != 0) {
            if (const QLineF l = ClipLine(p1, p2, box); !l.isNull())
                s.segments.append({l, false});
        }
        break;
    case XXLine::GoldenArc:
        halfEllipse(s, p1, p2);
        break;
    case XXLine::GoldenSection:
        goldenLevels(s, p1, p2, plot, price1, price2,
                     {0.236, 0.382, 0.5, 0.618, 0.809, 1.382, 1.618, 2.0, 2.382, 2.618});
        break;
    case XXLine::Quarters:
        goldenLevels(s, p1, p2, plot, price1, price2, {0.25, 0.333, 0.5});
        break;
    case XXLine::SpeedResistance:
        if (dx > 0) {
            s.segments.append({ClipRay(p1, QPointF(p2.x(), p1.y() + dy / 3), box), true});
            s.segments.append({ClipRay(p1, QPointF(p2.x(), p1.y() + 2 * (dy / 3)), box), true});
            s.segments.append({ClipRay(p1, p2, box), false});
        }
        break;
    case XXLine::GannFan:
        if (dx > 0)
            gannFan(s, p1, p2, box);
        break;
    case XXLine::Text:
        s.labels.append({p1, text, true});
        break;
    default:
        break;
    }
    s.segments.removeIf([](const ToolShape::Segment &seg) { return seg.line.isNull(); });
    return s;
}

bool HitsShape(const ToolShape &shape, QPointF point, double tolerance, QSize textSize)
{
    for (const ToolShape::Segment &seg : shape.segments) {
        if (distanceToSegment(point, seg.line) <= tolerance)
            return true;
    }
    for (const ToolShape::Arc &arc : shape.arcs) {
        if (distanceToArc(point, arc) <= tolerance)
            return true;
    }
    if (textSize.isEmpty())
        return false;
    // Only a text object is its text; the golden levels are their lines.
    for (const ToolShape::Label &label : shape.labels) {
        const QRectF box =
            QRectF(label.at, textSize).adjusted(-tolerance, -tolerance, tolerance, tolerance);
        if (label.topLeft && box.contains(point))
            return true;
    }
    return false;
}
