// The drawing items of a pane: what each kind draws, and the title values.
#include "charts/PaneContext.h"
#include "charts/PaneIcons.h"
#include "formula/gongsi.h"

#include <QFontMetrics>
#include <QPolygon>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using PaintRoutines::FromBgr;

namespace {

const QColor Red = FromBgr(0x0000FF);
const QColor Green = FromBgr(0x00FF00);
const QColor Aqua = FromBgr(0xFFFF00);

bool missing(double v)
{
    return v == ValueRange::Missing;
}

Qt::PenStyle penStyle(PenKind kind)
{
    switch (kind) {
    case PenKind::Dash:
        return Qt::DashLine;
    case PenKind::Dot:
        return Qt::DotLine;
    case PenKind::DashDot:
        return Qt::DashDotLine;
    case PenKind::DashDotDot:
        return Qt::DashDotDotLine;
    case PenKind::Solid:
        break;
    }
    return Qt::SolidLine;
}

void setPen(PaneContext &c, const QColor &colour, int width = 1, Qt::PenStyle style = Qt::SolidLine)
{
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::FlatCap);
    c.p.setPen(pen);
}

// Lines of two colours, drawn with one call per colour.
// The colour of the last line added is drawn last, so the pen ends as it would
// have after drawing bar by bar (the title value after the item takes it).
struct LineBatch
{
    QVector<QLine> rising, falling;
    bool lastUp = true;

    void add(bool up, const QLine &l)
    {
        (up ? rising : falling).append(l);
        lastUp = up;
    }
    void draw(PaneContext &c, const QColor &up, const QColor &down)
    {
        setPen(c, lastUp ? down : up);
        c.p.drawLines(lastUp ? falling : rising);
        setPen(c, lastUp ? up : down);
        c.p.drawLines(lastUp ? rising : falling);
    }
};

void line(PaneContext &c, int x1, int y1, int x2, int y2)
{
    c.p.drawLine(x1, y1, x2, y2);
}

void segment(PaneContext &c, const QPoint &a, const QPoint &b, const QColor &colour, int width)
{
    if (c.flags.smoothLines && width == 1) {
        PaintRoutines::DrawSmoothLine(c.image, a.x(), a.y(), b.x(), b.y(), colour);
        return;
    }
    c.p.drawLine(a, b);
}

const Tbian *arg(const PaneContext &c, const DrawingItem &item, int index)
{
    return index < item.args.size() ? c.series(item.args.at(index)) : nullptr;
}

QColor argColour(const PaneContext &c, const DrawingItem &item, int index)
{
    return index < item.args.size() ? c.colour(item.args.at(index)) : QColor(Qt::white);
}

void drawLineOutput(PaneContext &c, const DrawingItem &item, const LineStyle &style)
{
    const PaneLayout &l = c.layout;
    const QColor colour = FromBgr(style.colour);
    setPen(c, colour, style.width, penStyle(style.pen));
    const QString &name = item.args.value(0);
    const Tbian *s = c.series(name);
    if (!s) {
        double value = 0;
        if (c.engine.GetConstant(name, value))
            line(c, l.f, c.y(value), l.right(), c.y(value));
        return;
    }
    // Runs of values between missing ones, each drawn in one call.
    QPolygon run;
    auto flush = [&] {
        if (c.flags.smoothLines && style.width == 1) {
            for (qsizetype k = 1; k < run.size(); ++k)
                segment(c, run[k - 1], run[k], colour, 1);
        } else if (run.size() > 1) {
            c.p.drawPolyline(run);
        }
        run.clear();
    };
    for (int i = l.F; i < l.L; ++i) {
        const double v = PaneContext::at(s, i);
        if (missing(v))
            flush();
        else
            run << QPoint(l.centre(i), c.y(v));
    }
    flush();
}

