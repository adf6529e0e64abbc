#include "charts/ChartLayout.h"

#include <QtGlobal>
#include <numeric>

namespace ChartLayout {

QVector<int> DefaultHeights(int available, int panes)
{
    panes = qBound(1, panes, MaxPanes);
    available = qMax(0, available);
    const int share = available / (panes + 1);
    QVector<int> heights(panes, share);
    heights[0] = 2 * share;
    heights[panes - 1] += available - share * (panes + 1);
    return heights;
}

QVector<int> RescaleHeights(const QVector<int> &heights, int oldAvailable, int newAvailable)
{
    if (heights.isEmpty() || oldAvailable <= 0)
        return DefaultHeights(newAvailable, int(heights.size()));
    const double factor = double(newAvailable) / oldAvailable;
    QVector<int> out;
    for (int h : heights)
        out.append(int(h * factor));
    const int sum = std::accumulate(out.begin(), out.end(), 0);
    const int shortfall = newAvailable - sum;
    if (shortfall > 0) {
        const int share = qMax(0, newAvailable) / (int(heights.size()) + 1);
        if (shortfall >= share)
            return DefaultHeights(newAvailable, int(heights.size()));
        out.last() += shortfall;
    }
    return out;
}

int UpdateVisibleRange(ViewState &view, int width, int left, int right, int barCount)
{
    const int plot = width - left - right;
    view.scale = qMax(1, view.scale);
    int visible = (plot - RightMargin) / view.scale;
    if (visible < 4) {
        view.scale = qMax(1, view.scale / 2);
        visible = plot / view.scale;
    }
    if (view.prevWidth > 0 && width != view.prevWidth)
        view.leftBar = view.prevLeftBar + (view.prevWidth - left - right) / view.prevScale - visible;
    view.prevWidth = width;
    if (view.scale != view.prevScale) {
        view.leftBar = view.prevLeftBar + plot / view.prevScale - visible;
        view.prevScale = view.scale;
    }
    if (barCount < visible + view.leftBar)
        view.leftBar = qMax(0, barCount - visible);
    view.leftBar = qMax(0, view.leftBar);
    view.prevLeftBar = view.leftBar;
    return qMax(0, visible);
}

bool CursorOutside(int x, int y, int width, int left, int right)
{
    return y != -2 && (x > width || x < left || x > width - right);
}

} // namespace ChartLayout
