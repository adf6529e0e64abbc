// Painting of the chart control: pane images, their composition, the tab strip,
// the board and the bar under the cursor.
#include "charts/ChartPeriodNames.h"
#include "charts/GP.h"
#include "charts/PaintRoutines.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/gongsi.h"

#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The first is the strip's heading (drawn from the table); the rest are library names.
const QStringList TabNames = {QString(), u"BOLL"_s, u"DMI"_s, u"KDJ"_s, u"W&R"_s,
                              u"BIAS"_s, u"MACD"_s, u"CCI"_s, u"CR"_s,  u"MA"_s,
                              u"RSI"_s,  u"ROC"_s,  u"PSY"_s};

// The language table's ids and built-in texts, in TGP::BoardText's order.
const std::array<std::pair<const char16_t *, const char16_t *>, 9> BoardTextIds = {{
    {u"BoardSell", u"卖出:"},
    {u"BoardBuy", u"买入:"},
    {u"BoardHigh", u"最高:"},
    {u"BoardLow", u"最低:"},
    {u"BoardTime", u"时间:"},
    {u"BoardOpen", u"开盘:"},
    {u"BoardClose", u"收盘:"},
    {u"BoardDate", u"日期:"},
    {u"TabHeading", u"指标"},
}};

double valueAt(const TGS &engine, const char16_t *name, int bar)
{
    const Tbian *s = engine.FindSeries(QString::fromUtf16(name));
    return s && bar >= 0 && bar < s->count() ? (*s)[bar] : 0;
}

} // namespace

void TGP::boardTextsFromTable()
{
    static_assert(BoardTextIds.size() == BoardTexts);
    for (size_t i = 0; i < BoardTextIds.size(); ++i)
        m_boardTexts[i] = text(QString::fromUtf16(BoardTextIds[i].first),
                               QString::fromUtf16(BoardTextIds[i].second));
}

PaneFlags TGP::flagsOf(int pane) const
{
    PaneFlags f;
    f.title = pane == 0 ? m_showTop : true;
    f.dateAxis = m_showBottom && pane == m_techWindows - 1;
    f.leftScale = false;
    f.rightScale = true;
    f.pricePane = pane == 0;
    f.candleStyle = int(m_kStyle);
    f.bars3d = m_bar3d;
    f.smoothLines = m_smoothLines;
    f.showCursor = m_showCursor;
    f.showHighLow = m_highLow;
    f.selected = pane == m_selected;
    f.focused = pane == 0 && hasFocus();
    f.axis = m_lineColor;
    f.background = m_color;
    f.periodIndex = int(m_zhouQi);
    f.periodMinutes = ChartPeriodNames::MinutesOf(m_zhouQi);
    f.digits = m_digits;
    f.timeFormats = m_timeFormats;
    f.texts = m_texts;
    f.paneIndex = pane;
    f.accountLines = &m_accountLines;
    f.textCache = m_textCache.get();
    f.error = m_errors[size_t(pane)];
    return f;
}

void TGP::renderPanes()
{
    const int width = effectiveWidth();
    TGS &price = *m_engines[0];
    price.SetSymbol(m_stkName, m_stkLabel);
    price.SetPeriodCaption(m_shownWeek);
    const ChartLayout::ViewState before = m_view;
    m_visibleBars =
        ChartLayout::UpdateVisibleRange(m_view, width, 0, PaneLayout::ScaleWidth, BarCount());
    if (m_view.leftBar != before.leftBar || m_view.scale != before.scale)
        m_dirty = true;
    if (ChartLayout::CursorOutside(m_cursorX, m_cursorY, width, 0, PaneLayout::ScaleWidth) &&
        m_cursorX != -1) {
        m_cursorX = m_cursorY = -1;
        m_cursorDirty = true;
    }
    // With a cross-hair the panes are painted once without it, and a cursor move
    // only writes the cursor over copies of those pictures.
    const bool overlay = m_showCursor || m_cursorY == -2;
    if (overlay != m_deferred)
        m_dirty = true;
    if (!m_dirty && !m_cursorDirty)
        return;
    m_cursorDirty = false;
    if (m_dirty)
        paintPanes(width, overlay);
    if (overlay)
        paintCursors();
}