void drawSticks(PaneContext &c, const DrawingItem &item)
{
    const Tbian *a = arg(c, item, 0), *b = arg(c, item, 1);
    if (!a || !b)
        return;
    const QColor up = argColour(c, item, 2), down = argColour(c, item, 3);
    const PaneLayout &l = c.layout;
    LineBatch lines;
    for (int i = l.F; i < l.L; ++i) {
        const double va = PaneContext::at(a, i), vb = PaneContext::at(b, i);
        if (!missing(va) && !missing(vb))
            lines.add(va > vb, QLine(l.centre(i), c.y(va), l.centre(i), c.y(vb)));
    }
    lines.draw(c, up, down);
}

// Candles: wicks and ticks batched per colour, bodies per colour.
struct CandleBatch
{
    LineBatch lines;
    QVector<QRect> upBodies, downBodies;
};

void addCandle(PaneContext &c, CandleBatch &batch, int i, const double v[4])
{
    const PaneLayout &l = c.layout;
    const double high = v[0], low = v[1], open = v[2], close = v[3];
    const bool up = close > open;
    const int x = l.x(i), b = l.bodyWidth(), mid = l.centre(i);
    batch.lines.add(up, QLine(mid, c.y(high), mid, c.y(low)));
    const int yo = c.y(open), yc = c.y(close);
    if (c.flags.candleStyle == 1) {
        batch.lines.add(up, QLine(x, yc, mid, yc));
        batch.lines.add(up, QLine(mid, yo, x + b, yo));
        return;
    }
    const int top = qMin(yo, yc), bottom = qMax(yo, yc);
    if (c.flags.bars3d && b >= 2) {
        if (!up && top == bottom)
            batch.lines.add(false, QLine(x, top, x + b - 1, top));
        else
            PaintRoutines::PaintBar(c.p, QRect(x, top, b, qMax(1, bottom - top)), up ? Red : Aqua,
                                    true);
        return;
    }
    // The window system's rectangle: right and bottom edges outside.
    (up ? batch.upBodies : batch.downBodies)
        .append(QRect(x, top, qMax(1, b - 1), qMax(1, bottom - top) - 1));
}

void drawCandles(PaneContext &c, const DrawingItem &item)
{
    const Tbian *h = arg(c, item, 0), *lo = arg(c, item, 1), *o = arg(c, item, 2),
                *cl = arg(c, item, 3);
    if (!h || !lo || !o || !cl)
        return;
    CandleBatch batch;
    for (int i = c.layout.F; i < c.layout.L; ++i) {
        const double v[] = {PaneContext::at(h, i), PaneContext::at(lo, i), PaneContext::at(o, i),
                            PaneContext::at(cl, i)};
        if (!missing(v[0]) && !missing(v[1]) && !missing(v[2]) && !missing(v[3]))
            addCandle(c, batch, i, v);
    }
    const bool bars = c.flags.candleStyle == 1;
    const QColor up = bars ? FromBgr(0xFF0000) : Red, down = bars ? FromBgr(0x804000) : Green;
    batch.lines.draw(c, up, down);
    setPen(c, up);
    c.p.setBrush(c.flags.background);
    c.p.drawRects(batch.upBodies);
    setPen(c, down);
    c.p.setBrush(down);
    c.p.drawRects(batch.downBodies);
    c.p.setBrush(Qt::NoBrush);
}

// DRAWICON and DRAWTEXT: on every visible bar whose condition is exactly 1.
template <typename Draw> void drawAtMarkedBars(PaneContext &c, const DrawingItem &item, Draw draw)
{
    const Tbian *condition = arg(c, item, 0), *price = arg(c, item, 1);
    if (!condition || !price)
        return;
    for (int i = c.layout.F; i < c.layout.L; ++i) {
        const double v = PaneContext::at(price, i);
        if (PaneContext::at(condition, i) == 1 && !missing(v))
            draw(QPoint(c.layout.x(i), c.y(v)));
    }
}

void drawPartLine(PaneContext &c, const DrawingItem &item)
{
    const Tbian *x = arg(c, item, 0);
    if (!x)
        return;
    const QColor up = argColour(c, item, 1), down = argColour(c, item, 2);
    const PaneLayout &l = c.layout;
    for (int i = l.F + 1; i < l.L; ++i) {
        const double a = PaneContext::at(x, i - 1), b = PaneContext::at(x, i);
        if (missing(a) || missing(b))
            continue;
        const QColor colour = b > a ? up : down;
        setPen(c, colour);
        segment(c, QPoint(l.centre(i - 1), c.y(a)), QPoint(l.centre(i), c.y(b)), colour, 1);
    }
}

