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

// Labels closer than this in height would overprint: the later one moves right.
constexpr int LabelRoom = 12;
constexpr int LabelShift = 120;

void placeApart(ToolShape &s, QPoint at, const QString &text)
{
    for (const ToolShape::Label &l : std::as_const(s.labels)) {
        if (l.at.x() == at.x() && std::abs(l.at.y() - at.y()) < LabelRoom)
            at.rx() += LabelShift;
    }
    s.labels.append({at, text});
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
        placeApart(s, QPoint(left + 2, y - 1),
                   QString::asprintf("%5.1f%% %6.3f", ratio * 100, price));
    }
}

QString price(double value)
{
    return QString::number(value, 'g', 7);
}

// Levels 0 % at p2 to 100 % at p1, across the plot.
void retracement(ToolShape &s, QPoint p1, QPoint p2, const QRect &plot, double price1,
                 double price2)
{
    for (double ratio : {0.0, 0.236, 0.382, 0.5, 0.618, 1.0}) {
        const int y = int(std::lround(p2.y() + ratio * (p1.y() - p2.y())));
        if (y < plot.top() || y > plot.bottom())
            continue;
        const bool edge = ratio == 0.0 || ratio == 1.0;
        s.segments.append({QLineF(plot.left(), y, plot.right(), y), !edge});
        placeApart(s, QPoint(plot.left() + 2, y - 1),
                   QString::asprintf("%.1f%% ", ratio * 100) +
                       price(price2 + ratio * (price1 - price2)));
    }
}

// The line p1 to p2 and half circles around p2 through 38.2, 50 and 61.8 % of it,
// on p1's side.
void fibonacciArcs(ToolShape &s, QPoint p1, QPoint p2)
{
    s.segments.append({QLineF(p1, p2), true});
    const double length = std::hypot(p2.x() - p1.x(), p2.y() - p1.y());
    const bool above = p1.y() <= p2.y();
    for (double ratio : {0.382, 0.5, 0.618}) {
        const double r = ratio * length;
        s.arcs.append({QRectF(p2.x() - r, p2.y() - r, 2 * r, 2 * r), above ? 0 : 180, 180});
        const int y = int(std::lround(above ? p2.y() - r : p2.y() + r));
        placeApart(s, QPoint(p2.x() + 2, y - 1), QString::asprintf("%.1f%%", ratio * 100));
    }
}

// The least-squares line through the closes from the first point's bar to the
// second's, and its parallels through the farthest close above and below.
void regressionChannel(ToolShape &s, QPoint p1, QPoint p2, const QVector<QPointF> &closes)
{
    if (closes.size() < 2) {
        s.segments.append({QLineF(p1, p2), false});
        return;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const QPointF &c : closes) {
        sx += c.x();
        sy += c.y();
        sxx += c.x() * c.x();
        sxy += c.x() * c.y();
    }
    const double n = double(closes.size()), d = n * sxx - sx * sx;
    const double slope = d != 0 ? (n * sxy - sx * sy) / d : 0;
    const double at0 = (sy - slope * sx) / n;
    double up = 0, down = 0;
    for (const QPointF &c : closes) {
        const double off = c.y() - (at0 + slope * c.x());
        up = std::min(up, off);
        down = std::max(down, off);
    }
    const double x1 = std::min(p1.x(), p2.x()), x2 = std::max(p1.x(), p2.x());
    for (double off : {0.0, up, down})
        s.segments.append(
            {QLineF(x1, at0 + slope * x1 + off, x2, at0 + slope * x2 + off), off != 0.0});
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

QVector<QPointF> ClosePoints(const PanePoints &points, const double *close, int count, int bar1,
                             int bar2)
{
    QVector<QPointF> out;
    const int from = qMax(0, qMin(bar1, bar2)), to = qMin(count - 1, qMax(bar1, bar2));
    for (int i = from; close && i <= to; ++i) {
        if (close[i] != ValueRange::Missing && std::isfinite(close[i]))
            out.append(QPointF(points.xOf(i), points.yOf(close[i])));
    }
    return out;
}

ToolShape ToolGeometry(int tool, QPoint p1, QPoint p2, const QRect &plot, double price1,
                       double price2, const QString &text, const QVector<QPointF> &closes)
{
    ToolShape s;
    const QRectF box = edges(plot);
    const int dx = p2.x() - p1.x(), dy = p2.y() - p1.y();
    switch (tool) {
    case XXLine::TrendLine:
        // At any angle, level and upright included.
        if (const QLineF l = ClipLine(p1, p2, box); !l.isNull())
            s.segments.append({l, false});
        break;
    case XXLine::HorizontalLine:
        s.segments.append({QLineF(box.left(), p1.y(), box.right(), p1.y()), false});
        s.labels.append({QPoint(plot.left() + 2, p1.y() - 1), price(price1)});
        break;
    case XXLine::VerticalLine:
        s.segments.append({QLineF(p1.x(), box.top(), p1.x(), box.bottom()), false});
        break;
    case XXLine::FibonacciArcs:
        if (p1 != p2)
            fibonacciArcs(s, p1, p2);
        break;
    case XXLine::FibonacciRetracement:
        if (p1.y() != p2.y())
            retracement(s, p1, p2, plot, price1, price2);
        break;
    case XXLine::GoldenSection:
        goldenLevels(s, p1, p2, plot, price1, price2,
                     {0.236, 0.382, 0.5, 0.618, 0.809, 1.382, 1.618, 2.0, 2.382, 2.618});
        break;
    case XXLine::RegressionChannel:
        if (p1.x() != p2.x())
            regressionChannel(s, p1, p2, closes);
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
