#include "widgets/GlyphTiles.h"

#include <QGlyphRun>
#include <QPainter>
#include <cmath>

namespace {

// Enough for the rising, falling, plain and inverted figures of both palettes.
constexpr size_t MaxColours = 16;

} // namespace

void TGlyphTiles::SetFont(const QRawFont &font, const QList<quint32> &glyphs)
{
    m_font = font;
    m_glyphs = glyphs;
    m_colours.clear();
}

TGlyphTiles::Colours &TGlyphTiles::In(QRgb pen, QRgb background)
{
    for (const auto &c : m_colours)
        if (c->pen == pen && c->background == background)
            return *c;
    if (m_colours.size() >= MaxColours)
        m_colours.clear();
    auto colours = std::make_unique<Colours>(Colours{pen, background, {}});
    colours->glyphs.resize(size_t(m_glyphs.size()));
    return *m_colours.emplace_back(std::move(colours));
}

const TGlyphTiles::Tile &TGlyphTiles::At(Colours &colours, qsizetype place, int fraction) const
{
    auto &fractions = colours.glyphs[size_t(place)];
    if (!fractions)
        fractions = std::make_unique<std::array<Tile, Fractions>>();
    Tile &tile = (*fractions)[size_t(fraction)];
    if (!tile.made)
        tile = make(colours, m_glyphs[place], fraction);
    return tile;
}

// Qt draws the glyph alone on the background, at the same fraction of a pixel as
// in the real text; the picture is cut to the pixels its ink changed.
TGlyphTiles::Tile TGlyphTiles::make(const Colours &colours, quint32 glyph, int fraction) const
{
    const QRectF box = m_font.boundingRect(glyph);
    const int pad = 2;
    const int left = int(std::floor(box.left())) - pad, top = int(std::floor(box.top())) - pad;
    const QSize size(int(std::ceil(box.right())) + pad + 1 - left,
                     int(std::ceil(box.bottom())) + pad - top);
    if (size.width() <= 0 || size.height() <= 0)
        return {{}, {}, true};
    const QRgb background = colours.background | 0xFF000000u;
    QImage scratch(size, QImage::Format_RGB32);
    scratch.fill(background);
    {
        QPainter p(&scratch);
        p.setPen(QColor::fromRgba(colours.pen));
        QGlyphRun run;
        run.setRawFont(m_font);
        const QPointF position(fraction / double(Fractions), 0);
        run.setRawData(&glyph, &position, 1);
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
        return {{}, {}, true};
    return {scratch.copy(ink), ink.topLeft() + QPoint(left, top), true};
}
