#include "model/BillIndex.h"

#include "foundation/SameId.h"

#include <QVarLengthArray>
#include <algorithm>

BillIndex::~BillIndex()
{
    clear();
}

void BillIndex::clear()
{
    m_entries.clear();
    qDeleteAll(m_groups);
    m_groups.clear();
    qDeleteAll(m_customers);
    m_customers.clear();
    m_unplaced.clear();
    m_unplacedSeqs.clear();
    m_nextSeq = 1;
}

void BillIndex::appended(TCustBillItem *bill)
{
    m_unplaced.append(bill);
    m_unplacedSeqs.append(m_nextSeq++);
}

void BillIndex::removing(const TCustBillItem *bill)
{
    const auto it = m_entries.constFind(bill);
    if (it != m_entries.cend()) {
        const Entry entry = *it;
        m_entries.erase(it);
        erase(entry);
        return;
    }
    const qsizetype i = m_unplaced.lastIndexOf(bill);
    if (i >= 0) {
        m_unplaced.removeAt(i);
        m_unplacedSeqs.removeAt(i);
    }
}

void BillIndex::changed(TCustBillItem *bill)
{
    const auto it = m_entries.find(bill);
    if (it == m_entries.end())
        return; // not placed yet: it is read when it is
    Cell *cell = it->cell;
    if (SameId(cell->group->key, bill->Symbol) && SameId(cell->customer->key, bill->CustId)) {
        cell->computedAt = 0;
        return;
    }
    const Entry entry = *it;
    m_entries.erase(it);
    erase(entry);
    insert(bill, entry.seq);
}

void BillIndex::revalued(const QString &symbol)
{
    if (Group *group = m_groups.value(IdKey(symbol)))
        ++group->revision;
}

void BillIndex::place()
{
    for (qsizetype i = 0; i < m_unplaced.size(); ++i)
        insert(m_unplaced.at(i), m_unplacedSeqs.at(i));
    m_unplaced.clear();
    m_unplacedSeqs.clear();
}

void BillIndex::insert(TCustBillItem *bill, quint64 seq)
{
    const QString symbol = IdKey(bill->Symbol);
    const QString customer = IdKey(bill->CustId);
    Group *&group = m_groups[symbol];
    if (!group)
        group = new Group{symbol, {}, {}, 1};
    insertInto(group->run, bill, seq);
    Cell *&cell = group->cells[customer];
    if (!cell) {
        Customer *&owner = m_customers[customer];
        if (!owner)
            owner = new Customer{customer, {}};
        cell = owner->cells.emplace_back(std::make_unique<Cell>()).get();
        cell->group = group;
        cell->customer = owner;
    }
    insertInto(cell->run, bill, seq);
    cell->computedAt = 0;
    m_entries.insert(bill, Entry{seq, cell});
}

void BillIndex::erase(const Entry &entry)
{
    Cell *cell = entry.cell;
    Group *group = cell->group;
    eraseFrom(group->run, entry.seq);
    eraseFrom(cell->run, entry.seq);
    cell->computedAt = 0;
    if (cell->run.bills.isEmpty()) {
        Customer *owner = cell->customer;
        group->cells.remove(owner->key);
        auto &cells = owner->cells;
        cells.erase(std::find_if(cells.begin(), cells.end(),
                                 [cell](const auto &c) { return c.get() == cell; }));
        if (cells.empty()) {
            m_customers.remove(owner->key);
            delete owner;
        }
    }
    if (group->run.bills.isEmpty()) {
        m_groups.remove(group->key);
        delete group;
    }
}

void BillIndex::insertInto(Run &run, TCustBillItem *bill, quint64 seq)
{
    // Bills join at the end; only a bill placed again goes back to its place.
    const auto at =
        run.seqs.isEmpty() || run.seqs.last() < seq
            ? run.seqs.size()
            : std::lower_bound(run.seqs.cbegin(), run.seqs.cend(), seq) - run.seqs.cbegin();
    run.seqs.insert(at, seq);
    run.bills.insert(at, bill);
}

void BillIndex::eraseFrom(Run &run, quint64 seq)
{
    const auto it = std::lower_bound(run.seqs.cbegin(), run.seqs.cend(), seq);
    if (it == run.seqs.cend() || *it != seq)
        return;
    const qsizetype at = it - run.seqs.cbegin();
    run.seqs.removeAt(at);
    run.bills.removeAt(at);
}

std::optional<QList<TCustBillItem *>> BillIndex::bills(const QString &symbol)
{
    place();
    const Group *group = m_groups.value(IdKey(symbol));
    if (!group)
        return QList<TCustBillItem *>();
    const QList<TCustBillItem *> &bills = group->run.bills;
    for (const TCustBillItem *bill : bills)
        if (!SameId(bill->Symbol, symbol))
            return std::nullopt;
    return bills;
}

std::optional<QList<TCustBillItem *>> BillIndex::billsOfCustomer(const QString &custId)
{
    place();
    const Customer *owner = m_customers.value(IdKey(custId));
    if (!owner)
        return QList<TCustBillItem *>();
    QList<std::pair<quint64, TCustBillItem *>> all;
    for (const std::unique_ptr<Cell> &cell : owner->cells) {
        const Run &run = cell->run;
        for (qsizetype i = 0; i < run.bills.size(); ++i) {
            if (!SameId(run.bills.at(i)->CustId, custId))
                return std::nullopt;
            all.append({run.seqs.at(i), run.bills.at(i)});
        }
    }
    std::sort(all.begin(), all.end());
    QList<TCustBillItem *> out;
    out.reserve(all.size());
    for (const auto &[seq, bill] : all)
        out.append(bill);
    return out;
}

bool BillIndex::sumCell(Cell &cell)
{
    BillTotals &t = cell.totals;
    t = BillTotals();
    for (const TCustBillItem *b : std::as_const(cell.run.bills)) {
        if (!SameId(b->Symbol, cell.group->key) || !SameId(b->CustId, cell.customer->key))
            return false;
        ++t.count;
        t.qty += qint64(b->Qty) - b->CloseQty;
        t.amount += qint64(b->Amount) - b->CloseAmount;
        t.usedMrg += b->usedMrg;
        t.comm += b->Comm;
        t.prms += b->Prms;
        t.mtmpl += b->MTMpl;
    }
    return true;
}

std::optional<BillTotals> BillIndex::totals(const QString &custId)
{
    place();
    const Customer *owner = m_customers.value(IdKey(custId));
    if (!owner)
        return BillTotals();
    QVarLengthArray<Cell *, 16> cells;
    for (const std::unique_ptr<Cell> &cell : owner->cells)
        cells.append(cell.get());
    // The symbols in the order of their first bill in the list.
    std::sort(cells.begin(), cells.end(), [](const Cell *a, const Cell *b) {
        return a->group->run.seqs.constFirst() < b->group->run.seqs.constFirst();
    });
    BillTotals all;
    for (Cell *cell : cells) {
        if (cell->computedAt != cell->group->revision) {
            if (!sumCell(*cell))
                return std::nullopt;
            cell->computedAt = cell->group->revision;
        }
        all += cell->totals;
    }
    return all;
}

QStringList BillIndex::customersOf(const QString &symbol)
{
    place();
    const Group *group = m_groups.value(IdKey(symbol));
    return group ? group->cells.keys() : QStringList();
}
