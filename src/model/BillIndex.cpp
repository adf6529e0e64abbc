#include "model/BillIndex.h"

#include "foundation/SameId.h"

#include <QVarLengthArray>
#include <algorithm>

void BillIndex::clear()
{
    m_groups.clear();
    m_symbolsOf.clear();
    m_entries.clear();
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
        erase(*it);
        m_entries.erase(it);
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
    if (it->symbol == IdKey(bill->Symbol) && it->customer == IdKey(bill->CustId)) {
        if (Cell *cell = cellOf(it->symbol, it->customer))
            cell->computedAt = 0;
        return;
    }
    const quint64 seq = it->seq;
    erase(*it);
    m_entries.erase(it);
    insert(bill, seq);
}

void BillIndex::revalued(const QString &symbol)
{
    const auto it = m_groups.find(IdKey(symbol));
    if (it != m_groups.end())
        ++it->revision;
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
    Entry entry{seq, IdKey(bill->Symbol), IdKey(bill->CustId)};
    Group &group = m_groups[entry.symbol];
    insertInto(group.run, bill, seq);
    auto cell = group.cells.find(entry.customer);
    if (cell == group.cells.end()) {
        cell = group.cells.insert(entry.customer, Cell());
        m_symbolsOf[entry.customer].append(entry.symbol);
    }
    insertInto(cell->run, bill, seq);
    cell->computedAt = 0;
    m_entries.insert(bill, std::move(entry));
}

void BillIndex::erase(const Entry &entry)
{
    const auto group = m_groups.find(entry.symbol);
    if (group == m_groups.end())
        return;
    eraseFrom(group->run, entry.seq);
    const auto cell = group->cells.find(entry.customer);
    if (cell != group->cells.end()) {
        eraseFrom(cell->run, entry.seq);
        cell->computedAt = 0;
        if (cell->run.bills.isEmpty()) {
            group->cells.erase(cell);
            QStringList &symbols = m_symbolsOf[entry.customer];
            symbols.removeOne(entry.symbol);
            if (symbols.isEmpty())
                m_symbolsOf.remove(entry.customer);
        }
    }
    if (group->run.bills.isEmpty())
        m_groups.erase(group);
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
    const auto it = m_groups.constFind(IdKey(symbol));
    if (it == m_groups.cend())
        return QList<TCustBillItem *>();
    for (const TCustBillItem *bill : it->run.bills)
        if (!SameId(bill->Symbol, symbol))
            return std::nullopt;
    return it->run.bills;
}

std::optional<QList<TCustBillItem *>> BillIndex::billsOfCustomer(const QString &custId)
{
    place();
    const QString key = IdKey(custId);
    const auto symbols = m_symbolsOf.constFind(key);
    if (symbols == m_symbolsOf.cend())
        return QList<TCustBillItem *>();
    QList<std::pair<quint64, TCustBillItem *>> all;
    for (const QString &symbol : *symbols) {
        const Cell *cell = cellOf(symbol, key);
        if (!cell)
            return std::nullopt;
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

bool BillIndex::sumCell(Cell &cell, const QString &symbol, const QString &customer)
{
    BillTotals &t = cell.totals;
    t = BillTotals();
    for (const TCustBillItem *b : std::as_const(cell.run.bills)) {
        if (!SameId(b->Symbol, symbol) || !SameId(b->CustId, customer))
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
    const QString key = IdKey(custId);
    const auto symbols = m_symbolsOf.constFind(key);
    if (symbols == m_symbolsOf.cend())
        return BillTotals();
    struct Part
    {
        quint64 first; // the seq of the symbol's first bill in the list
        Group *group;
        Cell *cell;
        const QString *symbol;
    };
    QVarLengthArray<Part, 16> parts;
    for (const QString &symbol : *symbols) {
        const auto group = m_groups.find(symbol);
        Cell *cell = cellOf(symbol, key);
        if (!cell)
            return std::nullopt;
        parts.append({group->run.seqs.first(), &*group, cell, &symbol});
    }
    std::sort(parts.begin(), parts.end(),
              [](const Part &a, const Part &b) { return a.first < b.first; });
    BillTotals all;
    for (const Part &part : parts) {
        Cell &cell = *part.cell;
        if (cell.computedAt != part.group->revision) {
            if (!sumCell(cell, *part.symbol, key))
                return std::nullopt;
            cell.computedAt = part.group->revision;
        }
        const BillTotals &t = cell.totals;
        all.count += t.count;
        all.qty += t.qty;
        all.amount += t.amount;
        all.usedMrg += t.usedMrg;
        all.comm += t.comm;
        all.prms += t.prms;
        all.mtmpl += t.mtmpl;
    }
    return all;
}

BillIndex::Cell *BillIndex::cellOf(const QString &symbol, const QString &customer)
{
    const auto group = m_groups.find(symbol);
    if (group == m_groups.end())
        return nullptr;
    const auto cell = group->cells.find(customer);
    return cell == group->cells.end() ? nullptr : &*cell;
}

QStringList BillIndex::customersOf(const QString &symbol)
{
    place();
    QStringList out;
    const auto it = m_groups.constFind(IdKey(symbol));
    if (it != m_groups.cend())
        for (const Cell &cell : it->cells)
            out.append(cell.run.bills.first()->CustId);
    return out;
}
