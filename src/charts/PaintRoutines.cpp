#include "charts/PaintRoutines.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace PaintRoutines {

namespace {

QColor mix(const QColor &a, const QColor &b, double t)
{
    auto channel = [t](int x, int y) { return qBound(0, int(std::lround(x + (y - x) * t)), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

void blend(QImage &image, int x, int y, const QColor &colour, double w)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height() || w <= 0)
        return;
    const QRgb old = image.pixel(x, y);
    auto channel = [w](int o, int c) { return qMin(255, int(std::lround(o * (1 - w) + c * w))); };
    image.setPixel(x, y,
                   qRgb(channel(qRed(old), colour.red()), channel(qGreen(old), colour.green()),
                        channel(qBlue(old), colour.blue())));
}

} // namespace

QColor FromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int(bgr >> 8 & 0xFF), int(bgr >> 16 & 0xFF));
}

quint32 ToBgr(const QColor &colour)
{
    return quint32(colour.red()) | quint32(colour.green()) << 8 | quint32(colour.blue()) << 16;
}

QColor Inverse(const QColor &colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

QColor Lighter(const QColor &colour, int n)
{
    return QColor((colour.red() + n) % 256, (colour.green() + n) % 256, (colour.blue() + n) % 256);
}

void GradientFill(QImage &image, const QColor &colour1, const QColor &colour2, int mode)
{
    const int w = image.width(), h = image.height();
    if (image.isNull() || w <= 0 || h <= 0)
        return;
    if (mode <= 0 || mode > 9) {
        image.fill(colour1);
        return;
    }
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    if (mode <= 4) {
        const bool vertical = mode <= 2;
        const int steps = vertical ? w : h;
        for (int i = 0; i < steps; ++i) {
            const int at = mode == 2 || mode == 4 ? steps - 1 - i : i;
            p.setPen(mix(colour1, colour2, double(i) / steps));
            if (vertical)
                p.drawLine(at, 0, at, h - 1);
            else
                p.drawLine(0, at, w - 1, at);
        }
        return;
    }
    p.end();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            double t;
            if (mode == 9) {
                const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
                t = qMax(cx > 0 ? std::abs(x - cx) / cx : 0, cy > 0 ? std::abs(y - cy) / cy : 0);
            } else {
                const int dx = mode == 7 || mode == 8 ? w - 1 - x : x;
                const int dy = mode == 6 || mode == 8 ? h - 1 - y : y;
                t = (dx + double(dy) * w / h) / 2 / w;
            }
            line[x] = mix(colour1, colour2, t).rgb();
        }
    }
}

void PaintBar(QPainter &painter, const QRect &rect, const QColor &colour, bool bars3d)
{
    QRect r = rect.normalized();
    if (r.height() <= 1)
        r.setTop(r.bottom() - 1);
    if (bars3d && r.width() > 1) {
        QImage line(r.width(), 1, QImage::Format_RGB32);
        GradientFill(line, colour, Qt::black, 1);
        painter.drawImage(r, line);
        painter.setPen(colour);
        painter.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        return;
    }
    painter.fillRect(r, colour);
}

void DrawSmoothLine(QImage &image, double x1, double y1, double x2, double y2, const QColor &colour)
{
    if (std::lround(x1) == std::lround(x2)) {
        QPainter p(&image);
        p.setPen(colour);
        p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
        return;
    }
    const double dx = x2 - x1, dy = y2 - y1;
    const int steps = int(qMin(4096.0, std::ceil(qMax(std::abs(dx), std::abs(dy)))));
    for (int i = 0; i <= steps; ++i) {
        const double x = x1 + dx * i / steps, y = y1 + dy * i / steps;
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        const double fx = x - ix, fy = y - iy;
        blend(image, ix, iy, colour, (1 - fx) * (1 - fy));
        blend(image, ix + 1, iy, colour, fx * (1 - fy));
        blend(image, ix, iy + 1, colour, (1 - fx) * fy);
        blend(image, ix + 1, iy + 1, colour, fx * fy);
    }
}

void FrameRect(QPainter &painter, int x1, int y1, int x2, int y2)
{
    const QRect r = QRect(QPoint(x1, y1), QPoint(x2, y2)).normalized();
    painter.drawRect(r.left(), r.top(), qMax(0, r.width() - 2), qMax(0, r.height() - 2));
}

} // namespace PaintRoutines
