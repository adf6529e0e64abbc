#include "charts/PanePainter.h"

#include "charts/PaneContext.h"
#include "charts/PaneTextCache.h"
#include "formula/gongsi.h"

#include <QFontMetrics>

using namespace Qt::StringLiterals;

namespace {

const QString CandleItem = u"drawkline=high,low,open,close"_s;

bool hasPriceSeries(const TGS &engine)
{
    for (const char16_t *name : {u"high", u"low", u"open", u"close"}) {
        if (!engine.FindSeries(QString::fromUtf16(name)))
            return false;
    }
    return true;
}

} // namespace

PaneContext::PaneContext(QImage &image, TGS &engine, const PaneFlags &flags)
    : image(image), engine(engine), flags(flags), p(&image), font(u"Tahoma"_s, 8)
{
    p.setFont(font);
    parameters = [&engine](const QString &name, QString &value) {
        return engine.ParameterValue(name, value);
    };
}

const Tbian *PaneContext::series(const QString &name) const
{
    return name.isEmpty() ? nullptr : engine.GetSeries(name);
}

double PaneContext::at(const Tbian *s, int i)
{
    return s && i >= 0 && i < s->count() ? (*s)[i] : ValueRange::Missing;
}

QColor PaneContext::colour(const QString &name) const
{
    return PaintRoutines::FromBgr(ColorOf(name, parameters));
}

void PaneContext::report(const QString &text) const
{
    if (flags.message)
        flags.message(text);
}

bool PaneContext::keeps(bool transient) const
{
    return !transient && flags.textCache && p.font() == font;
}

void PaneContext::textAt(int x, int top, const QString &text, bool transient)
{
    if (keeps(transient)) {
        const PaneTextCache::Entry &laidOut = flags.textCache->Get(text, font);
        p.drawStaticText(QPointF(x, top + laidOut.top), laidOut.text);
    } else {
        p.drawText(QPoint(x, top + p.fontMetrics().ascent()), text);
    }
}

int PaneContext::textWidth(const QString &text, bool transient)
{
    return keeps(transient) ? flags.textCache->Get(text, font).width
                            : p.fontMetrics().horizontalAdvance(text);
}

void PaneContext::textRightAt(int right, int top, const QString &text, bool transient)
{
    textAt(right - textWidth(text, transient), top, text, transient);
}

void PaneContext::note(const char *kind, const QString &text) const
{
    if (flags.texts)
        flags.texts->append(QString::fromLatin1(kind) + u'\t' + QString::number(flags.paneIndex) +
                            u'\t' + text);
}

PaneResult PaintPane(QImage &image, TGS &engine, const PaneFlags &flags, int firstBar, int cursorY,
                     int cursorX, double spacing)
{
    PaneResult result;
    if (image.isNull())
        return result;
    PaneContext c(image, engine, flags);
    const int th = QFontMetrics(c.font, &image).height() + 2;
    c.layout =
        MakePaneLayout(image.width(), image.height(), th, flags.title, flags.dateAxis,
                       flags.leftScale, flags.rightScale, spacing, firstBar, engine.BarCount());
    const PaneLayout &l = c.layout;
    c.candles = engine.DrawK() == 1 || (engine.DrawK() == -1 && flags.pricePane);
    QStringList items = engine.OutputItems();
    const bool ohlc = hasPriceSeries(engine);
    if (c.candles && ohlc && (items.isEmpty() || items.first() != CandleItem))
        items.prepend(CandleItem);
    const bool hasCursor =
        !flags.deferCursor && (cursorY == -2 || (flags.showCursor && cursorX >= 0));
    if (hasCursor) {
        const CursorBar bar = CursorBarAt(l, cursorY, cursorX);
        if (bar.bar >= l.F && bar.bar < l.L)
            c.cursorBar = bar.bar;
    }

    DrawTitle(c);
    DrawScaleArea(c);
    if (l.plotHeight() >= 5 && l.n > 0) {
        CollectRange(c, items);
        if (c.candles && !ohlc) {
            if (const Tbian *close = c.series(u"close"_s))
                c.range.add(close->data(), close->count(), l.F, l.L);
        }
        c.range.finish();
        if (c.range.valid()) {
            result.drawn = true;
            c.labels = LabelFormat::forPane(c.range.high(), Divisions(l, c.range),
                                            flags.pricePane ? flags.digits : -1);
            DrawScales(c);
            DrawHourMarks(c);
            if (c.candles && !ohlc)
                DrawCloseDots(c);
            if (flags.pricePane)
                DrawLastClose(c);
            DrawItems(c, items);
            if (flags.showHighLow && c.candles)
                DrawExtremes(c);
            if (flags.pricePane)
                DrawAccountLines(c);
        }
    }
    DrawDateAxis(c);
    double cursorValue = PaneResult::NoValue;
    const CursorBar bar = !flags.deferCursor && (hasCursor || cursorX >= 0)
                              ? DrawCursor(c, cursorY, cursorX, cursorValue)
                              : CursorBar();
    DrawChartObjects(c);
    result.layout = l;
    result.plot = QRect(QPoint(l.f, l.T), QPoint(l.right() - 1, l.bottom() - 1));
    result.spacing = l.s;
    result.firstBar = l.F;
    result.cursorBar = bar.bar;
    result.cursorValue = cursorValue;
    result.high = c.range.high();
    result.low = c.range.low();
    result.labels = c.labels;
    result.titleWidth = c.titleWidth;
    result.titles = c.deferredTitles;
    return result;
}

void PaintPaneCursor(QImage &image, TGS &engine, const PaneFlags &flags, PaneResult &result,
                     int cursorY, int cursorX)
{
    if (image.isNull())
        return;
    PaneContext c(image, engine, flags);
    c.layout = result.layout;
    c.range.setBounds(result.high, result.low);
    c.labels = result.labels;
    c.titleWidth = result.titleWidth;
    const bool hasCursor = cursorY == -2 || (flags.showCursor && cursorX >= 0);
    if (hasCursor) {
        const CursorBar bar = CursorBarAt(c.layout, cursorY, cursorX);
        if (bar.bar >= c.layout.F && bar.bar < c.layout.L)
            c.cursorBar = bar.bar;
    }
    if (result.drawn)
        DrawTitleValues(c, result.titles);
    double cursorValue = PaneResult::NoValue;
    const CursorBar bar =
        hasCursor || cursorX >= 0 ? DrawCursor(c, cursorY, cursorX, cursorValue) : CursorBar();
    result.cursorBar = bar.bar;
    result.cursorValue = cursorValue;
}
