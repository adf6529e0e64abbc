#pragma once

#include "screens/UKWBillGrid.h"

class TCustBills;
struct ListChange;

// The pending orders: one row per bill of the pending list with its kind text;
// no quote updates. A double-click on a data row asks for the order's dialog.
class TKWPendOrderGridS final : public TKWBillGrid
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWPendOrderGridS)

public:
    explicit TKWPendOrderGridS(QObject *parent = nullptr);

    void SetBills(TCustBills *bills);
    void Refresh();
    // The list's own announcement: the rows of the merged orders, else everything.
    void ApplyChange(const ListChange &change);
    // The kind text of an order: "BuyES", "BuyEL", "SellES", "SellEL" from the
    // language table, empty for any other stype.
    QString KindText(int itype, const QString &stype) const;

    int SelectedRow() const override { return -1; }
    QString className() const override { return QStringLiteral("TKWPendOrderGridS"); }

Q_SIGNALS:
    void OnBillPendViewEvent(const QString &billId);
    // The user selected an order (refreshes select nothing).
    void OnBillSelected(const QString &billId, const QString &stype);

protected:
    void DataCellDblClicked(int row, int column) override;
    void DataRowSelected(int row) override;
    Row billRowOf(const TCustBillItem &bill) const override;

private:
    TCustBills *m_bills = nullptr;
};
