// The chart objects of a pane, drawn over everything else with the geometry of
// their tools.
#include "charts/ChartLineGeometry.h"
#include "charts/PaneContext.h"
#include "formula/XXLine.h"
#include "formula/gongsi.h"

void DrawToolShape(QPainter &p, const ToolShape &shape, const QColor &colour, int width, int style)
{
    // The object's style replaces the solid lines; dotted levels stay dotted.
    const Qt::PenStyle solid = style == 1 ? Qt::DashLine : style == 2 ? Qt::DotLine : Qt::SolidLine;
    p.setBrush(Qt::NoBrush);
    for (const ToolShape::Segment &seg : shape.segments) {
        p.setPen(QPen(colour, width, seg.dotted ? Qt::DotLine : solid));
        p.drawLine(seg.line);
    }
    p.setPen(QPen(colour, width));
    for (const ToolShape::Arc &arc : shape.arcs)
        p.drawArc(arc.box, arc.startDegrees * 16, arc.spanDegrees * 16);
    for (const ToolShape::Label &label : shape.labels) {
        const QFontMetrics fm = p.fontMetrics();
        p.drawText(label.topLeft ? label.at + QPoint(0, fm.ascent()) : label.at, label.text);
    }
}

void DrawChartObjects(PaneContext &c)
{
    const std::vector<XXLine> &lines = c.engine.ChartLines();
    if (lines.empty() || !c.range.valid())
        return;
    PanePoints points{c.layout, c.range};
    c.p.save();
    c.p.setClipRect(points.plot());
    for (const XXLine &line : lines) {
        const QPoint p1(points.xOf(line.bar[0]), points.yOf(line.price[0]));
        const QPoint p2(points.xOf(line.bar[1]), points.yOf(line.price[1]));
        QFont font = c.p.font();
        font.setPixelSize(qBound(6, int(line.fontSize * 4 / 3), 96));
        c.p.setFont(font);
        const Tbian *close = c.series(QStringLiteral("close"));
        const QVector<QPointF> closes =
            line.tool == XXLine::RegressionChannel && close
                ? ClosePoints(points, close->data(), close->count(), line.bar[0], line.bar[1])
                : QVector<QPointF>();
        const ToolShape shape = ToolGeometry(line.tool, p1, p2, points.plot(), line.price[0],
                                             line.price[1], line.text, closes);
        DrawToolShape(c.p, shape, PaintRoutines::FromBgr(line.colour), qMax(1, int(line.penWidth)),
                      line.penStyle);
    }
    c.p.restore();
}
