// The frame around a pane's output: title row, scales, last close, high and low
// labels, date axis and cursor.
#include "charts/PaneContext.h"
#include "formula/gongsi.h"

#include <QFontMetrics>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using PaintRoutines::FrameRect;

namespace {

QRect textBox(int x, int y, int w, int h)
{
    return QRect(x, y, qMax(1, w), qMax(1, h));
}

// A value on each shown scale in a box whose top follows y within [top, bottom].
void scaleBoxes(PaneContext &c, int y, int top, int bottom, const QString &text, const QColor &fill,
                bool transient)
{
    const PaneLayout &l = c.layout;
    const int at = qBound(top, y, qMax(top, bottom));
    // The box grows with the text: a price never loses its last digit.
    const int w = c.textWidth(text, transient);
    if (l.f > 0) {
        c.p.setPen(Qt::white);
        c.p.setBrush(fill);
        FrameRect(c.p, 1, at - 7, l.f - 1, at + l.th - 4);
        c.p.setPen(Qt::black);
        c.textRightAt(l.f - 3, at - 4, text, transient);
    }
    if (l.g > 0) {
        c.p.setPen(Qt::white);
        c.p.setBrush(Qt::white);
        FrameRect(c.p, l.right(), at - 4, qMin(l.W, qMax(l.right() + l.g - 12, l.right() + w + 9)),
                  at + l.th - 6);
        c.p.setPen(Qt::black);
        c.textAt(l.right() + 6, at - 4, text, transient);
    }
    c.p.setBrush(Qt::NoBrush);
}

QString scaleText(const PaneContext &c, double value)
{
    return c.labels.scaleLabel(value);
}

// The height the last close's boxes follow on a price pane (their top within the
// bounds scaleBoxes keeps), or -1 when no last close is drawn.
int lastCloseAt(const PaneContext &c, double &value)
{
    const PaneLayout &l = c.layout;
    const Tbian *close = c.series(u"close"_s);
    if (!c.flags.pricePane || !close || l.L <= l.F)
        return -1;
    value = PaneContext::at(close, l.L - 1);
    if (value == ValueRange::Missing || value > c.range.high() || value < c.range.low())
        return -1;
    return qBound(l.T + 7, c.y(value), qMax(l.T + 7, l.H - l.th + 4));
}

void drawExtremeLabel(PaneContext &c, const Extreme &e, const QFont &font)
{
    const PaneLayout &l = c.layout;
    const QString text = c.labels.format(e.value).trimmed();
    const QFontMetrics fm(font, &c.image);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    const int centre = l.centre(e.bar), point = c.y(e.value);
    int x = qBound(l.f + 2, centre - w / 2, qMax(l.f + 2, l.right() - w - 2));
    int top = e.isHigh ? point - 2 - h : point + 2;
    const bool pushed = e.isHigh ? top < l.T : top + h > l.bottom();
    if (pushed) {
        top = e.isHigh ? l.T : l.bottom() - h;
        x = centre + qMax(2, l.bodyWidth() / 2 + 2);
        c.p.setPen(Qt::yellow);
        c.p.drawLine(centre, point, x, top + h / 2);
    }
    c.p.fillRect(textBox(x, top, w, h), Qt::white);
    c.p.setPen(e.isHigh ? QColor(255, 128, 0) : QColor(0, 128, 0));
    c.textAt(x, top, text);
}

} // namespace

QString TitleText(const PaneContext &c)
{
    const TGS &e = c.engine;
    QString text = e.SymbolName().isEmpty() ? e.SymbolCode() : e.SymbolName();
    if (!e.PeriodCaption().isEmpty()) {
        const quint8 mode = e.AdjustMode();
        text += u'(' + e.PeriodCaption() +
                (mode == 1   ? u".后复权"_s
                 : mode == 2 ? u".前复权"_s
                             : QString()) +
                u')';
    }
    // An indicator pane has no symbol: its title begins with the name.
    if (!e.IndicatorName().isEmpty())
        text += (text.isEmpty() ? QString() : u" "_s) + e.IndicatorName().toUpper() + u' ';
    return text;
}

void DrawTitle(PaneContext &c)
{
    if (!c.flags.title)
        return;
    const PaneLayout &l = c.layout;
    const QString text = TitleText(c);
    const int w = c.textWidth(text);
    if (c.flags.focused)
        c.p.fillRect(textBox(l.f + 2, 2, w, l.th - 2), QColor(64, 0, 128));
    c.p.setPen(PaintRoutines::Inverse(c.flags.background));
    c.textAt(l.f + 2, 2, text);
    c.note("title", text);
    c.titleWidth = w;
    if (!c.flags.error.isEmpty()) {
        // The whole error on one line: the title row is the only place it shows.
        QString error = c.flags.error;
        error.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
        c.p.setPen(QColor(255, 80, 80));
        c.textAt(l.f + c.titleWidth + 4, 2, error);
        c.note("title", error);
        c.titleWidth += c.p.fontMetrics().horizontalAdvance(error) + 6;
    }
}

