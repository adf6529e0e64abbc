#pragma once

#include "foundation/UCollectionEx.h"
#include "model/ListChange.h"
#include "quotes/TickObserver.h"

#include <QHash>
#include <QList>
#include <QMutexLocker>
#include <QString>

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

// One bill: an open position (State 1) or a pending order (State 2).
class TCustBillItem final : public TCollectionDBItem
{
public:
    enum Side
    {
        Sell = 0,
        Buy = 1
    };
    enum BillState
    {
        OpenPosition = 1,
        PendingOrder = 2
    };

    qint32 FId = 0;
    QString BillId;
    QString CustId;
    QString Symbol;
    qint32 itype = Sell;
    QString stype; // "MO", "ES", "EL" or "CT"
    qint32 Qty = 0;
    qint32 CloseQty = 0;
    double dUnit = 0;
    qint32 UnitSize = 0;
    qint32 Amount = 0;
    qint32 CloseAmount = 0;
    double OpenPrice = 0;
    double Stop = 0;
    double Limit = 0;
    double ClosePrice = 0;
    qint32 pips = 0;
    double Comm = 0;
    double Prms = 0;
    double MTMpl = 0;
    qint32 Leverage = 0;
    double usedMrg = 0;
    double Price = 0;
    double dtOpen = 0;
    qint32 StopMPips = 0;
    QString AlertAlias;
    QString AlertEmail;
    double ReOpenDt = 0;
    double validDt = 0;
    QString RefBillId;
    qint32 State = 0;
    qint32 reserved_1 = 0;
    qint32 reserved_2 = 0;
    QString reserved_3;
    QString reserved_4;
    double reserved_5 = 0;
    double reserved_6 = 0;
    QString CustName;
    QString CompId;

    // Not published: US dollars per point of the open amount.
    double PointValue = 0;

    bool isBuy() const { return itype == Buy; }
    const PropertyTable &properties() const override;
};

// Sums over a customer's open positions, for the account figures.
struct BillTotals
{
    qint32 count = 0;
    qint64 qty = 0;    // Qty - CloseQty
    qint64 amount = 0; // Amount - CloseAmount
    double usedMrg = 0;
    double comm = 0;
    double prms = 0;
    double mtmpl = 0;
};

// A live bill list: the open positions (kind 0) or the pending orders (kind 1),
// revalued on every quote. Bills are found by symbol through an index, so a quote
// costs in proportion to the bills of its symbol. The index notices bills that
// are added, removed or merged; code that edits a bill's Symbol, amounts,
// margin or charges in place calls InvalidateIndex(). The list announces every
// read and merge (listChanged) after it was written.
class TCustBills final : public TAnnouncedList<TCustBillItem, &TCustBillItem::BillId>,
                         public TTickObserver
{
public:
    enum ListKind
    {
        OpenPositions = 0,
        PendingOrders = 1
    };

    explicit TCustBills(ListKind kind = OpenPositions) : m_kind(kind) {}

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

    // Calls fn(bill) for the bills of symbol (ignoring case), in list order.
    template <class Fn> void ForEachBillOfSymbol(const QString &symbol, Fn &&fn) const
    {
        QMutexLocker locker(&mutex());
        const QList<qsizetype> rows = rowsOf(symbol);
        for (const qsizetype row : rows)
            if (row < Count())
                fn(*at(row));
    }
    // Sums over the bills of custId (ignoring case): summed per symbol in list
    // order, the symbols in the order they first appear. Cached per symbol until
    // its bills change.
    BillTotals CustomerTotals(const QString &custId) const;
    void InvalidateIndex() const { m_indexValid = false; }

    // As the base, plus the bill's Limit into a field "LIMIT_" when there is one.
    bool SaveToDataSet(MemTable &table) const override;
    // The report dataset of bills.
    static void CreateFields(MemTable &table);

protected:
    std::unique_ptr<TCollectionItemEx> createItem() const override;
    const char *className() const override { return "TCustBills"; }

private:
    struct SymbolGroup
    {
        QList<qsizetype> rows;
        bool totalsStale = true;
        BillTotals totals;
    };

    void rebuildIndex() const;
    // The rows of symbol's bills, the index rebuilt first when it is out of date.
    QList<qsizetype> rowsOf(const QString &symbol) const;
    bool rowsMatch(const QList<qsizetype> &rows, const QString &symbol) const;
    void markStale(const QString &symbol) const;
    void revalueBill(TCustBillItem &bill, const TProductItem &product);

    ListKind m_kind;
    mutable QHash<QString, SymbolGroup> m_groups; // key: the case-folded symbol
    mutable QList<QString> m_groupOrder;
    mutable qsizetype m_indexedCount = 0;
    mutable bool m_indexValid = false;
    mutable QString m_totalsCustId;
};
