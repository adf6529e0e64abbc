#pragma once

// The chart's enumerations, in the order their values are stored and handed to
// the pane engines.

// Period of the bars.
enum class TWeekStyle {
    wsMin1, wsMin5, wsMin10, wsMin15, wsMin30, wsH1, wsH4, wsDay, wsWeek, wsMonth, wsFenBi, wsNone
};
// Price adjustment.
enum class TQuanStyle { qsNone, qsBack, qsBefore };
// Bar shape: candlesticks or open-high-low-close bars.
enum class TKStyple { ksBar, ksAmericia };
// Background: solid, or a gradient from the named side or corner.
enum class BackStyle {
    wNone, wLeft, wRight, wTop, wBottom, wLeftTop, wLeftBottom, wRightTop, wRightBottom, wCenter
};