void TGP::paintPanes(int width, bool deferCursor)
{
    bool again = false;
    int top = 0;
    m_deferred = deferCursor;
    m_sinceRender.start();
    if (m_texts)
        m_texts->clear(); // a second pass replaces the first
    auto &targets = deferCursor ? m_bases : m_images;
    for (int i = 0; i < m_techWindows; ++i) {
        const int h = m_heights.value(i);
        QImage &image = targets[size_t(i)];
        if (image.size() != QSize(width, h))
            image = QImage(qMax(1, width), qMax(1, h), QImage::Format_RGB32);
        if (m_fillStyle == BackStyle::wNone)
            image.fill(m_color);
        else
            PaintRoutines::GradientFill(image, m_fillColor, m_color, int(m_fillStyle));
        PaneFlags flags = flagsOf(i);
        flags.message = [this, i](const QString &text) { report(i, text); };
        flags.deferCursor = deferCursor;
        m_results[size_t(i)] = PaintPane(image, *m_engines[size_t(i)], flags, m_view.leftBar,
                                         paneCursorY(top), m_cursorX, m_view.scale);
        // A fault found while painting shows from the next paint on.
        if (m_errors[size_t(i)] != flags.error)
            again = true;
        ++m_panePaints;
        top += h;
    }
    m_dirty = again;
    if (again)
        update();
}

void TGP::paintCursors()
{
    int top = 0;
    for (int i = 0; i < m_techWindows; ++i) {
        m_images[size_t(i)] = m_bases[size_t(i)];
        PaintPaneCursor(m_images[size_t(i)], *m_engines[size_t(i)], flagsOf(i),
                        m_results[size_t(i)], paneCursorY(top), m_cursorX);
        top += m_heights.value(i);
    }
}

int TGP::paneCursorY(int top) const
{
    return m_cursorY == -2 ? -2 : (m_cursorY >= top ? m_cursorY - top : -1);
}

void TGP::compose(QPainter &painter)
{
    if (effectiveWidth() <= 9) {
        painter.fillRect(rect(), m_color);
        return;
    }
    ensureLayout();
    renderPanes();
    int top = 0;
    for (int i = 0; i < m_techWindows; ++i) {
        painter.drawImage(0, top, m_images[size_t(i)]);
        top += m_heights.value(i);
    }
    // Only what the panes leave uncovered needs the background.
    painter.fillRect(QRect(0, top, width(), height() - top), m_color);
    if (m_showBoard)
        painter.fillRect(QRect(effectiveWidth(), 0, m_boardWidth, top), m_color);
    if (m_showTab)
        drawTabStrip(painter);
    fireKLine();
    drawNewestButton(painter);
    drawDraggedLine(painter);
    drawRubberBand(painter);
    if (m_showBoard)
        drawBoard(painter);
}

