#pragma once

#include "charts/AccountLines.h"
#include "charts/PaneGeometry.h"
#include "charts/TimeAxis.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class PaneTextCache;
class QImage;
class QPainter;
class TGS;
struct ToolShape;

// How the chart wants one pane drawn.
struct PaneFlags
{
    bool title = true;
    bool dateAxis = false;
    bool leftScale = false;
    bool rightScale = true;
    bool pricePane = false;
    int candleStyle = 0; // 0 candles, 1 open-high-low-close bars
    bool bars3d = false;
    bool smoothLines = false;
    bool showCursor = false;
    bool showHighLow = false;
    bool selected = false;
    bool focused = false;
    QColor axis = QColor(0x80, 0, 0); // $000080
    QColor background = Qt::black;
    int periodIndex = 0;
    int periodMinutes = 0; // 0: ticks, no dated axis
    // A price pane's decimals (the product's); -1 on an indicator pane.
    int digits = -1;
    TimeAxis::Formats timeFormats;
    // Where every painted text goes as "kind<TAB>pane<TAB>text" when set.
    QStringList *texts = nullptr;
    int paneIndex = 0;
    // Texts laid out in earlier paints, when the chart keeps them.
    PaneTextCache *textCache = nullptr;
    // The account's lines on a price pane.
    const QVector<AccountLine> *accountLines = nullptr;
    // A compile or run error of the pane, shown after the title.
    QString error;
    // Where painting reports a fault of the program (a name that is no series).
    std::function<void(const QString &)> message;
    // Leaves the title values and the cursor out: PaintPaneCursor adds them to a
    // copy of the picture, so a moving cross-hair paints no candle again.
    bool deferCursor = false;
};

// A title value left out of a deferred paint: the series and its colour.
struct TitleValue
{
    QString name;
    QColor colour;
};

// What painting leaves for the chart's mouse handling.
struct PaneResult
{
    static constexpr double NoValue = -10000000.0;
    PaneLayout layout;
    QRect plot;
    double spacing = 1;
    int firstBar = 0;
    int cursorBar = -1;
    double cursorValue = NoValue;
    double high = 0, low = 0;
    LabelFormat labels;
    bool drawn = false;         // false when the range was empty and nothing was plotted
    int titleWidth = 0;         // where the title values start
    QVector<TitleValue> titles; // with deferCursor: the values still to write
};

// Paints one pane of the chart from what the pane's engine computed: candles, the
// drawing items, the title row, scales, date axis, high and low labels, cursor.
// cursorY is the cursor's height in the pane, -1 when it is elsewhere, -2 when
// cursorX is a bar number (keyboard cursor).
PaneResult PaintPane(QImage &image, TGS &engine, const PaneFlags &flags, int firstBar, int cursorY,
                     int cursorX, double spacing);
// Over a picture painted with deferCursor (result is what that paint returned): the
// title values of the cursor's bar, or of the last visible bar, and the cursor.
// Sets result's cursor bar and value.
void PaintPaneCursor(QImage &image, TGS &engine, const PaneFlags &flags, PaneResult &result,
                     int cursorY, int cursorX);

// A tool's figure in its colour: dotted segments dotted, the others in style (0
// solid, 1 dashed, 2 dotted), labels in the font set.
void DrawToolShape(QPainter &p, const ToolShape &shape, const QColor &colour, int width,
                   int style = 0);