void drawPolyLine(PaneContext &c, const DrawingItem &item)
{
    const Tbian *condition = arg(c, item, 0), *price = arg(c, item, 1);
    if (!condition || !price)
        return;
    const PaneLayout &l = c.layout;
    QPolygon points;
    int start = qMin(l.F, condition->count() - 1);
    while (start >= 0 && PaneContext::at(condition, start) == 0)
        --start;
    if (start >= 0 && !missing(PaneContext::at(price, start)))
        points << QPoint(l.centre(start), c.y(PaneContext::at(price, start)));
    for (int i = qMax(l.F, start + 1); i < l.L; ++i) {
        const double v = PaneContext::at(price, i);
        if (PaneContext::at(condition, i) != 0 && !missing(v))
            points << QPoint(l.centre(i), c.y(v));
    }
    setPen(c, Qt::white);
    c.p.drawPolyline(points);
}

void drawColorStick(PaneContext &c, const DrawingItem &item)
{
    const Tbian *x = arg(c, item, 0);
    if (!x)
        return;
    const QColor up = argColour(c, item, 1), down = argColour(c, item, 2);
    const PaneLayout &l = c.layout;
    const int zero = c.y(0);
    setPen(c, Qt::white);
    line(c, l.f, zero, l.right(), zero);
    const int b = l.bodyWidth();
    LineBatch sticks;
    for (int i = l.F; i < l.L; ++i) {
        const double v = PaneContext::at(x, i);
        if (missing(v))
            continue;
        const int y = c.y(v);
        const QColor colour = v > 0 ? up : down;
        if (c.flags.bars3d) {
            if (y == zero) {
                setPen(c, down);
                line(c, l.x(i), y, l.x(i) + b - 1, y);
            } else {
                PaintRoutines::PaintBar(
                    c.p,
                    QRect(QPoint(l.x(i), qMin(y, zero)), QPoint(l.x(i) + b - 1, qMax(y, zero))),
                    colour, true);
            }
        } else {
            sticks.add(v > 0, QLine(l.centre(i), y, l.centre(i), zero));
        }
    }
    sticks.draw(c, up, down);
}

void drawVolSticks(PaneContext &c, const DrawingItem &item)
{
    const Tbian *v = arg(c, item, 0), *o = arg(c, item, 1), *cl = arg(c, item, 2);
    if (!v || !o || !cl)
        return;
    const QColor up = argColour(c, item, 3), down = argColour(c, item, 4);
    const PaneLayout &l = c.layout;
    const int bottom = l.bottom(), b = l.bodyWidth();
    for (int i = l.F; i < l.L; ++i) {
        const double value = PaneContext::at(v, i);
        if (missing(value))
            continue;
        const bool rising = PaneContext::at(cl, i) > PaneContext::at(o, i);
        const QColor colour = rising ? up : down;
        const int y = c.y(value);
        setPen(c, colour);
        if (l.s < 1) {
            line(c, l.x(i), y, l.x(i), bottom);
        } else if (c.flags.bars3d && b >= 2) {
            if (!rising && y == bottom)
                line(c, l.x(i), y, l.x(i) + b - 1, y);
            else
                PaintRoutines::PaintBar(
                    c.p, QRect(QPoint(l.x(i), y), QPoint(l.x(i) + b - 1, bottom)), colour, true);
        } else {
            c.p.setBrush(rising ? c.flags.background : down);
            PaintRoutines::FrameRect(c.p, l.x(i), y, l.x(i) + b, qMax(bottom, y + 1));
            c.p.setBrush(Qt::NoBrush);
        }
    }
}

