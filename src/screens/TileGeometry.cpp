#include "screens/TileGeometry.h"

#include "foundation/ToolsNumbers.h"

using namespace Qt::StringLiterals;

namespace TileGeometry {

namespace {

constexpr int Margin = 3;
constexpr int RowStep = 113;
constexpr int FlowColumnStep = 199;
constexpr int GroupRightLeft = 202;

} // namespace

QList<QPoint> Layout(const QList<bool> &tradable, int clientWidth, bool group)
{
    const int columns = clientWidth / Width;
    QList<QPoint> places(tradable.size());
    if (columns == 2 && group) {
        int left = 0, right = 0;
        for (qsizetype i = 0; i < tradable.size(); ++i) {
            int &k = tradable[i] ? left : right;
            places[i] = QPoint(tradable[i] ? Margin : GroupRightLeft, k++ * RowStep + Margin);
        }
    } else if (columns == 1) {
        int k = 0;
        for (bool pass : {true, false}) {
            for (qsizetype i = 0; i < tradable.size(); ++i) {
                if (tradable[i] == pass)
                    places[i] = QPoint(Margin, k++ * RowStep + Margin);
            }
        }
    } else {
        int c = 0, r = 0;
        for (qsizetype i = 0; i < tradable.size(); ++i) {
            if (c > columns - 1) {
                c = 0;
                ++r;
            }
            places[i] = QPoint(c++ * FlowColumnStep + Margin, r * RowStep + Margin);
        }
    }
    return places;
}

QRect Box(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

Hit HitTest(QPoint p, int w)
{
    if (Box(1, 20, w / 2, 70).contains(p))
        return Hit::Bid;
    if (Box(w / 2, 20, w - 1, 70).contains(p))
        return Hit::Ask;
    if (Box(w - 20, 1, w - 1, 20).contains(p))
        return Hit::Chart;
    if (Box(1, 1, w - 21, 20).contains(p))
        return Hit::Title;
    return Hit::None;
}

PriceParts SplitPrice(double price, int decimals)
{
    const QString text = FormatPrice(qBound(0, decimals, 10), false, QString(), price);
    const qsizetype n = qMin<qsizetype>(decimals >= 2 ? 3 : 2, text.size());
    PriceParts parts{text.left(text.size() - n), text.right(n), QString()};
    if (n == 3) {
        parts.small = parts.big.right(1);
        parts.big.chop(1);
    }
    return parts;
}

bool ChartAllowed(const QString &symbol)
{
    return symbol != u"USDCNY"_s && symbol != u"USDX"_s;
}

} // namespace TileGeometry
