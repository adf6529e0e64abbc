#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

// The pane painter's texts laid out once and kept between paints: from one quote
// to the next the scale, title and time labels mostly read the same, and a laid
// out text is drawn and measured without shaping it again.
class PaneTextCache final
{
public:
    struct Entry
    {
        QStaticText text;
        int width = 0; // as QFontMetrics::horizontalAdvance gives it
        // Where to draw it from the top, so that its baseline lies at the font's
        // ascent as a text drawn at its baseline does: a fallback font (CJK glyphs)
        // makes the laid-out line's ascent larger than the font's.
        qreal top = 0;
    };
    // text laid out in font; a cache holds one font's texts, another font starts it afresh.
    const Entry &Get(const QString &text, const QFont &font);

private:
    static constexpr qsizetype Limit = 2048; // texts kept before it starts afresh
    QFont m_font;
    QHash<QString, Entry> m_texts;
};
