#include "widgets/GlyphText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QVarLengthArray>
#include <cmath>
#include <limits>

namespace {

// Where a copy of a glyph blended over background is what Qt would draw: the
// painter only moves by whole device pixels and draws opaque pen colour.
bool copiesAsQtDraws(const QPainter &p, QRgb background)
{
    const QTransform &t = p.deviceTransform();
    const QPen &pen = p.pen();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy()) && p.opacity() == 1 &&
           p.compositionMode() == QPainter::CompositionMode_SourceOver &&
           pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern &&
           qAlpha(background) == 255;
}

} // namespace

void TGlyphText::SetFont(const QFont &font)
{
    if (m_made && font == m_font)
        return;
    m_made = true;
    m_font = font;
    const QFontMetricsF metrics(font);
    m_ascent = metrics.ascent();
    m_descent = metrics.descent();
    m_raw = QRawFont::fromFont(font);
    m_tiles.SetFont(m_raw, {}); // no glyph pictures until the table is whole
    m_glyphs.fill(0);
    if (!m_raw.isValid())
        return;
    QString chars;
    for (char16_t c = First; c <= Last; ++c)
        chars += QChar(c);
    const QList<quint32> glyphs = m_raw.glyphIndexesForString(chars);
    if (glyphs.size() != Size)
        return;
    const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(glyphs);
    m_tiles.SetFont(m_raw, glyphs);
    for (int i = 0; i < Size; ++i) {
        m_glyphs[size_t(i)] = glyphs[i];
        m_advances[size_t(i)] = advances.value(i).x();
    }
}

bool TGlyphText::Covers(const QString &text) const
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < First || u > Last || m_glyphs[u - First] == 0)
            return false;
    }
    return true;
}

qreal TGlyphText::Width(const QString &text) const
{
    qreal width = 0;
    for (const QChar c : text)
        width += m_advances[c.unicode() - First];
    return width;
}

void TGlyphText::DrawAt(QPainter &p, const QPointF &origin, const QString &text) const
{
    // The run borrows these arrays: no list is allocated per text.
    QVarLengthArray<quint32, 32> glyphs(text.size());
    QVarLengthArray<QPointF, 32> positions(text.size());
    qreal x = 0;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const size_t i = text[k].unicode() - First;
        glyphs[k] = m_glyphs[i];
        positions[k] = QPointF(x, 0);
        x += m_advances[i];
    }
    QGlyphRun run;
    run.setRawFont(m_raw);
    run.setRawData(glyphs.constData(), positions.constData(), int(text.size()));
    p.drawGlyphRun(origin, run);
}

bool TGlyphText::place(const QRectF &rect, int alignment, const QString &text, QPoint &origin) const
{
    if (!Covers(text))
        return false;
    const qreal width = Width(text);
    if (width > rect.width())
        return false;
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.right() - width;
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - width) / 2;
    const qreal baseline = rect.top() + (rect.height() - (m_ascent + m_descent)) / 2 + m_ascent;
    origin = QPoint(qRound(x), qRound(baseline));
    return true;
}

bool TGlyphText::Draw(QPainter &p, const QRectF &rect, int alignment, const QString &text) const
{
    QPoint origin;
    if (!place(rect, alignment, text, origin))
        return false;
    DrawAt(p, origin, text);
    return true;
}

bool TGlyphText::Draw(QPainter &p, const QRectF &rect, int alignment, const QString &text,
                      QRgb background)
{
    QPoint origin;
    if (!place(rect, alignment, text, origin))
        return false;
    if (!DrawTiles(p, origin, text, background, rect.toAlignedRect()))
        DrawAt(p, origin, text);
    return true;
}

bool TGlyphText::DrawTiles(QPainter &p, const QPoint &origin, const QString &text, QRgb background,
                           const QRect &bounds)
{
    if (!Covers(text) || !copiesAsQtDraws(p, background))
        return false;
    TGlyphTiles::Colours &colours = m_tiles.In(p.pen().color().rgba(), background);
    struct Placed
    {
        const QImage *image;
        QPoint at;
    };
    QVarLengthArray<Placed, 32> placed;
    qreal x = 0;
    int right = std::numeric_limits<int>::min();
    for (const QChar c : text) {
        const size_t i = c.unicode() - First;
        // Where Qt puts the glyph: its position in 1/64 pixel, the pixel below it.
        const int fixed = qRound((origin.x() + x) * 64);
        x += m_advances[i];
        const TGlyphTiles::Tile &tile = m_tiles.At(colours, qsizetype(i), fixed & 63);
        if (tile.image.isNull())
            continue;
        const QRect at(QPoint(fixed >> 6, origin.y()) + tile.offset, tile.image.size());
        if (at.left() < right || !bounds.contains(at))
            return false;
        right = at.right() + 1;
        placed.append({&tile.image, at.topLeft()});
    }
    for (const Placed &g : placed)
        p.drawImage(g.at, *g.image);
    return true;
}
