#include "screens/AccountLine.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

const QString Slot = u"%s"_s;

} // namespace

TAccountLine::TAccountLine(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void TAccountLine::SetFormat(const QString &format)
{
    // The one rich-text parse: the format's bold runs and entities become spans.
    QTextDocument document;
    document.setHtml(format);
    m_spans.clear();
    int slot = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            m_spans.append({u" "_s});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const bool bold = fragment.charFormat().fontWeight() >= QFont::DemiBold;
            const QStringList pieces = fragment.text().split(Slot);
            for (qsizetype i = 0; i < pieces.size(); ++i) {
                if (i > 0)
                    m_spans.append({QString(), slot++, bold});
                if (!pieces[i].isEmpty())
                    m_spans.append({pieces[i], -1, bold});
            }
        }
    }
    measure();
    m_text = plainText();
    setAccessibleName(m_text);
    updateGeometry();
    update();
}

void TAccountLine::SetValues(const QStringList &values, AccountAlert alert)
{
    if (values == m_values && alert == m_alert)
        return;
    m_values = values;
    m_alert = alert;
    m_text = plainText();
    setAccessibleName(m_text);
    update();
}

QColor TAccountLine::TextColour() const
{
    switch (m_alert) {
    case AccountAlert::Red:
        return QColor(0xFF, 0x00, 0x00);
    case AccountAlert::Amber:
        return QColor(0xE0, 0x80, 0x00);
    default:
        return palette().color(foregroundRole());
    }
}

void TAccountLine::fillAdvances(const QFont &font, Advances &advances)
{
    advances.font = font;
    const QFontMetricsF metrics(font);
    advances.ascent = metrics.ascent();
    for (int c = 0; c < int(advances.ascii.size()); ++c)
        advances.ascii[size_t(c)] = metrics.horizontalAdvance(QChar(c));
}

// The fixed texts' layouts and widths, and the advances values are measured with.
void TAccountLine::measure()
{
    QFont bold = font();
    bold.setBold(true);
    fillAdvances(font(), m_regular);
    fillAdvances(bold, m_bold);
    const QFontMetricsF regular(font()), boldMetrics(bold);
    for (Span &span : m_spans) {
        if (span.value >= 0)
            continue;
        span.width = (span.bold ? boldMetrics : regular).horizontalAdvance(span.text);
        span.laidOut = QStaticText(span.text);
        span.laidOut.setTextFormat(Qt::PlainText);
        span.laidOut.prepare(QTransform(), span.bold ? bold : font());
    }
}

qreal TAccountLine::valueWidth(const Span &span) const
{
    const QString value = m_values.value(span.value);
    const Advances &a = span.bold ? m_bold : m_regular;
    qreal width = 0;
    for (const QChar ch : value)
        width += ch.unicode() < a.ascii.size() ? a.ascii[ch.unicode()]
                                               : QFontMetricsF(a.font).horizontalAdvance(ch);
    return width;
}

qreal TAccountLine::lineWidth() const
{
    qreal width = 0;
    for (const Span &span : m_spans)
        width += span.value >= 0 ? valueWidth(span) : span.width;
    return width;
}

QString TAccountLine::plainText() const
{
    QString text;
    for (const Span &span : m_spans)
        text += span.value >= 0 ? m_values.value(span.value) : span.text;
    text.replace(QChar::Nbsp, u' ');
    return text;
}

QSize TAccountLine::sizeHint() const
{
    return QSize(qCeil(lineWidth()), qCeil(QFontMetricsF(m_bold.font).height()));
}

QSize TAccountLine::minimumSizeHint() const
{
    // The line may be cut at the right rather than widen the window on a quote.
    return QSize(0, sizeHint().height());
}

void TAccountLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(TextColour());
    const qreal baseline = (height() - QFontMetricsF(m_bold.font).height()) / 2 + m_bold.ascent;
    qreal x = 0;
    for (const Span &span : m_spans) {
        if (x >= width())
            break;
        const Advances &a = span.bold ? m_bold : m_regular;
        p.setFont(a.font);
        if (span.value < 0) {
            p.drawStaticText(QPointF(x, baseline - a.ascent), span.laidOut);
            x += span.width;
        } else {
            p.drawText(QPointF(x, baseline), m_values.value(span.value));
            x += valueWidth(span);
        }
    }
}

void TAccountLine::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measure();
        updateGeometry();
        update();
    }
}
