#include "screens/TileRenderer.h"

#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsTime.h"
#include "screens/TileGeometry.h"

#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygon>

using namespace Qt::StringLiterals;
using TileGeometry::Box;

namespace {

const QColor TextColor = Qt::white;
const QColor UntradableColor(0x80, 0x80, 0x00); // olive
const QColor StaleColor(0x90, 0x90, 0x90);      // prices no longer live
const QColor BorderColor(0xFF, 0x00, 0xFF);
const QColor StopColor(0xC0, 0x39, 0x2B); // the quote grid's stop mark

// Made once per size: a new font per text would be resolved anew on every quote.
const QFont &tileFont(int points, bool bold)
{
    static QHash<int, QFont> fonts;
    const int key = points * 2 + int(bold);
    auto it = fonts.find(key);
    if (it == fonts.end()) {
        QFont f(u"DejaVu Sans"_s);
        f.setPixelSize(points * 4 / 3);
        f.setBold(bold);
        it = fonts.insert(key, f);
    }
    return *it;
}

void text(QPainter &p, const QRect &box, int flags, const QString &s, int points, bool bold)
{
    p.setFont(tileFont(points, bold));
    p.drawText(box, flags | Qt::AlignVCenter | Qt::TextSingleLine, s);
}

// Inside the tile's two-pixel border, at the size it is drawn: a copy, not a scaling.
QImage makeBackground(bool up)
{
    QImage image(TileGeometry::Width - 4, TileGeometry::Height - 4, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, up ? QColor(0x6E, 0x12, 0x12) : QColor(0x0E, 0x4A, 0x22));
    g.setColorAt(0.55, up ? QColor(0x3A, 0x08, 0x08) : QColor(0x06, 0x28, 0x12));
    g.setColorAt(1, QColor(0x10, 0x10, 0x10));
    p.fillRect(image.rect(), g);
    p.setPen(QColor(0xFF, 0xFF, 0xFF, 40));
    // Under the title row and between bid and ask (the tile's y 21 and x 99).
    p.drawLine(0, 19, image.width(), 19);
    p.drawLine(TileGeometry::Width / 2 - 2, 23, TileGeometry::Width / 2 - 2, 66);
    return image;
}

void largePrice(QPainter &p, double price, int decimals, int l, int t, int r, int b)
{
    const TileGeometry::PriceParts parts = TileGeometry::SplitPrice(price, decimals);
    const int mid = l + (r - l) / 2 - 8;
    text(p, Box(l, t, mid, b), Qt::AlignRight, parts.head, 10, false);
    text(p, Box(mid, t - 3, r, b), Qt::AlignLeft, parts.big, 22, true);
    if (parts.small.isEmpty())
        return;
    const int bigWidth = QFontMetrics(tileFont(22, true)).horizontalAdvance(parts.big);
    text(p, Box(mid + bigWidth, t - 3, r, b - bigWidth / 2), Qt::AlignLeft, parts.small, 7, false);
}

void arrow(QPainter &p, bool up, int l, int t, int r, int b)
{
    const int x = l + (r - l) / 4 - 8;
    const int y = t + (b - t) / 2 - 6;
    const QPolygon shape =
        up ? QPolygon({QPoint(x + 5, y), QPoint(x, y + 6), QPoint(x + 10, y + 6)})
           : QPolygon({QPoint(x, y), QPoint(x + 10, y), QPoint(x + 5, y + 6)});
    p.setBrush(TextColor);
    p.setPen(TextColor);
    p.drawPolygon(shape);
}

// Three small bars in the chart box, so the box shows what a click on it does.
void chartMark(QPainter &p, const QRect &box)
{
    const int base = box.bottom() - 4;
    const int heights[] = {5, 9, 7};
    for (int i = 0; i < 3; ++i)
        p.fillRect(QRect(box.left() + 5 + i * 4, base - heights[i], 2, heights[i]), TextColor);
}

} // namespace

const QImage &TileBackground(bool up)
{
    static const QImage upImage = makeBackground(true);
    static const QImage downImage = makeBackground(false);
    return up ? upImage : downImage;
}

void PaintTile(QPainter &p, const TileState &tile, int w, int h)
{
    const bool up = tile.last.Direction == 1;
    p.fillRect(0, 0, w, h, Qt::black);
    // A one-pixel frame: the background covers all of the fill but its edge (a
    // stroked rectangle costs a path per quote).
    p.fillRect(Box(1, 1, w - 1, h - 1), BorderColor);
    p.drawImage(Box(2, 2, w - 2, h - 2), TileBackground(up));
    p.setPen(tile.tradable ? TextColor : UntradableColor);
    text(p, Box(1, 7, (w - 2) / 2, 20), Qt::AlignHCenter, tile.name, 8, false);
    if (tile.tradable) {
        text(p, Box((w - 2) / 2, 7, w - 1, 20), Qt::AlignHCenter, UnixTimeText(tile.last.Time), 8,
             false);
    } else {
        p.setPen(StopColor);
        text(p, Box((w - 2) / 2, 7, w - 1, 20), Qt::AlignHCenter, tile.stopText, 8, true);
    }
    p.setPen(TextColor);
    text(p, Box(11, 25, w / 2, 50), Qt::AlignLeft, tile.bidLabel, 10, true);
    text(p, Box(w / 2 + 16, 25, w, 50), Qt::AlignLeft, tile.askLabel, 10, true);
    const auto price = [&](double v) {
        return FormatPrice(qBound(0, tile.decimals, 10), false, QString(), v);
    };
    text(p, Box(1, 70, w / 2, 110), Qt::AlignHCenter,
         tile.lowLabel + u":  "_s + price(tile.last.Low), 8, false);
    text(p, Box(w / 2, 70, w - 1, 110), Qt::AlignHCenter,
         tile.highLabel + u":  "_s + price(tile.last.High), 8, false);
    // An untradable product's prices are greyed as the grid greys its row.
    if (!tile.tradable)
        p.setPen(UntradableColor);
    else if (tile.stale)
        p.setPen(StaleColor);
    largePrice(p, tile.last.Bid, tile.decimals, 1, 38, w / 2, 75);
    largePrice(p, tile.last.Ask, tile.decimals, w / 2, 38, w - 1, 75);
    // A stale price has no direction to show, nor has one that cannot be traded.
    if (!tile.stale && tile.tradable) {
        arrow(p, up, w / 2 - 20, 35, w / 2, 40);
        arrow(p, up, w - 20, 35, w - 1, 40);
    }
    if (TileGeometry::ChartAllowed(tile.symbol))
        chartMark(p, Box(w - 20, 1, w - 1, 20));
}