void DrawScaleArea(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    if (l.f == 0 && l.g == 0)
        return;
    c.p.setPen(c.flags.axis);
    c.p.setBrush(PaintRoutines::Lighter(c.flags.background, 60));
    if (l.f > 0)
        FrameRect(c.p, 0, 0, l.f + 1, l.H);
    else
        FrameRect(c.p, l.right(), 0, l.right() + l.g, l.H);
    c.p.setBrush(Qt::NoBrush);
    if (!c.flags.selected)
        return;
    // The selected pane: a thin frame inside its scale area.
    c.p.setPen(PaintRoutines::Inverse(c.flags.background));
    const int x = l.f > 0 ? 1 : l.right() + 1, w = (l.f > 0 ? l.f : l.g) - 3;
    c.p.drawRect(x, 1, qMax(1, w), qMax(1, l.H - 3));
}

void DrawScales(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    const int right = l.right();
    c.p.setPen(c.flags.axis);
    c.p.drawLine(0, 0, right, 0);
    c.p.drawLine(l.f, 0, l.f, l.H);
    c.p.drawLine(right - 1, 0, right - 1, l.H);
    double last = 0;
    const int box = lastCloseAt(c, last);
    for (const Division &d : Divisions(l, c.range)) {
        c.p.setPen(c.flags.axis);
        c.p.drawLine(right, d.y, right + 8, d.y);
        const int top = qMax(0, d.y - 6);
        // A label the last close's box would cover is left out rather than cut.
        if (box >= 0 && top < box + l.th - 4 && box - 7 < top + l.th - 2)
            continue;
        c.p.setPen(Qt::white);
        const QString text = scaleText(c, d.value);
        c.note("scale", text);
        if (l.f > 0)
            c.textRightAt(l.f - 2, top, text);
        if (l.g > 0)
            c.textAt(right + 6, top, text);
    }
    const QString multiplier = c.labels.multiplierText();
    if (multiplier.isEmpty())
        return;
    c.p.setPen(Qt::red);
    if (l.f > 0) {
        FrameRect(c.p, 1, l.H - l.th - 2, l.f, l.H - 1);
        c.p.drawText(textBox(1, l.H - l.th, l.f - 1, l.th), Qt::AlignHCenter | Qt::AlignTop,
                     multiplier);
    } else {
        FrameRect(c.p, right + 1, l.H - l.th - 2, right + l.g, l.H - 1);
        c.p.drawText(textBox(right + 1, l.H - l.th, l.g - 1, l.th), Qt::AlignHCenter | Qt::AlignTop,
                     multiplier);
    }
}

void DrawHourMarks(PaneContext &c)
{
    constexpr int TickPeriod = 10;
    const PaneLayout &l = c.layout;
    const Tbian *times = c.engine.FindSeries(u"time"_s);
    if (!c.candles || !times || c.flags.periodIndex != TickPeriod)
        return;
    for (int i : HourMarks(l, times->data(), times->count())) {
        const int x = l.x(i);
        c.p.setPen(QPen(Qt::red, 1, Qt::DotLine));
        c.p.drawLine(x, l.T, x, l.bottom());
        if (!c.flags.dateAxis)
            continue;
        const int t = int((*times)[i]);
        const QString label = QString::asprintf("%.02d:%.02d", t / 100, t % 100);
        c.p.setPen(c.flags.axis);
        c.textAt(qMax(l.f, x - c.p.fontMetrics().horizontalAdvance(label)), l.bottom() + 2, label);
    }
}

void DrawLastClose(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    double v = 0;
    if (lastCloseAt(c, v) < 0)
        return;
    const int y = c.y(v);
    c.p.setPen(Qt::blue);
    c.p.drawLine(l.f, y, l.right(), y);
    const QString text = scaleText(c, v);
    c.note("last", text);
    scaleBoxes(c, y, l.T + 7, l.H - l.th + 4, text, Qt::white, false);
}

void DrawExtremes(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    const Tbian *high = c.series(u"high"_s), *low = c.series(u"low"_s);
    if (!high || !low)
        high = low = c.series(u"close"_s);
    if (!high || high->count() < l.L || low->count() < l.L)
        return;
    QFont font = c.font;
    font.setPointSize(12);
    c.p.setFont(font);
    for (const Extreme &e : LocalExtremes(l, high->data(), low->data()))
        drawExtremeLabel(c, e, font);
    c.p.setFont(c.font);
}

