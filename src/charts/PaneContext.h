#pragma once

// The state of one pane paint, shared by the item and frame drawing. Internal to
// the pane painter.

#include "charts/PaintRoutines.h"
#include "charts/PaneGeometry.h"
#include "charts/PanePainter.h"
#include "formula/DrawingItems.h"
#include "formula/Tbian.h"

#include <QFont>
#include <QImage>
#include <QPainter>

class TGS;

struct PaneContext
{
    PaneContext(QImage &image, TGS &engine, const PaneFlags &flags);

    QImage &image;
    TGS &engine;
    const PaneFlags &flags;
    QPainter p;
    QFont font;
    PaneLayout layout;
    ValueRange range;
    LabelFormat labels;
    bool candles = false;
    int titleWidth = 0;
    int cursorBar = -1; // for the title values: -1 means the last visible bar
    QVector<TitleValue> deferredTitles;
    QStringList titledSeries; // the series whose values the title row holds
    ParameterLookup parameters;

    // The input or working series of that name (with the engine's aliases).
    const Tbian *series(const QString &name) const;
    // Value of s at bar i, Missing beyond its count.
    static double at(const Tbian *s, int i);
    int y(double v) const { return range.y(layout, v); }
    QColor colour(const QString &name) const;
    void report(const QString &text) const;
    // Text with its top-left corner, or its top-right corner, at the point, laid
    // out once for the paints that follow; a transient text (the cursor's, new on
    // every move) is drawn at the baseline without a layout pass.
    void textAt(int x, int top, const QString &text, bool transient = false);
    void textRightAt(int right, int top, const QString &text, bool transient = false);
    // The width of text in the painter's font, from the laid-out text when kept.
    int textWidth(const QString &text, bool transient = false);
    // Whether a text is laid out once and kept: not transient, in the pane's font.
    bool keeps(bool transient) const;
    // Records a painted text of a kind (title, scale, time, last, cursor).
    void note(const char *kind, const QString &text) const;
};

// Drawing of the items and candles (PaneItems.cpp).
void CollectRange(PaneContext &c, const QStringList &items);
void DrawItems(PaneContext &c, const QStringList &items);
void DrawTitleValues(PaneContext &c, const QVector<TitleValue> &titles);
void DrawCloseDots(PaneContext &c);

// The frame (PaneFrame.cpp).
QString TitleText(const PaneContext &c);
void DrawTitle(PaneContext &c);
void DrawScaleArea(PaneContext &c);
void DrawScales(PaneContext &c);
void DrawHourMarks(PaneContext &c);
void DrawLastClose(PaneContext &c);
void DrawExtremes(PaneContext &c);
void DrawDateAxis(PaneContext &c);
void DrawAccountLines(PaneContext &c);
CursorBar DrawCursor(PaneContext &c, int cursorY, int cursorX, double &cursorValue);

// The pane's chart objects (PaneChartObjects.cpp).
void DrawChartObjects(PaneContext &c);
