#pragma once

#include "widgets/GlyphTiles.h"

#include <QFont>
#include <QRawFont>
#include <array>

class QPainter;
class QPoint;
class QPointF;
class QRect;
class QRectF;
class QString;

// One-line texts of one font drawn from a table of its printable ASCII glyphs and
// their advances, made once per font: no text layout and no shaping per call, for
// the figures a quote rewrites. A text with any other character (or a font without
// those glyphs) is left to QPainter's own drawText by the caller.
class TGlyphText final
{
public:
    // Makes the table when font differs from the one it was made for.
    void SetFont(const QFont &font);
    const QFont &Font() const { return m_font; }
    bool Made() const { return m_made; }
    qreal Ascent() const { return m_ascent; }
    qreal Descent() const { return m_descent; }
    // Whether every character of text is in the table.
    bool Covers(const QString &text) const;
    // The advance of a covered text.
    qreal Width(const QString &text) const;
    // Draws a covered text with its baseline starting at origin, in the pen's colour.
    void DrawAt(QPainter &p, const QPointF &origin, const QString &text) const;
    // Draws text in rect with Qt's horizontal alignment flags, centred vertically as
    // QPainter::drawText does; false (nothing drawn) when the text is not covered or
    // wider than rect, which QPainter::drawText would clip.
    bool Draw(QPainter &p, const QRectF &rect, int alignment, const QString &text) const;
    // Draw on a rect already filled with the opaque background: the glyphs are
    // copied from pictures blended once over it, where that gives Qt's own pixels.
    bool Draw(QPainter &p, const QRectF &rect, int alignment, const QString &text, QRgb background);
    // The copy alone, baseline starting at origin, every picture inside bounds;
    // false and nothing drawn where the painter scales, blends or is not at one
    // pixel per point, or two glyphs' ink would share a pixel column.
    bool DrawTiles(QPainter &p, const QPoint &origin, const QString &text, QRgb background,
                   const QRect &bounds);

private:
    // Where a covered text that fits rect starts its baseline.
    bool place(const QRectF &rect, int alignment, const QString &text, QPoint &origin) const;

    static constexpr char16_t First = 0x20, Last = 0x7E;
    static constexpr int Size = Last - First + 1;
    QFont m_font;
    QRawFont m_raw;
    bool m_made = false;
    qreal m_ascent = 0, m_descent = 0;
    std::array<quint32, Size> m_glyphs{}; // 0: the font has no glyph for it
    std::array<qreal, Size> m_advances{};
    TGlyphTiles m_tiles;
};
