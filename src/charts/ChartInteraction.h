#pragma once

#include <QPoint>
#include <QString>
#include <QVector>

class TIndicators;

// The chart control's input arithmetic: what lies under a point, what a drag
// changes, how the keyboard cross-hair steps and how the indicator menu groups.

// The region under the mouse.
enum class TWeiStyle
{
    wsNone,
    wsFS,
    wsVol,
    wsKx,
    wsGS1,
    wsGS2,
    wsGS3,
    wsGS4,
    wsGS5,
    wsGS6,
    wsGS7,
    wsGS8,
    wsGS9,
    wsGS10,
    wsFSize,
    wsKSize,
    wsInfo,
    wsFenJia,
    wsBTab,
    wsBSize,
    wsTab
};

namespace ChartInteraction {

constexpr int StripHeight = 18;   // the tab strip and the board's bottom strip
constexpr int MinPaneHeight = 20; // a boundary drag keeps both panes above this

struct RegionInput
{
    int width = 0, height = 0;
    int leftScale = 0; // d: 55 with the left scale shown
    int rightScale = 55;
    bool board = false;
    int boardWidth = 0;
    int boardHeader = 0; // bottom of the board's sell/buy and tick section
    bool tabStrip = false;
    QVector<int> heights; // of the shown panes, from the top
};

struct Region
{
    TWeiStyle style = TWeiStyle::wsNone;
    int pane = -1; // the target pane of menu commands
    bool clearsCursor = false;
};

Region Classify(const RegionInput &in, QPoint at);
inline bool IsPane(TWeiStyle s)
{
    return s >= TWeiStyle::wsGS1 && s <= TWeiStyle::wsGS10;
}

// Zoom: in while scale x 6 stays below the available width, out down to 1.
bool CanZoomIn(int scale, int availableWidth);
int ZoomedOut(int scale);

// A drag from pressX to x with bars scale pixels apart: the bars follow the
// pointer by whole bars, never below bar 0. pressX moves by the pixels used.
struct BarDrag
{
    int leftBar;
    int pressX;
};
BarDrag DraggedBars(int leftBar, int pressX, int x, int scale);
// The board's width after a drag of its edge to x; unchanged outside (150, 4/5 W).
int DraggedBoardWidth(int current, int width, int x);
// Moves the boundary under pressY by dy: the pane above grows, the one below
// shrinks, both staying above MinPaneHeight. False (heights kept) otherwise.
bool DragBoundary(QVector<int> &heights, int pressY, int dy);

// The keyboard cross-hair: the bar it lands on and the view's new left bar.
struct Step
{
    int bar = 0;
    int leftBar = 0;
};
// From the cursor's bar (or the last bar when the cross-hair is off) one bar left.
Step StepLeft(bool cursorOn, int cursorBar, int barCount, int leftBar);
// From the cursor's bar (or leftBar when off) one bar right; the view follows when
// the bar's x, spacing x (bar - leftBar + 1) plus the left scale, passes the width.
Step StepRight(bool cursorOn, int cursorBar, int barCount, int leftBar, double spacing,
               int leftScale, int availableWidth);

// The popup menu's indicator groups: captions and, per group, library indices.
struct MenuGroup
{
    QString caption;
    QVector<int> indicators;
};
QVector<MenuGroup> IndicatorGroups(const TIndicators &library);

} // namespace ChartInteraction
