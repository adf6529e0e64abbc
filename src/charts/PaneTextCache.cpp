#include "charts/PaneTextCache.h"

#include <QFontMetrics>
#include <QTextLayout>
#include <QTransform>

const PaneTextCache::Entry &PaneTextCache::Get(const QString &text, const QFont &font)
{
    if (font != m_font) {
        m_texts.clear();
        m_font = font;
    }
    if (auto found = m_texts.constFind(text); found != m_texts.cend())
        return *found;
    if (m_texts.size() >= Limit)
        m_texts.clear(); // a long scroll through many labels: keep only the current ones
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    const qreal lineAscent = line.ascent();
    layout.endLayout();
    const qreal fontAscent = QFontMetricsF(font).ascent();
    Entry entry{QStaticText(text), metrics.horizontalAdvance(text),
                qMin(0.0, fontAscent - lineAscent)};
    entry.text.setTextFormat(Qt::PlainText);
    entry.text.prepare(QTransform(), font);
    return *m_texts.insert(text, entry);
}
