#pragma once

#include "quotes/TickObserver.h"
#include "screens/UKWBillGrid.h"

#include <QHash>

class TCustBills;
class TCustomerItem;
struct TTickData;

// Which level of a position a double-click asks to change.
enum TTradePendType
{
    tpStop = 0,
    tpLimit = 1,
};

// The open positions: one row per bill of the positions list, 13 columns. A quote
// rewrites the close price, margin and profit of its symbol's rows only. The
// selection follows the bill, not the row: a refresh keeps the bill the user
// chose selected wherever its row moved, and selects nothing when it is gone.
class TKWOrderGridS final : public TKWBillGrid, public TTickObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWOrderGridS)

public:
    static constexpr int ColClosePrice = 5, ColStop = 6, ColLimit = 7, ColMargin = 8, ColProfit = 9;

    explicit TKWOrderGridS(QObject *parent = nullptr);

    void SetBills(TCustBills *bills);
    void SetCustomer(TCustomerItem *customer);
    // Rebuilds every row from the list.
    void Refresh();
    // Rewrites columns 5, 8 and 9 of the rows of the quote's symbol. The grid
    // observes the quote store after the data module's observers revalued the bills.
    void UpdateTick(const TTickData &tick) override;
    QString SelectedBillId() const { return m_selectedBill; }

    int SelectedRow() const override;
    QString className() const override { return QStringLiteral("TKWOrderGridS"); }

Q_SIGNALS:
    void OnBillCloseTradeEvent(const QString &billId);
    void OnBillStopLimit(const QString &billId, TTradePendType which);
    void OnBillSelected(const QString &billId, const QString &stype);

protected:
    void DataCellDblClicked(int row, int column) override;
    void DataRowSelected(int row) override;

private:
    TCustBills *m_bills = nullptr;
    TCustomerItem *m_customer = nullptr;
    QString m_selectedBill;
    QString m_sellWord, m_buyWord;
    QHash<QString, QList<int>> m_symbolRows; // key: IdKey(symbol)
};