// A bar between two values, at least one pixel high.
void towerBar(PaneContext &c, int i, double from, double to, const QColor &colour)
{
    const PaneLayout &l = c.layout;
    const int y1 = c.y(from), y2 = c.y(to);
    PaintRoutines::PaintBar(
        c.p, QRect(QPoint(l.x(i), qMin(y1, y2)), QPoint(l.x(i) + l.bodyWidth() - 1, qMax(y1, y2))),
        colour, c.flags.bars3d);
}

void drawTower(PaneContext &c, const DrawingItem &item)
{
    const Tbian *x = arg(c, item, 0);
    if (!x)
        return;
    const PaneLayout &l = c.layout;
    for (int i = qMax(l.F + 1, 1); i < l.L; ++i) {
        const double a = PaneContext::at(x, i), prev = PaneContext::at(x, i - 1);
        towerBar(c, i, prev, a, a >= prev ? Red : Green);
        if (i < l.F + 2 || i < 2)
            continue;
        const double prev2 = PaneContext::at(x, i - 2);
        if (prev >= prev2 && a < prev)
            towerBar(c, i, prev, qMax(a, prev2), Red);
        else if (prev < prev2 && a >= prev)
            towerBar(c, i, prev, qMax(a, prev2), Green);
    }
}

void drawBtx(PaneContext &c, const DrawingItem &item)
{
    const Tbian *x = arg(c, item, 0);
    if (!x)
        return;
    const PaneLayout &l = c.layout;
    for (int i = qMax(l.F, 4); i < l.L; ++i) {
        const double a = PaneContext::at(x, i), b1 = PaneContext::at(x, i - 1),
                     cc = PaneContext::at(x, i - 2), d = PaneContext::at(x, i - 3),
                     e = PaneContext::at(x, i - 4);
        const double hi = qMax(qMax(a, b1), qMax(cc, d)), lo = qMin(qMin(a, b1), qMin(cc, d));
        if ((a == hi && (b1 >= cc || b1 >= d)) || (b1 == hi && (cc == lo || d == lo) && a >= cc) ||
            (cc == hi && d == lo && a >= b1) || (d == hi && a >= b1 && a >= cc))
            towerBar(c, i, b1, a, FromBgr(0x0221F7));
        if (b1 == hi && a == lo)
            towerBar(c, i, cc, a, FromBgr(0x009900));
        if (a == hi && b1 == lo)
            towerBar(c, i, cc, a, FromBgr(0xEE00EE));
        if ((a == lo && (b1 < cc || b1 < d)) || (b1 == lo && (cc == lo || d == lo) && a < cc) ||
            (cc == lo && d == lo && a < b1) || (d == lo && a < b1 && a < cc))
            towerBar(c, i, b1, a, FromBgr(0x03F163));
        if ((b1 == lo && a >= cc) ||
            (((cc == lo && b1 <= d) || (d == lo && b1 <= cc)) && cc < e && a >= b1))
            towerBar(c, i, b1, cc, FromBgr(0xFCFCFC));
        if ((b1 == hi && a < cc) ||
            (((cc == hi && b1 > d) || (d == hi && b1 > cc)) && cc >= e && a < b1))
            towerBar(c, i, b1, cc, FromBgr(0x00FFFF));
    }
}

void titleValue(PaneContext &c, const QString &name, const QColor &colour, bool transient)
{
    const Tbian *s = c.series(name);
    if (!s || c.layout.L <= c.layout.F)
        return;
    const int bar = c.cursorBar >= 0 ? c.cursorBar : c.layout.L - 1;
    const QString text = name.toUpper() + u':' + c.labels.titleValue(PaneContext::at(s, bar));
    c.p.setPen(colour);
    c.textAt(c.layout.f + c.titleWidth + 2, 2, text, transient);
    c.note("title", text);
    c.titleWidth += c.textWidth(text, transient) + 3;
}

// A value the compiler made for an expression ("L_12_13", "@_3_4"): no name of
// the trader's, so it has no place in the title.
bool isTemporary(const QString &name)
{
    static const QRegularExpression form(u"^[L@]_\\d+_\\d+$"_s);
    return form.match(name).hasMatch();
}