void TGP::drawNewestButton(QPainter &painter)
{
    m_newestButton = QRect();
    if (NewestInView() || m_heights.isEmpty())
        return;
    // At the right edge of the price pane's plot, above its bottom.
    const int size = 16, right = effectiveWidth() - PaneLayout::ScaleWidth - 4;
    m_newestButton = QRect(right - size, m_heights[0] - size - 4, size, size);
    painter.save();
    painter.setPen(m_lineColor);
    painter.setBrush(PaintRoutines::Lighter(m_color, 60));
    painter.drawRect(m_newestButton.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawText(m_newestButton, Qt::AlignCenter, u"»"_s);
    painter.restore();
}

void TGP::paintEvent(QPaintEvent *)
{
    if (!isVisible())
        return;
    QPainter painter(this);
    compose(painter);
}

QImage TGP::RenderImage()
{
    // The buffer is kept: a caller that lets its copy go leaves it unshared.
    if (m_buffer.size() != size())
        m_buffer = QImage(size(), QImage::Format_RGB32);
    {
        // Ended before the copy: an image being painted on is copied deep.
        QPainter painter(&m_buffer);
        compose(painter);
    }
    return m_buffer;
}

void TGP::fireKLine()
{
    m_klineBar = -1;
    if (m_cursorX < 0 && m_cursorY != -2)
        return;
    const CursorBar bar = CursorBarAt(m_results[0].layout, m_cursorY == -2 ? -2 : 0, m_cursorX);
    if (bar.bar < 0 || bar.bar >= BarCount())
        return;
    m_klineBar = bar.bar;
    const TGS &e = *m_engines[0];
    const int date = int(valueAt(e, u"date", bar.bar)), time = int(valueAt(e, u"time", bar.bar));
    // The server's clock as it stands: no time zone lookup on every cross-hair paint.
    const QDateTime when(QDate(date / 10000, date % 10000 / 100, date % 100),
                         QTime(time / 100, time % 100), Qt::UTC);
    Q_EMIT OnShowKLineEvent(valueAt(e, u"open", bar.bar), valueAt(e, u"high", bar.bar),
                            valueAt(e, u"low", bar.bar), valueAt(e, u"close", bar.bar), when);
}

void TGP::drawTabStrip(QPainter &painter)
{
    const int y = height() - ChartLayout::TabStripHeight;
    painter.fillRect(QRect(0, y, width(), ChartLayout::TabStripHeight),
                     PaintRoutines::Lighter(m_color, 60));
    const QString selected = QFileInfo(m_engines[size_t(m_selected)]->FormulaFileName())
                                 .fileName()
                                 .section(u'.', 0, 0)
                                 .toUpper();
    const QFontMetrics fm = painter.fontMetrics();
    m_tabCells.clear();
    int x = 0;
    for (int i = 0; i < TabNames.size(); ++i) {
        const QString name = i == 0 ? m_boardTexts[TabHeading] : TabNames[i];
        const int w = fm.horizontalAdvance(name) + 9 + (i == 0 ? 5 : 0);
        if (x + w > width())
            break;
        const QRect cell(x, y, w, ChartLayout::TabStripHeight);
        if (i == 0) {
            painter.fillRect(cell, hasFocus() ? QColor(0x80, 0, 0x80) : QColor(Qt::red));
            recordText("tab", name);
        } else
            m_tabCells.append({cell, TabNames[i]});
        painter.setPen(i > 0 && name == selected ? QColor(Qt::cyan) : QColor(Qt::white));
        painter.drawText(cell, Qt::AlignCenter, name);
        painter.setPen(m_lineColor);
        painter.drawLine(x + w, y, x + w, height());
        x += w;
    }
}

// The --texts dump lists each text once, however often the strip and the board
// are drawn over cached panes.
void TGP::recordText(const char *kind, const QString &text)
{
    const QString entry = QString::fromLatin1(kind) + u"\t-1\t"_s + text;
    if (m_texts && !m_texts->contains(entry))
        m_texts->append(entry);
}

void TGP::drawBoard(QPainter &painter)
{
    const int x0 = effectiveWidth(), w = m_boardWidth;
    painter.fillRect(QRect(x0, 0, w, height()), m_color);
    painter.setPen(m_lineColor);
    painter.drawLine(x0, 0, x0, height());
    QFont big = painter.font();
    big.setPointSize(12);
    painter.save();
    painter.setFont(big);
    painter.setPen(Qt::yellow);
    painter.drawText(QRect(x0, 6, w, 24), Qt::AlignHCenter | Qt::AlignTop, m_stkName);
    painter.restore();
    const int row = painter.fontMetrics().height() + 4;
    int y = 34;
    auto price = [this](double v) { return QString::number(v, 'f', m_formatDecimals); };
    auto rowText = [&](const QString &label, const QString &value) {
        recordText("board", label);
        painter.setPen(QColor(192, 192, 192));
        painter.drawText(QRect(x0 + 4, y, w / 2, row), Qt::AlignLeft | Qt::AlignVCenter, label);
        painter.setPen(Qt::white);
        painter.drawText(QRect(x0 + w / 2 - 6, y, w / 2, row), Qt::AlignRight | Qt::AlignVCenter,
                         value);
        y += row;
    };
    const QColor quoteColour = m_lastTick.Direction == 1 ? QColor(255, 60, 60) : QColor(0, 230, 0);
    auto box = [&](const QString &label, double value, QRect &stored) {
        recordText("board", label);
        painter.setPen(QColor(192, 192, 192));
        painter.drawText(QRect(x0 + 4, y, w, row), Qt::AlignLeft | Qt::AlignVCenter, label);
        y += row;
        stored = QRect(x0 + 6, y, w - 12, row + 6);
        const bool hover = stored.contains(m_mouse);
        painter.setPen(hover ? PaintRoutines::FromBgr(0x78C6FE) : PaintRoutines::FromBgr(0xC0BEB2));
        painter.setBrush(QColor(0x80, 0x80, 0x80));
        painter.drawRoundedRect(stored, 5, 5);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(quoteColour);
        painter.drawText(stored, Qt::AlignCenter, m_hasTick ? price(value) : QString());
        y += row + 10;
    };
    box(m_boardTexts[Sell], m_lastTick.Bid, m_sellBox);
    box(m_boardTexts[Buy], m_lastTick.Ask, m_buyBox);
    if (m_hasTick) {
        rowText(m_boardTexts[High], price(m_lastTick.High));
        rowText(m_boardTexts[Low], price(m_lastTick.Low));
        rowText(m_boardTexts[Time],
                QDateTime::fromSecsSinceEpoch(m_lastTick.Time, Qt::UTC).toString(u"HH:mm:ss"_s));
    }
    m_boardHeader = y;
    if (m_klineBar < 0)
        return;
    const TGS &e = *m_engines[0];
    y += 6;
    rowText(m_boardTexts[Open], price(valueAt(e, u"open", m_klineBar)));
    rowText(m_boardTexts[High], price(valueAt(e, u"high", m_klineBar)));
    rowText(m_boardTexts[Low], price(valueAt(e, u"low", m_klineBar)));
    rowText(m_boardTexts[Close], price(valueAt(e, u"close", m_klineBar)));
    rowText(m_boardTexts[Date], QString::asprintf("%08d", int(valueAt(e, u"date", m_klineBar))));
    const int t = int(valueAt(e, u"time", m_klineBar));
    rowText(m_boardTexts[Time], QString::asprintf("%.02d:%.02d:00", t / 100, t % 100));
}
