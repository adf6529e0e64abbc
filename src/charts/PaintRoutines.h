#pragma once

#include <QColor>
#include <QtGlobal>

class QImage;
class QPainter;
class QRect;

// The small painting routines the pane painter and the chart control share.
namespace PaintRoutines {

// A Windows colour value $BBGGRR as a colour.
QColor FromBgr(quint32 bgr);
quint32 ToBgr(const QColor &colour);
// Every bit of the colour inverted.
QColor Inverse(const QColor &colour);
// n added to each channel, modulo 256.
QColor Lighter(const QColor &colour, int n);

// Fills the whole image: 0 solid, 1 left to right, 2 right to left, 3 top to
// bottom, 4 bottom to top, 5-8 diagonals from the top-left, bottom-left, top-right
// and bottom-right corners, 9 from the centre out. Channels move linearly from
// colour1 to colour2, rounded.
void GradientFill(QImage &image, const QColor &colour1, const QColor &colour2, int mode);

// A bar of a histogram, candle body or tower line. A zero-height rectangle is
// made two pixels high upward. With 3-D bars wider than a pixel: a gradient from
// colour to black and a line in colour along the bottom; otherwise the rectangle
// filled with colour.
void PaintBar(QPainter &painter, const QRect &rect, const QColor &colour, bool bars3d);

// An anti-aliased straight line: each sample along the longer axis is spread over
// the four pixels around it with bilinear weights. A vertical line is drawn plainly.
void DrawSmoothLine(QImage &image, double x1, double y1, double x2, double y2,
                    const QColor &colour);

// A rectangle the way the window system draws one: the right and bottom edges
// are outside, the corners may come in any order.
void FrameRect(QPainter &painter, int x1, int y1, int x2, int y2);

} // namespace PaintRoutines
