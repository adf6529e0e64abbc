#include "widgets/GlyphTiles.h"

#include <QGlyphRun>
#include <QHashFunctions>
#include <QPainter>
#include <cmath>

namespace {

// Enough for a few palettes of rising, falling and plain figures on their cells.
constexpr size_t MaxTiles = 4096;

} // namespace

size_t TGlyphTiles::KeyHash::operator()(const Key &k) const noexcept
{
    return qHashMulti(0, k.glyph, k.fraction, k.pen, k.background);
}

void TGlyphTiles::SetFont(const QRawFont &font)
{
    m_font = font;
    m_tiles.clear();
}

void TGlyphTiles::Trim()
{
    if (m_tiles.size() > MaxTiles)
        m_tiles.clear();
}

const TGlyphTiles::Tile &TGlyphTiles::At(quint32 glyph, int fraction, QRgb pen, QRgb background)
{
    const Key key{glyph, fraction, pen, background};
    auto it = m_tiles.find(key);
    if (it == m_tiles.end())
        it = m_tiles.emplace(key, make(key)).first;
    return it->second;
}

// Qt draws the glyph alone on the background, at the same fraction of a pixel as
// in the real text; the picture is cut to the pixels its ink changed.
TGlyphTiles::Tile TGlyphTiles::make(const Key &key) const
{
    const QRectF box = m_font.boundingRect(key.glyph);
    const int pad = 2;
    const int left = int(std::floor(box.left())) - pad, top = int(std::floor(box.top())) - pad;
    const QSize size(int(std::ceil(box.right())) + pad + 1 - left,
                     int(std::ceil(box.bottom())) + pad - top);
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    const QRgb background = key.background | 0xFF000000u;
    QImage scratch(size, QImage::Format_RGB32);
    scratch.fill(background);
    {
        QPainter p(&scratch);
        p.setPen(QColor::fromRgba(key.pen));
        QGlyphRun run;
        run.setRawFont(m_font);
        const QPointF position(key.fraction / 64.0, 0);
        run.setRawData(&key.glyph, &position, 1);
        p.drawGlyphRun(QPointF(-left, -top), run);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(scratch.constScanLine(y));
        for (int x = 0; x < scratch.width(); ++x)
            if (line[x] != background)
                ink |= QRect(x, y, 1, 1);
    }
    if (ink.isEmpty())
        return {};
    return {scratch.copy(ink), ink.topLeft() + QPoint(left, top)};
}
