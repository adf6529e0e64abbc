#pragma once

#include "widgets/GlyphText.h"

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

class QAction;
struct QuoteColors;

class TKWColGrid;

// Paints the cells of the terminal's grids from the models' meaning roles: bands,
// the rising and falling colours of flicker columns, inverted fresh prices,
// greyed rows that cannot trade, the quote grid's running/stopped mark and arrow.
class TKWGridDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWGridDelegate)

public:
    // The room a cell's text leaves on its left and right.
    static constexpr int TextLeft = 3, TextRight = 4;

    explicit TKWGridDelegate(QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    QRect gridCell(QPainter *p, const QStyleOptionViewItem &option) const;
    // An arrow of direction (-1 falling, 0 level, 1 rising) centred in cell, which is
    // filled with background.
    void paintArrow(QPainter *p, const QRect &cell, int direction, const QuoteColors &c,
                    const QColor &background) const;
    const QPixmap &arrow(int direction, const QuoteColors &c, qreal scale,
                         const QColor &background) const;

    // Figures are drawn from glyph tables, regular and bold, without text layout.
    mutable TGlyphText m_glyphs[2];
    mutable QFont m_glyphFonts[2];            // the fonts of the cells each table was made for
    mutable QHash<quint64, QPixmap> m_arrows; // by background and direction
    mutable QRgb m_arrowRising = 0, m_arrowFalling = 0;
    mutable qreal m_arrowScale = 0;
    mutable QColor m_gridLine;
    mutable qint64 m_gridPalette = -1;
    mutable const QStyle *m_gridStyle = nullptr;
};

// The view of a column grid: whole-row selection, no editing, double-clicks and
// selection passed to the model's hooks. The quote grid's second bid column is
// hidden: the visible columns are name, arrow, bid and ask. The grid's fitted
// columns widen to their widest text as it grows, never narrowing.
class TKWGridView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWGridView)

public:
    explicit TKWGridView(QWidget *parent = nullptr);
    void SetGrid(TKWColGrid *grid);
    // Widens the fitted columns that their widest texts do not fit (after the
    // default widths were set).
    void FitColumns();
    void FitColumn(int column);
    // The quote grid's look: row height 28, header 18, widths 90, 16, 50, 50, 50, and
    // the symbol-code column shown or not (switched from the header's context menu).
    void ApplyRateGridLook(bool codeShown);
    void SetCodeColumnShown(bool shown);
    // The header as saved, the code column's switch following it.
    void RestoreHeader(const QByteArray &state);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles) override;

private:
    // The viewport's part the cells cover, each filled whole by the delegate.
    QRect cellsArea() const;
    void paintCells(QPainter &p, const QRegion &region);

    TKWColGrid *m_grid = nullptr;
    QAction *m_codeColumn = nullptr;
};
