#pragma once

#include "foundation/UCollectionEx.h"
#include "model/BillIndex.h"
#include "model/ListChange.h"
#include "model/TCustBillItem.h"
#include "quotes/TickObserver.h"

#include <QList>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

class TProductItem;
class TProducts;
class TSYSParams;

// The query record of bill and history requests.
class TCustBill_Query final : public TCollectionDBItem
{
public:
    QString CustId;
    QString CompId;
    qint32 CustiType = -1; // -1 = any account type
    qint32 BillState = 0;
    QString Symbol;     // empty = any
    qint32 subCust = 0; // 1 = include subordinate customers
    double dtStart = 0;
    double dtEnd = 0;

    const PropertyTable &properties() const override;
};

// A live bill list: the open positions (kind 0) or the pending orders (kind 1),
// revalued on every quote. Bills are found by symbol and by customer through an
// index that keeps each customer's totals per symbol, so a quote costs in
// proportion to the bills of its symbol and a customer's totals to the
// customer's bills. The index notices bills that are added, removed, merged or
// revalued; code that edits a bill's Symbol, CustId, amounts, margin or charges
// in place calls BillChanged() (or Revalue), or InvalidateIndex() after many.
// The list announces every read and merge (listChanged) after it was written.
class TCustBills final : public TAnnouncedList<TCustBillItem, &TCustBillItem::BillId>,
                         public TTickObserver
{
public:
    enum ListKind
    {
        OpenPositions = 0,
        PendingOrders = 1
    };

    explicit TCustBills(ListKind kind = OpenPositions);

    ListKind Kind() const { return m_kind; }
    TProducts *Products = nullptr;   // not owned
    TSYSParams *SysParams = nullptr; // not owned
    // Set when a quote revalued at least one bill; cleared by the next quote.
    bool Changed = false;

    // Applies a list of changed bills: bills whose State does not belong in this
    // list are deleted, the others replace or join the list and are revalued; then
    // announces them as merged.
    void Merge(const TCustBills &incoming);
    // Deletes the last bill with that id (ignoring case), if any.
    void DeleteBill(const QString &billId);
    qsizetype IndexOfBill(const QString &billId) const;
    TCustBillItem *FindBill(const QString &billId) const;
    // Recomputes ClosePrice, pips, MTMpl and the point value from the product's
    // current prices; nothing happens for an unknown product.
    void Revalue(TCustBillItem &bill);
    // The quote hook's work; true when bills of the quote's symbol were revalued.
    bool ApplyTick(const TTickData &tick);
    void UpdateTick(const TTickData &tick) override;
    // False when the quote would take an open position's points beyond 32 bits or
    // its profit beyond ±1e15.
    bool CanHoldTick(const TTickData &tick) const override;

    // Calls fn(bill) for the bills of symbol (ignoring case), in list order.
    template <class Fn> void ForEachBillOfSymbol(const QString &symbol, Fn &&fn) const
    {
        QMutexLocker locker(&mutex());
        forEach(billsOfSymbol(symbol), fn);
    }
    // Calls fn(bill) for the bills of custId (ignoring case), in list order.
    template <class Fn> void ForEachBillOfCustomer(const QString &custId, Fn &&fn) const
    {
        QMutexLocker locker(&mutex());
        forEach(billsOfCustomer(custId), fn);
    }
    // The customers holding a bill of symbol, once each (ids in lower case).
    QStringList CustomersOfSymbol(const QString &symbol) const;
    // Sums over the bills of custId (ignoring case): summed per symbol in list
    // order, the symbols in the order they first appear. Kept per customer and
    // symbol until one of those bills changes or the symbol is quoted.
    BillTotals CustomerTotals(const QString &custId) const;
    // bill (of this list) was edited in place.
    void BillChanged(TCustBillItem &bill);
    void InvalidateIndex() const { m_indexValid = false; }

    // As the base, plus the bill's Limit into a field "LIMIT_" when there is one.
    bool SaveToDataSet(MemTable &table) const override;
    // The report dataset of bills.
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCustBills"; }
    void recordInserted(qsizetype index) override;
    void recordRemoving(qsizetype index) override;
    void recordsClearing() override;

private:
    // The index, built again first when it is out of date.
    BillIndex &index() const;
    QList<TCustBillItem *> billsOfSymbol(const QString &symbol) const;
    QList<TCustBillItem *> billsOfCustomer(const QString &custId) const;
    // A bill that fn removed (or one it added at the same address) is passed over.
    template <class Fn> void forEach(const QList<TCustBillItem *> &bills, Fn &fn) const
    {
        const quint64 structure = m_structure;
        for (TCustBillItem *bill : bills)
            if (m_structure == structure || holds(bill))
                fn(*bill);
    }
    bool holds(const TCustBillItem *bill) const;
    void revalueBill(TCustBillItem &bill, const TProductItem &product);

    ListKind m_kind;
    mutable BillIndex m_index;
    mutable bool m_indexValid = true;
    quint64 m_structure = 0; // counts the bills added and removed
};