void drawTitleValue(PaneContext &c, const DrawingItem &item)
{
    if (!c.flags.title || item.kind == u"drawkline"_s || item.args.isEmpty() ||
        isTemporary(item.args.first()))
        return;
    // A series drawn twice (MACD's line and its sticks) is written once.
    const QString name = item.args.first().toLower();
    if (c.titledSeries.contains(name))
        return;
    c.titledSeries.append(name);
    // The colour the item was drawn in.
    const QColor colour = c.p.pen().color();
    if (c.flags.deferCursor)
        c.deferredTitles.append({item.args.first(), colour});
    else
        titleValue(c, item.args.first(), colour, false);
}

} // namespace

void CollectRange(PaneContext &c, const QStringList &items)
{
    for (const QString &text : items) {
        const DrawingItem item = DrawingItem::parse(text);
        if (item.pullsLowToZero())
            c.range.pullLowToZero();
        const bool mustBeSeries = item.kind == u"drawicon"_s || item.kind == u"drawtext"_s;
        for (int index : item.rangeArguments()) {
            if (index >= item.args.size())
                continue;
            if (const Tbian *s = c.series(item.args.at(index)))
                c.range.add(s->data(), s->count(), c.layout.F, c.layout.L);
            else if (mustBeSeries)
                c.report(u"变量名: "_s + item.args.at(index) + u" 没有定义!"_s);
        }
    }
}

void DrawItems(PaneContext &c, const QStringList &items)
{
    for (const QString &text : items) {
        const DrawingItem item = DrawingItem::parse(text);
        setPen(c, Qt::white);
        c.p.setBrush(Qt::NoBrush);
        const QString &k = item.kind;
        if (k == u"syline"_s) {
            drawLineOutput(c, item, LineStyle::parse(item.style, c.parameters));
        } else if (k == u"stickline"_s) {
            drawSticks(c, item);
        } else if (k == u"drawkline"_s) {
            drawCandles(c, item);
        } else if (k == u"drawicon"_s) {
            const QImage &icon = PaneIcons::Icon(item.args.value(2).toInt());
            if (!icon.isNull())
                drawAtMarkedBars(c, item, [&](const QPoint &at) { c.p.drawImage(at, icon); });
        } else if (k == u"drawtext"_s) {
            const LineStyle style = LineStyle::parse(item.style, c.parameters);
            setPen(c, FromBgr(style.colour));
            // The text as written, without the quotes of its literal.
            QString label = item.args.value(2);
            if (label.size() >= 2 && label.startsWith(u'\'') && label.endsWith(u'\''))
                label = label.mid(1, label.size() - 2);
            drawAtMarkedBars(c, item, [&](const QPoint &at) { c.textAt(at.x(), at.y(), label); });
        } else if (k == u"partline"_s) {
            drawPartLine(c, item);
        } else if (k == u"ployline"_s) {
            drawPolyLine(c, item);
        } else if (k == u"colorstick"_s) {
            drawColorStick(c, item);
        } else if (k == u"volstick"_s) {
            drawVolSticks(c, item);
        } else if (k == u"twr"_s) {
            drawTower(c, item);
        } else if (k == u"btx"_s) {
            drawBtx(c, item);
        }
        drawTitleValue(c, item);
    }
}

void DrawTitleValues(PaneContext &c, const QVector<TitleValue> &titles)
{
    // Written over the cached picture as the cursor moves: new values on every bar.
    for (const TitleValue &t : titles)
        titleValue(c, t.name, t.colour, true);
}

void DrawCloseDots(PaneContext &c)
{
    const PaneLayout &l = c.layout;
    const Tbian *close = c.series(u"close"_s);
    if (!close || l.s <= 1)
        return;
    const int b = l.bodyWidth();
    c.p.setPen(Qt::NoPen);
    for (int i = l.F; i < l.L; ++i) {
        const double v = PaneContext::at(close, i);
        if (missing(v))
            continue;
        c.p.setBrush(i > 0 && v > PaneContext::at(close, i - 1) ? Red : Aqua);
        c.p.drawEllipse(l.x(i), c.y(v) - b / 2, b, b);
    }
    c.p.setBrush(Qt::NoBrush);
}
