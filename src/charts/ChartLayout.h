#pragma once

#include <QVector>

// The chart control's arithmetic: pane heights and the visible range of bars.
namespace ChartLayout {

constexpr int MaxPanes = 10;
constexpr int TabStripHeight = 18;
constexpr int RightMargin = 50; // free pixels right of the newest bar

// One share is available / (panes + 1); the price pane gets two, every other pane
// one, the remainder of the division goes to the last pane.
QVector<int> DefaultHeights(int available, int panes);

// Every height scaled by newAvailable / oldAvailable (truncated). A shortfall below
// one share goes to the last pane; a larger one gives the default layout.
QVector<int> RescaleHeights(const QVector<int> &heights, int oldAvailable, int newAvailable);

// The horizontal view. scale is the slot of one bar in pixels; the previous values
// keep the right-most visible bar in place across resizes and zooms.
struct ViewState
{
    int leftBar = 0;
    int scale = 5;
    int prevWidth = 0; // 0: no layout yet
    int prevScale = 5;
    int prevLeftBar = 0;
};

// Fixes the view for a paint at effective width E (control width minus the board)
// with scales of widths left and right; returns the number of bars that fit.
int UpdateVisibleRange(ViewState &view, int width, int left, int right, int barCount);

// True when a cursor at x must be cleared: beyond the width, left of the left scale
// or over the right scale. A keyboard cursor (y == -2) is kept.
bool CursorOutside(int x, int y, int width, int left, int right);

} // namespace ChartLayout
