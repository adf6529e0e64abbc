#pragma once

#include "model/TCustBillItem.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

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

    BillTotals &operator+=(const BillTotals &o)
    {
        count += o.count;
        qty += o.qty;
        amount += o.amount;
        usedMrg += o.usedMrg;
        comm += o.comm;
        prms += o.prms;
        mtmpl += o.mtmpl;
        return *this;
    }
};

// Which bills of one list belong to which symbol and which customer, each group
// in list order, with a customer's sums per symbol kept until a bill behind
// them changes or its symbol is quoted. So a quote's checks cost what the
// customers holding the symbol hold, not what the book holds.
//
// The list tells it every bill that joins (at the end), goes or changes; a bill
// joins empty and is placed by its symbol and customer when the index is next
// read. A read that finds a bill whose symbol or customer changed unannounced
// gives nullopt: the list then builds the index again.
class BillIndex final
{
public:
    BillIndex() = default;
    ~BillIndex();
    BillIndex(const BillIndex &) = delete;
    BillIndex &operator=(const BillIndex &) = delete;

    // Forgets everything (to be built again by appending the list's bills in order).
    void clear();
    void appended(TCustBillItem *bill);
    void removing(const TCustBillItem *bill);
    // bill changed in place: placed again when its symbol or customer changed;
    // its customer's sums of its symbol are computed again.
    void changed(TCustBillItem *bill);
    // Every bill of symbol was revalued.
    void revalued(const QString &symbol);
    bool holds(const TCustBillItem *bill)
    {
        place();
        return m_entries.contains(bill);
    }

    // The bills of symbol in list order.
    std::optional<QList<TCustBillItem *>> bills(const QString &symbol);
    // The bills of custId in list order.
    std::optional<QList<TCustBillItem *>> billsOfCustomer(const QString &custId);
    // Sums over custId's bills: per symbol in list order, the symbols in the order
    // of their first bill in the list.
    std::optional<BillTotals> totals(const QString &custId);
    // The customers holding a bill of symbol, once each (case-folded ids).
    QStringList customersOf(const QString &symbol);

private:
    // Bills in list order: seqs rise with the list.
    struct Run
    {
        QList<TCustBillItem *> bills;
        QList<quint64> seqs;
    };
    struct Group;
    struct Customer;
    // One customer's bills of one symbol and their sums.
    struct Cell
    {
        Run run;
        BillTotals totals;
        quint64 computedAt = 0; // the group's revision the totals belong to; 0 = stale
        Group *group = nullptr;
        Customer *customer = nullptr;
    };
    struct Group
    {
        QString key; // the case-folded symbol
        Run run;
        QHash<QString, Cell *> cells; // by case-folded customer id
        quint64 revision = 1;
    };
    // A customer's cells together, so its totals take one look-up.
    struct Customer
    {
        QString key; // the case-folded id
        std::vector<std::unique_ptr<Cell>> cells;
    };
    struct Entry
    {
        quint64 seq = 0;
        Cell *cell = nullptr;
    };

    void place();
    void insert(TCustBillItem *bill, quint64 seq);
    void erase(const Entry &entry);
    static void insertInto(Run &run, TCustBillItem *bill, quint64 seq);
    static void eraseFrom(Run &run, quint64 seq);
    // False when a bill no longer carries the cell's symbol or customer.
    static bool sumCell(Cell &cell);

    // Owned here (Cells point at them, so they do not move as the tables grow).
    QHash<QString, Group *> m_groups;              // by case-folded symbol
    QHash<QString, Customer *> m_customers;        // by case-folded id
    QHash<const TCustBillItem *, Entry> m_entries; // the placed bills
    QList<TCustBillItem *> m_unplaced;             // appended, in order
    QList<quint64> m_unplacedSeqs;
    quint64 m_nextSeq = 1;
};
