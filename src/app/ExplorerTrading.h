#pragma once

#include "screens/UTypes.h"

#include <QObject>
#include <QString>

class QWidget;
class TAppDM;
class TfrmExplorer;
class TKWAccountInfoGrid;
class TKWHistOrderGrid;
class TKWOrderGridS;
class TKWPendOrderGridS;
struct TTickData;
struct TTradeReceipt;

// The main window's trading part: the positions, pending, history and account
// grids in their bottom tabs, the trade actions (new order also on F9, pending
// order, close, change or delete), the positions grid's popup menu, the order
// dialogs and their receipt. Dialogs get bill ids, never records.
class TExplorerTrading final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TExplorerTrading)

public:
    TExplorerTrading(TAppDM &dm, TfrmExplorer &window);

    TKWOrderGridS *OrderGrid() const { return m_orders; }
    TKWPendOrderGridS *PendGrid() const { return m_pending; }
    TKWHistOrderGrid *HistGrid() const { return m_history; }
    TKWAccountInfoGrid *AccountGrid() const { return m_account; }
    QString SelectedBillId() const { return m_selectedBill; }

    // The tick handler's positions path: after the data observers ran.
    void TickUpdate(const TTickData &tick);

    // Each returns whether an order was submitted (and its receipt shown).
    bool OrderDialog(const QString &symbol, TTradeType side);
    bool PendingOrderDialog(const QString &symbol);
    bool CloseDialog(const QString &billId);
    bool StopLimitDialog(const QString &billId);
    bool PendDialog(const QString &billId);
    void actTrade_CloseExecute();
    void actTrade_StopLimitDelExecute();

private:
    void createGrids();
    void createActions();
    void attachNotifications();
    bool tradable(const QString &symbol) const;
    void ShowReceipt(const TTradeReceipt &receipt);
    QString firstPosition() const;

    TAppDM &m_dm;
    TfrmExplorer &m_window;
    TKWOrderGridS *m_orders;
    TKWPendOrderGridS *m_pending;
    TKWHistOrderGrid *m_history;
    TKWAccountInfoGrid *m_account;
    QString m_selectedBill;
    QString m_selectedStype;
};
