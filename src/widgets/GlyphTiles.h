#pragma once

#include <QImage>
#include <QPoint>
#include <QRawFont>
#include <unordered_map>

// Glyphs kept as pictures already blended over a solid background. Qt blends a
// glyph's coverage into the target pixel by pixel on every draw, most of what a
// rewritten figure costs; copying the picture onto a cell filled with the same
// background gives the same pixels. One picture per glyph, sub-pixel position
// (Qt's own 1/64 steps) and pair of colours, made on first use.
class TGlyphTiles final
{
public:
    struct Tile
    {
        QImage image; // null: the glyph has no ink
        QPoint offset; // of the image's top left from the glyph's pixel and baseline
    };

    // Forgets every picture: they were made from another font.
    void SetFont(const QRawFont &font);
    // The picture of glyph with its origin fraction/64 of a pixel right of a pixel's
    // edge, in pen over background (opaque). References stay valid until Trim.
    const Tile &At(quint32 glyph, int fraction, QRgb pen, QRgb background);
    // Drops every picture once more than a bound were made (colours come and go).
    void Trim();

private:
    struct Key
    {
        quint32 glyph;
        int fraction;
        QRgb pen, background;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash
    {
        size_t operator()(const Key &k) const noexcept;
    };
    Tile make(const Key &key) const;

    QRawFont m_font;
    std::unordered_map<Key, Tile, KeyHash> m_tiles;
};
