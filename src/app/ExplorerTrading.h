#pragma once

#include "screens/UTypes.h"

#include <QObject>
#include <QString>

class QAction;
class QWidget;
class TAppDM;
class TKWAccountInfoGrid;
class TKWHistOrderGrid;
class TKWOrderGridS;
class TKWPendOrderGridS;
class TKWRateGrid;
struct TTradeReceipt;

// The main window's trading part: the positions, pending, history and account
// grids in their bottom tabs, the trade actions (new order also on F9, pending
// order, close, change or delete), the positions grid's popup menu, the order
// dialogs and their receipt. Dialogs get bill ids, never records. It owns its
// actions; the main window only places them in its menus and tool bars.
class TExplorerTrading final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TExplorerTrading)

public:
    // window holds the bottom tabs' pages the grids fill and parents the dialogs;
    // a new order takes the quote grid's symbol.
    TExplorerTrading(TAppDM &dm, QWidget &window, const TKWRateGrid &rateGrid);

    TKWOrderGridS *OrderGrid() const { return m_orders; }
    QAction *NewOrderAction() const { return m_newOrder; }
    QAction *PendingOrderAction() const { return m_pendingOrder; }
    // The symbol last chosen in the quote grid or the tiles: a pending order's.
    void SetSelectedSymbol(const QString &symbol) { m_selectedSymbol = symbol; }
    // The positions grid follows the quotes from here on.
    void ObserveQuotes();
    // The order actions follow whether orders can be sent; reason is their tooltip
    // while they cannot.
    void SetTradingEnabled(bool enabled, const QString &reason);

    // Each returns whether an order was submitted (and its receipt shown).
    bool OrderDialog(const QString &symbol, TTradeType side);
    // With an entry price (a price picked on the chart) the ticket proposes it, of
    // the kind that price makes against the market.
    bool PendingOrderDialog(const QString &symbol, double entry = 0);
    bool CloseDialog(const QString &billId);
    bool StopLimitDialog(const QString &billId);
    bool PendDialog(const QString &billId);
    // A stop (kind 1) or limit (2) line of a position or pending order, or a
    // pending order's entry line (3), dragged on the chart to price: its change
    // dialog opens proposing it, nothing is sent until the trader submits.
    bool ChangeFromChart(const QString &billId, int kind, double price);
    void actTrade_CloseExecute();
    void actTrade_StopLimitDelExecute();

private:
    void createGrids();
    void createActions();
    void attachNotifications();
    // False, after saying why in a box, when the product cannot be traded.
    bool tradable(const QString &symbol);
    // False, after saying why in a box, while no order can be sent.
    bool lineUp();
    void ShowReceipt(const TTradeReceipt &receipt);
    QString firstPosition() const;

    TAppDM &m_dm;
    QWidget &m_window;
    const TKWRateGrid &m_rateGrid;
    QAction *m_newOrder = nullptr;
    QAction *m_pendingOrder = nullptr;
    QAction *m_close = nullptr;
    QAction *m_stopLimit = nullptr;
    TKWOrderGridS *m_orders;
    TKWPendOrderGridS *m_pending;
    TKWHistOrderGrid *m_history;
    TKWAccountInfoGrid *m_account;
    QString m_selectedBill;
    QString m_selectedStype;
    QString m_selectedSymbol;
};
