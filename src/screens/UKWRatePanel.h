#pragma once

#include "quotes/TickObserver.h"
#include "screens/TileRenderer.h"
#include "screens/UTypes.h"

#include <QScrollArea>
#include <QWidget>

class TProducts;
class TSYSResources;

class TKWRatePanel;

// One tile of the rate panel: it paints its state and turns clicks into requests.
class TKWTickControl final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWTickControl)

public:
    TKWTickControl(TKWRatePanel *panel, const TileState &state, QWidget *parent);

    const TileState &State() const { return m_state; }
    void UpdateTick(const TTickData &tick);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TKWRatePanel *m_panel;
    TileState m_state;
};

// The tile view of the quote list: one 198 x 112 tile per product, laid out by the
// panel's width (tradable products first in one column). A bid half sells, an ask
// half buys, the title selects, the chart box opens a chart. The panel observes
// the quote store itself.
class TKWRatePanel final : public QScrollArea, public TTickObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWRatePanel)

public:
    explicit TKWRatePanel(QWidget *parent = nullptr);

    TSYSResources *SYSResources = nullptr; // not owned

    // Stores the products and rebuilds the tiles (call again when they change).
    void SetProducts(TProducts *products);
    void Rebuild();
    void SetGroup(bool group);
    // Passes the quote to the tile of its symbol; others are ignored.
    void UpdateTick(const TTickData &tick) override;
    QList<TKWTickControl *> Tiles() const { return m_tiles; }
    TKWTickControl *FindTile(const QString &symbol) const;

Q_SIGNALS:
    void OnSymbolTrade(const QString &symbol, TTradeType side);
    void OnSymbolSelected(const QString &symbol);
    void OnSymbolNewChart(const QString &symbol);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString text(const QString &resId, const QString &defaultText) const;
    void LayoutTiles();

    TProducts *m_products = nullptr;
    QWidget *m_canvas;
    QList<TKWTickControl *> m_tiles;
    bool m_group = true;
};
