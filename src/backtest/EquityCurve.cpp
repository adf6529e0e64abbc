#include "backtest/EquityCurve.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

QImage DrawEquityCurve(const std::vector<double> &equity, double deposit, QSize size)
{
    QImage image(size.expandedTo(QSize(8, 8)), QImage::Format_RGB32);
    image.fill(Qt::white);
    if (equity.size() < 2)
        return image;
    const auto [lo, hi] = std::minmax_element(equity.begin(), equity.end());
    const double low = std::min(*lo, deposit), high = std::max(*hi, deposit);
    const double span = high > low ? high - low : 1;
    const double w = image.width() - 1, h = image.height() - 1, margin = 4;
    // Clamped: a wild figure never becomes a wild pixel.
    auto y = [&](double v) {
        const double at = margin + (high - v) / span * (h - 2 * margin);
        return std::isfinite(at) ? std::clamp(at, 0.0, h) : h;
    };
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(150, 150, 150), 1, Qt::DashLine));
    p.drawLine(QPointF(0, y(deposit)), QPointF(w, y(deposit)));
    QPainterPath path;
    for (size_t i = 0; i < equity.size(); ++i) {
        const QPointF at(w * double(i) / double(equity.size() - 1), y(equity[i]));
        i == 0 ? path.moveTo(at) : path.lineTo(at);
    }
    p.setPen(QPen(QColor(20, 90, 200), 2));
    p.drawPath(path);
    return image;
}
