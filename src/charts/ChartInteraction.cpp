#include "charts/ChartInteraction.h"

#include "formula/TIndicators.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace ChartInteraction {

Region Classify(const RegionInput &in, QPoint at)
{
    Region r;
    int paneWidth = in.width;
    if (in.board) {
        const int edge = in.width - in.boardWidth;
        if (at.x() >= edge) {
            r.style = TWeiStyle::wsInfo;
            r.clearsCursor = true;
            if (at.y() > in.boardHeader && at.y() < in.height - StripHeight)
                r.style = TWeiStyle::wsFenJia;
        }
        if (at.x() >= edge && at.y() >= in.height - StripHeight)
            r.style = TWeiStyle::wsBTab;
        if (qAbs(at.x() - edge) <= 1)
            r.style = TWeiStyle::wsBSize;
        paneWidth = in.width - in.boardWidth - 2;
    }
    const bool onStrip = in.tabStrip && at.x() >= in.leftScale && at.x() <= paneWidth &&
                         at.y() >= in.height - StripHeight && at.y() <= in.height;
    if (in.heights.size() <= 1) {
        if (r.style == TWeiStyle::wsNone) {
            r.style = TWeiStyle::wsGS1;
            r.pane = 0;
        }
        if (onStrip) {
            r.style = TWeiStyle::wsTab;
            r.pane = -1;
        }
        return r;
    }
    if (onStrip)
        r.style = TWeiStyle::wsTab;
    const int plotRight = paneWidth - in.rightScale;
    int top = 0;
    for (int i = 0; i < in.heights.size() && r.style == TWeiStyle::wsNone; ++i) {
        const int bottom = top + in.heights[i];
        if (at.x() >= 0 && at.x() <= plotRight && at.y() >= top + 1 && at.y() <= bottom - 1) {
            r.style = TWeiStyle(int(TWeiStyle::wsGS1) + i);
            r.pane = i;
        }
        top = bottom;
    }
    top = 0;
    for (int i = 0; i + 1 < in.heights.size() && r.style == TWeiStyle::wsNone; ++i) {
        top += in.heights[i];
        if (at.x() >= in.leftScale && at.x() <= plotRight && qAbs(at.y() - top) <= 1)
            r.style = TWeiStyle::wsKSize;
    }
    return r;
}

bool CanZoomIn(int scale, int availableWidth)
{
    return scale * 6 < availableWidth;
}

int ZoomedOut(int scale)
{
    return scale >= 2 ? qMax(1, scale / 2) : scale;
}

BarDrag DraggedBars(int leftBar, int pressX, int x, int scale)
{
    scale = qMax(1, scale);
    const int bars = (pressX - x) / scale; // towards zero: a part bar waits
    const int to = qMax(0, leftBar + bars);
    return {to, pressX - (to - leftBar) * scale};
}

int DraggedBoardWidth(int current, int width, int x)
{
    const int w = width - x;
    return w > 150 && w * 5 < width * 4 ? w : current;
}

bool DragBoundary(QVector<int> &heights, int pressY, int dy)
{
    int boundary = 0;
    for (int i = 0; i + 1 < heights.size(); ++i) {
        boundary += heights[i];
        if (qAbs(pressY - boundary) > 1)
            continue;
        const int above = heights[i] + dy, below = heights[i + 1] - dy;
        if (above <= MinPaneHeight || below <= MinPaneHeight)
            return false;
        heights[i] = above;
        heights[i + 1] = below;
        return true;
    }
    return false;
}

Step StepLeft(bool cursorOn, int cursorBar, int barCount, int leftBar)
{
    Step s{cursorOn ? cursorBar : barCount - 1, leftBar};
    s.bar = qBound(0, s.bar, qMax(0, barCount - 1));
    if (s.bar > 0)
        --s.bar;
    if (s.bar < leftBar) {
        if (leftBar == 0)
            s.bar = 0;
        else
            s.leftBar = leftBar - 1;
    }
    return s;
}

Step StepRight(bool cursorOn, int cursorBar, int barCount, int leftBar, double spacing,
               int leftScale, int availableWidth)
{
    Step s{cursorOn ? cursorBar : leftBar, leftBar};
    s.bar = qBound(0, s.bar, qMax(0, barCount - 1));
    if (s.bar < barCount - 1)
        ++s.bar;
    if (spacing * (s.bar - leftBar + 1) + leftScale > availableWidth)
        s.leftBar = leftBar + 1;
    return s;
}

QVector<MenuGroup> IndicatorGroups(const TIndicators &library)
{
    static const char16_t *const Common[] = {u"BOLL", u"DMI", u"KDJ", u"W&R", u"BIAS", u"MACD",
                                             u"CCI",  u"CR",  u"MA",  u"RSI", u"ROC",  u"PSY"};
    QVector<MenuGroup> groups{{u"常用指标"_s, {}},     {u"趋向类指标"_s, {}},
                              {u"反趋向类指标"_s, {}}, {u"能量类指标"_s, {}},
                              {u"压力支撑指标"_s, {}}, {u"其他指标"_s, {}}};
    for (const char16_t *name : Common) {
        const qsizetype index = library.IndexOfName(QString::fromUtf16(name));
        if (index >= 0)
            groups[0].indicators.append(int(index));
    }
    int previous = -1; // the group of the indicator before
    for (qsizetype i = 0; i < library.Count(); ++i) {
        const QString group = library.at(i)->GroupName;
        int found = -1;
        for (int g = 1; g < groups.size() && found < 0; ++g) {
            if (groups[g].caption.compare(group, Qt::CaseInsensitive) == 0)
                found = g;
        }
        if (found < 0)
            found = previous;
        if (found > 0)
            groups[found].indicators.append(int(i));
        previous = found;
    }
    return groups;
}

} // namespace ChartInteraction