void DrawDateAxis(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    const Tbian *dates = c.engine.FindSeries(u"date"_s), *times = c.engine.FindSeries(u"time"_s);
    if (!c.flags.dateAxis || !dates)
        return;
    c.p.setPen(c.flags.axis);
    const int top = l.H - l.Bm;
    const int count = times ? qMin(dates->count(), times->count()) : dates->count();
    for (const TimeAxis::Label &m : TimeAxis::Labels(
             l, dates->data(), times ? times->data() : nullptr, count, c.flags.periodMinutes,
             c.flags.timeFormats, [&c](const QString &text) { return c.textWidth(text); })) {
        const int x = l.x(m.bar);
        c.p.drawLine(x, top, x, l.H);
        c.textAt(x + 2, top + 1, m.text);
        c.note("time", m.text);
    }
}

void DrawAccountLines(PaneContext &c)
{
    if (!c.flags.accountLines)
        return;
    const PaneLayout &l = c.layout;
    // Hundreds of positions of one symbol fall on a few pixel rows: each row is
    // drawn once per colour and style, and a label only where it overlaps none
    // drawn above it, so the pane stays readable and a repaint cheap.
    struct Shown
    {
        int y;
        const AccountLine *line;
    };
    QVarLengthArray<Shown, 64> shown;
    for (const AccountLine &a : *c.flags.accountLines)
        if (a.price <= c.range.high() && a.price >= c.range.low())
            shown.append({c.y(a.price), &a});
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown &a, const Shown &b) { return a.y < b.y; });
    const int textHeight = c.p.fontMetrics().height();
    int labelsEnd = std::numeric_limits<int>::min();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const AccountLine &a = *shown[i].line;
        const int y = shown[i].y;
        const QColor colour = a.kind == AccountLine::Stop    ? QColor(255, 70, 70)
                              : a.kind == AccountLine::Limit ? QColor(60, 220, 60)
                              : a.kind == AccountLine::Pending
                                  ? QColor(255, 200, 0)
                                  : (a.buy ? QColor(60, 160, 255) : QColor(255, 140, 0));
        const Qt::PenStyle style = a.kind == AccountLine::Position ? Qt::SolidLine : Qt::DashLine;
        const auto sameRow = [&](qsizetype j) {
            const AccountLine &b = *shown[j].line;
            return shown[j].y == y && b.kind == a.kind && b.buy == a.buy;
        };
        bool drawn = false;
        for (qsizetype j = i - 1; j >= 0 && shown[j].y == y && !drawn; --j)
            drawn = sameRow(j);
        if (!drawn && style == Qt::SolidLine) {
            // The same pixels as a one-pixel pen's line, a twentieth of its cost.
            c.p.fillRect(QRect(l.f, y, l.right() - l.f, 1), colour);
        } else if (!drawn) {
            c.p.setPen(QPen(colour, 1, style));
            c.p.drawLine(l.f, y, l.right() - 1, y);
        }
        const int top = y - textHeight;
        if (top >= labelsEnd) {
            c.p.setPen(colour);
            c.textAt(l.f + 4, top, a.text);
            c.note("account", a.text);
            labelsEnd = y;
        }
    }
}

CursorBar DrawCursor(PaneContext &c, int cursorY, int cursorX, double &cursorValue)
{
    const PaneLayout &l = c.layout;
    const CursorBar bar = CursorBarAt(l, cursorY, cursorX);
    if (!c.flags.showCursor && cursorY != -2)
        return bar;
    const QColor colour = PaintRoutines::Inverse(c.flags.background);
    int y = cursorY;
    if (cursorY == -2) {
        const double close = PaneContext::at(c.series(u"close"_s), bar.bar);
        y = c.flags.pricePane && c.range.valid() && close != ValueRange::Missing ? c.y(close) : -1;
    }
    if (y > l.T && y < l.bottom() && c.range.valid()) {
        c.p.setPen(colour);
        c.p.drawLine(l.f, y, l.right(), y);
        cursorValue = c.range.valueAt(l, y);
        const QString text = scaleText(c, cursorValue);
        c.note("cursor", text);
        scaleBoxes(c, y, 7, l.H - l.th + 3, text, Qt::white, true);
    }
    if (bar.pixel < l.f)
        return bar;
    c.p.setPen(colour);
    c.p.drawLine(bar.pixel, l.T, bar.pixel, l.H);
    const Tbian *dates = c.engine.FindSeries(u"date"_s);
    if (!dates || bar.bar < l.F || bar.bar >= l.L || l.Bm < l.th)
        return bar;
    const Tbian *times = c.engine.FindSeries(u"time"_s);
    const QString text =
        TimeAxis::DateTimeText(c.flags.timeFormats, int(PaneContext::at(dates, bar.bar)),
                               times ? qMax(0, int(PaneContext::at(times, bar.bar))) : 0);
    c.note("cursor", text);
    const int w = c.p.fontMetrics().horizontalAdvance(text) + 6;
    const int x = ClampSpan(bar.pixel - w / 2, w, l.f, l.right());
    const QRect box(x, l.bottom() + 1, w, l.th - 1);
    c.p.fillRect(box, Qt::white);
    c.p.setPen(Qt::black);
    c.p.drawText(box, Qt::AlignCenter, text);
    return bar;
}
