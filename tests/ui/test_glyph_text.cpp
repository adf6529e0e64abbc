// Figures copied from pictures of their glyphs must be the pixels Qt draws for the
// same glyphs, and where a copy cannot be, Qt draws them.
#include "widgets/GlyphText.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QImage cell(QRgb background)
{
    QImage image(120, 28, QImage::Format_RGB32);
    image.fill(background);
    return image;
}

QFont font(int points, bool bold)
{
    QFont f;
    f.setPointSize(points);
    f.setBold(bold);
    return f;
}

} // namespace

TEST(GlyphText, CopiedFiguresAreThePixelsQtDraws)
{
    const struct
    {
        int points;
        bool bold;
        QRgb pen, background;
    } looks[] = {
        {11, false, 0xFF000000, 0xFFFFFFFF},
        {11, false, 0xFFE0322D, 0xFF1E1E1E}, // falling on the dark price cell
        {11, true, 0xFFFFFFFF, 0xFF2EA043},  // inverted
        {9, false, 0xFF202020, 0xFFF0F0F0},
    };
    const QString texts[] = {u"1.20511"_s, u"2,634.17"_s, u"-0.000042"_s, u"108.25%"_s,
                             u"12:00 0.1"_s};
    // The first two looks share a font: its pictures are kept per pair of colours.
    TGlyphText glyphs;
    for (const auto &look : looks) {
        glyphs.SetFont(font(look.points, look.bold));
        for (const QString &text : texts) {
            // The glyphs' advances put them on many fractions of a pixel.
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(look.points) + " pt");
            QImage byQt = cell(look.background), copied = cell(look.background);
            {
                QPainter p(&byQt);
                p.setPen(QColor::fromRgba(look.pen));
                glyphs.DrawAt(p, QPoint(4, 19), text);
            }
            {
                QPainter p(&copied);
                p.setPen(QColor::fromRgba(look.pen));
                p.translate(-3, 0); // a cell's painter is moved by whole pixels
                ASSERT_TRUE(glyphs.DrawTiles(p, QPoint(7, 19), text, look.background,
                                             QRect(0, 0, 123, 28)));
            }
            EXPECT_FALSE(byQt == cell(look.background));
            EXPECT_TRUE(copied == byQt);
        }
    }
}

TEST(GlyphText, QtDrawsWhereACopyWouldDiffer)
{
    TGlyphText glyphs;
    glyphs.SetFont(font(11, false));
    const QString text = u"1.20511"_s;
    const QRgb white = 0xFFFFFFFF;
    const struct
    {
        const char *why;
        std::function<void(QPainter &)> setUp;
        QRect bounds;
        QRgb background;
    } cases[] = {
        {"scaled", [](QPainter &p) { p.scale(1.5, 1.5); }, QRect(0, 0, 120, 28), white},
        {"half a pixel off", [](QPainter &p) { p.translate(0.5, 0); }, QRect(0, 0, 120, 28), white},
        {"translucent", [](QPainter &p) { p.setOpacity(0.5); }, QRect(0, 0, 120, 28), white},
        {"background not opaque", [](QPainter &) {}, QRect(0, 0, 120, 28), 0x80FFFFFF},
        {"outside its bounds", [](QPainter &) {}, QRect(0, 10, 120, 18), white},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        QImage image = cell(white);
        QPainter p(&image);
        p.setPen(Qt::black);
        c.setUp(p);
        EXPECT_FALSE(glyphs.DrawTiles(p, QPoint(4, 19), text, c.background, c.bounds));
        p.end();
        EXPECT_TRUE(image == cell(white)); // nothing drawn
    }
    // Draw on a background falls back to Qt's own drawing there.
    QImage scaled = cell(white);
    {
        QPainter p(&scaled);
        p.setPen(Qt::black);
        p.scale(1.5, 1.5);
        ASSERT_TRUE(
            glyphs.Draw(p, QRectF(4, 0, 70, 18), Qt::AlignLeft | Qt::AlignVCenter, text, white));
    }
    QImage expected = cell(white);
    {
        QPainter p(&expected);
        p.setPen(Qt::black);
        p.scale(1.5, 1.5);
        glyphs.Draw(p, QRectF(4, 0, 70, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    EXPECT_FALSE(scaled == cell(white));
    EXPECT_TRUE(scaled == expected);
}
