#include "screens/UKWRatePanel.h"

#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "screens/TileGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPainter>

using namespace Qt::StringLiterals;

TKWTickControl::TKWTickControl(TKWRatePanel *panel, const TileState &state, QWidget *parent)
    : QWidget(parent), m_panel(panel), m_state(state)
{
    setFixedSize(TileGeometry::Width, TileGeometry::Height);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setObjectName(u"tile_"_s + state.symbol);
    setAccessibleName(state.name);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKWTickControl::UpdateTick(const TTickData &tick)
{
    m_state.last = tick;
    update();
}

void TKWTickControl::SetStale(bool stale)
{
    if (m_state.stale == stale)
        return;
    m_state.stale = stale;
    update();
}

void TKWTickControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    PaintTile(p, m_state, width(), height());
    if (hasFocus()) {
        p.setPen(QPen(Qt::white, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

void TKWTickControl::mouseMoveEvent(QMouseEvent *event)
{
    using TileGeometry::Hit;
    const Hit hit = TileGeometry::HitTest(event->position().toPoint(), width());
    const bool hand =
        hit == Hit::Chart || ((hit == Hit::Bid || hit == Hit::Ask) && m_state.tradable);
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TKWTickControl::mouseReleaseEvent(QMouseEvent *event)
{
    using TileGeometry::Hit;
    const QString symbol = m_state.symbol;
    switch (TileGeometry::HitTest(event->position().toPoint(), width())) {
    case Hit::Bid:
    case Hit::Ask:
        if (m_state.tradable)
            Q_EMIT m_panel->OnSymbolTrade(
                symbol, TileGeometry::HitTest(event->position().toPoint(), width()) == Hit::Bid
                            ? ttSell
                            : ttBuy);
        break;
    case Hit::Chart:
        if (TileGeometry::ChartAllowed(symbol))
            Q_EMIT m_panel->OnSymbolNewChart(symbol);
        break;
    case Hit::Title:
        Q_EMIT m_panel->OnSymbolSelected(symbol);
        break;
    case Hit::None:
        break;
    }
}

void TKWTickControl::keyPressEvent(QKeyEvent *event)
{
    // The keyboard reaches the same requests: S sells, B buys, Space selects.
    const QString symbol = m_state.symbol;
    if (event->key() == Qt::Key_Space)
        Q_EMIT m_panel->OnSymbolSelected(symbol);
    else if (m_state.tradable && event->key() == Qt::Key_S)
        Q_EMIT m_panel->OnSymbolTrade(symbol, ttSell);
    else if (m_state.tradable && event->key() == Qt::Key_B)
        Q_EMIT m_panel->OnSymbolTrade(symbol, ttBuy);
    else
        QWidget::keyPressEvent(event);
}

TKWRatePanel::TKWRatePanel(QWidget *parent) : QScrollArea(parent), m_canvas(new QWidget)
{
    setObjectName(u"TKWRatePanel"_s);
    m_canvas->setObjectName(u"pnTiles"_s);
    m_canvas->setAutoFillBackground(true);
    QPalette p = m_canvas->palette();
    p.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    m_canvas->setPalette(p);
    setWidget(m_canvas);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TKWRatePanel::text(const QString &resId, const QString &defaultText) const
{
    return SYSResources ? SYSResources->GetText(u"TKWRatePanel"_s, resId, defaultText)
                        : defaultText;
}

void TKWRatePanel::SetProducts(TProducts *products)
{
    m_products = products;
    Rebuild();
}

void TKWRatePanel::Rebuild()
{
    qDeleteAll(m_tiles);
    m_tiles.clear();
    if (!m_products)
        return;
    const QString bid = text(u"Bid"_s, u"卖"_s), ask = text(u"Ask"_s, u"买"_s);
    const QString low = text(u"Low"_s, u"最低"_s), high = text(u"High"_s, u"最高"_s);
    {
        QMutexLocker locker(&m_products->mutex());
        for (qsizetype i = 0; i < m_products->Count(); ++i) {
            const TProductItem &product = *m_products->at(i);
            if (FindTile(product.Symbol))
                continue;
            TileState s{product.Symbol, m_products->NameOf(product), bid, ask, low, high,
                        product.Digit,  product.State == 1,          {}};
            s.last.Bid = product.Bid;
            s.last.Ask = product.Ask;
            s.last.High = s.last.Low = product.Bid;
            s.stale = m_stale;
            s.stopText = text(u"Stop"_s, u"STOP"_s);
            auto *tile = new TKWTickControl(this, s, m_canvas);
            tile->show();
            m_tiles.append(tile);
        }
    }
    LayoutTiles();
}

void TKWRatePanel::SetGroup(bool group)
{
    m_group = group;
    LayoutTiles();
}

void TKWRatePanel::SetStale(bool stale)
{
    m_stale = stale;
    for (TKWTickControl *tile : m_tiles)
        tile->SetStale(stale);
}

TKWTickControl *TKWRatePanel::FindTile(const QString &symbol) const
{
    for (TKWTickControl *tile : m_tiles) {
        if (tile->State().symbol.compare(symbol, Qt::CaseInsensitive) == 0)
            return tile;
    }
    return nullptr;
}

void TKWRatePanel::UpdateTick(const TTickData &tick)
{
    if (TKWTickControl *tile = FindTile(tick.symbolText()))
        tile->UpdateTick(tick);
}

void TKWRatePanel::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    LayoutTiles();
}

void TKWRatePanel::LayoutTiles()
{
    QList<bool> tradable;
    for (const TKWTickControl *tile : std::as_const(m_tiles))
        tradable.append(tile->State().tradable);
    const int width = viewport()->width();
    const QList<QPoint> places = TileGeometry::Layout(tradable, width, m_group);
    int bottom = 0;
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        m_tiles[i]->move(places[i]);
        bottom = qMax(bottom, places[i].y() + TileGeometry::Height + 3);
    }
    m_canvas->resize(width, bottom);
}
