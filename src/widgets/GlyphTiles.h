#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <array>
#include <memory>
#include <vector>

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
        QImage image;  // null: the glyph has no ink
        QPoint offset; // of the image's top left from the glyph's pixel and baseline
        bool made = false;
    };
    static constexpr int Fractions = 64;
    // The pictures of one pair of colours.
    struct Colours
    {
        QRgb pen, background;
        std::vector<std::unique_ptr<std::array<Tile, Fractions>>> glyphs; // by glyph's place
    };

    // Forgets every picture: glyphs are the font's glyphs drawn from here on, each
    // known by its place in the list.
    void SetFont(const QRawFont &font, const QList<quint32> &glyphs);
    // The pictures in pen over background (opaque). A reference lasts until the next
    // call: colours beyond a few pairs make room by dropping the others.
    Colours &In(QRgb pen, QRgb background);
    // The picture of the glyph at place with its origin fraction/64 of a pixel right
    // of a pixel's edge.
    const Tile &At(Colours &colours, qsizetype place, int fraction) const;

private:
    Tile make(const Colours &colours, quint32 glyph, int fraction) const;

    QRawFont m_font;
    QList<quint32> m_glyphs;
    std::vector<std::unique_ptr<Colours>> m_colours;
};
