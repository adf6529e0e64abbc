#pragma once

#include "charts/PaneGeometry.h"

#include <QLineF>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QVector>

struct XXLine;

// Pixel <-> (bar, price) on one painted pane: what the chart stores when a tool is
// placed and where painting puts the stored point again.
struct PanePoints
{
    PaneLayout layout;
    ValueRange range;

    // trunc((x - plot left) / spacing) + first bar.
    int barAt(int x) const;
    // The pane's top price minus (y - plot top) times price per pixel.
    double priceAt(double y) const;
    // The centre of the bar's body: trunc(s (bar - F) + b / 2) + f.
    int xOf(int bar) const;
    int yOf(double price) const;
    // The plot rectangle: x from f to the right scale, y from T to the bottom margin.
    QRect plot() const;
};

// What a tool draws, in pixels.
struct ToolShape
{
    struct Segment
    {
        QLineF line;
        bool dotted = false;
    };
    // Half an ellipse: the box of the whole ellipse, angles in degrees
    // counter-clockwise from three o'clock, as QPainter::drawArc takes them (x16).
    struct Arc
    {
        QRectF box;
        int startDegrees = 0;
        int spanDegrees = 180;
    };
    // Text with its left end at at.x: its baseline just above at.y, or its top at
    // at.y (topLeft, the text tool).
    struct Label
    {
        QPoint at;
        QString text;
        bool topLeft = false;
    };
    QVector<Segment> segments;
    QVector<Arc> arcs;
    QVector<Label> labels;
};

// The figure of tool with points p1 and p2 on the plot; price1 and price2 are the
// prices at the points (the levels' labels). Text (tool 24) gives a label at p1
// with the object's text. closes are the closes between the points, in pixels:
// the regression channel is fitted to them.
ToolShape ToolGeometry(int tool, QPoint p1, QPoint p2, const QRect &plot, double price1,
                       double price2, const QString &text = QString(),
                       const QVector<QPointF> &closes = {});

// The closes of the bars from bar1 to bar2 (either order) as pixels of the pane.
QVector<QPointF> ClosePoints(const PanePoints &points, const double *close, int count, int bar1,
                             int bar2);

// The infinite line through a and b clipped to the rectangle; null when a == b or
// the line misses it.
QLineF ClipLine(QPointF a, QPointF b, const QRectF &box);
// The ray from a through b, ending at the rectangle's edge.
QLineF ClipRay(QPointF a, QPointF b, const QRectF &box);

// True when the point lies within tolerance pixels of a line or arc of the shape,
// or of a text object's box (textSize: the text's size, from the caller's font).
bool HitsShape(const ToolShape &shape, QPointF point, double tolerance = 3.0,
               QSize textSize = QSize(0, 0));
