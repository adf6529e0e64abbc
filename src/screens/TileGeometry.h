#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The arithmetic of the rate panel's tiles: where each tile goes, which box a
// point hits, and how a price splits into its small head, big digits and raised
// last digit. Boxes are (left, top, right, bottom) with the left and top edge
// inside and the right and bottom edge outside.
namespace TileGeometry {

constexpr int Width = 198;
constexpr int Height = 112;

enum class Hit
{
    None,
    Bid,   // sells when the tile is tradable
    Ask,   // buys when the tile is tradable
    Chart, // opens a chart
    Title, // selects the symbol
};

// Top-left corners of the tiles in list order for a panel clientWidth wide.
// tradable[i] says whether tile i's product can be traded; group keeps two
// columns apart by that flag.
QList<QPoint> Layout(const QList<bool> &tradable, int clientWidth, bool group);

// The box a point of a tile w pixels wide hits, tested bid, ask, chart, title.
Hit HitTest(QPoint p, int w);
// A half-open box (left, top, right, bottom) as a rectangle.
QRect Box(int left, int top, int right, int bottom);

// A price in the tile's large style: head at size 10, big at 22 bold, small (the
// raised last digit, empty below two decimals) at size 7.
struct PriceParts
{
    QString head;
    QString big;
    QString small;
};
PriceParts SplitPrice(double price, int decimals);

// Whether a chart may be opened for symbol (not the index rows USDCNY and USDX).
bool ChartAllowed(const QString &symbol);

} // namespace TileGeometry
