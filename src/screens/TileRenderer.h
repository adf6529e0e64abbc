#pragma once

#include "quotes/TTickData.h"

#include <QString>

class QPainter;
class QImage;
class QSize;

// What one tile of the rate panel shows; it keeps the symbol, never a product.
struct TileState
{
    QString symbol;
    QString name;
    QString bidLabel, askLabel, lowLabel, highLabel;
    int decimals = 0;
    bool tradable = false;
    TTickData last;     // the last quote (until the first one: the product's prices)
    bool stale = false; // the line is down: the prices are not live
    QString stopText = QStringLiteral("STOP"); // in place of the time while not tradable
};

// Paints a tile of width w and height h: background picture by direction, name and
// time, labels, low and high, bid and ask in the large style, direction arrows.
void PaintTile(QPainter &p, const TileState &tile, int w, int h);
// The tile background of a rising (up) or falling quote, drawn for this program.
const QImage &TileBackground(bool up);
