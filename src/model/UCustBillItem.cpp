#include "model/UCustBillItem.h"

#include "foundation/CheckedInt.h"
#include "foundation/MemTable.h"
#include "foundation/SameId.h"
#include "model/ReportLayouts.h"
#include "model/UProducts.h"
#include "quotes/TTickData.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

const PropertyTable &TCustBill_Query::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TCustBill_Query, CustId),
        QVX_FIELD(TCustBill_Query, CompId),
        QVX_FIELD(TCustBill_Query, CustiType),
        QVX_FIELD(TCustBill_Query, BillState),
        QVX_FIELD(TCustBill_Query, Symbol),
        QVX_FIELD(TCustBill_Query, subCust),
        QVX_FIELD(TCustBill_Query, dtStart, PropKind::DateTime),
        QVX_FIELD(TCustBill_Query, dtEnd, PropKind::DateTime),
    });
    return table;
}

#define F(Name, ...) QVX_FIELD(TCustBillItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustBillItem::properties() const
{
    static const PropertyTable table({
        F(FId),
        F(BillId),
        F(CustId),
        F(Symbol),
        F(itype),
        F(stype),
        F(Qty),
        F(CloseQty),
        F(dUnit),
        F(UnitSize),
        F(Amount),
        F(CloseAmount),
        F(OpenPrice),
        F(Stop),
        F(Limit),
        F(ClosePrice),
        F(pips),
        F(Comm),
        F(Prms),
        F(MTMpl),
        F(Leverage),
        F(usedMrg),
        F(Price),
        F(dtOpen, PropKind::DateTime),
        F(StopMPips),
        F(AlertAlias),
        F(AlertEmail),
        F(ReOpenDt, PropKind::DateTime),
        F(validDt, PropKind::DateTime),
        F(RefBillId),
        F(State),
        F(reserved_1),
        F(reserved_2),
        F(reserved_3),
        F(reserved_4),
        F(reserved_5),
        F(reserved_6),
        F(CustName),
        F(CompId),
    });
    return table;
}
#undef F

std::unique_ptr<TCollectionItemEx> TCustBills::createItem() const
{
    m_indexValid = false;
    return std::make_unique<TCustBillItem>();
}

void TCustBills::Merge(const TCustBills &incoming)
{
    QStringList keys;
    {
        QMutexLocker locker(&mutex());
        QMutexLocker incomingLocker(&incoming.mutex());
        const qint32 expected =
            m_kind == OpenPositions ? TCustBillItem::OpenPosition : TCustBillItem::PendingOrder;
        for (qsizetype i = 0; i < incoming.Count(); ++i) {
            const TCustBillItem &bill = *incoming.at(i);
            keys.append(bill.BillId);
            if (bill.State != expected) {
                DeleteBill(bill.BillId);
                continue;
            }
            TCustBillItem *target = FindBill(bill.BillId);
            if (!target)
                target = Add();
            bill.AssignTo(*target);
            m_indexValid = false; // the symbol may have changed
            Revalue(*target);
        }
    }
    Announce(ListChange::Kind::Merged, keys);
}

void TCustBills::DeleteBill(const QString &billId)
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = Count() - 1; i >= 0; --i) {
        if (SameId(at(i)->BillId, billId)) {
            Delete(i);
            m_indexValid = false;
            return;
        }
    }
}

qsizetype TCustBills::IndexOfBill(const QString &billId) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i)
        if (SameId(at(i)->BillId, billId))
            return i;
    return -1;
}

TCustBillItem *TCustBills::FindBill(const QString &billId) const
{
    QMutexLocker locker(&mutex());
    const qsizetype i = IndexOfBill(billId);
    return i < 0 ? nullptr : at(i);
}

void TCustBills::Revalue(TCustBillItem &bill)
{
    const TProductItem *product = Products ? Products->FindProduct(bill.Symbol) : nullptr;
    if (!product)
        return;
    revalueBill(bill, *product);
    markStale(bill.Symbol);
    Changed = true;
}

void TCustBills::revalueBill(TCustBillItem &bill, const TProductItem &p)
{
    bill.ClosePrice = bill.isBuy() ? p.Bid : p.Ask;
    const double open = double(bill.Amount) - bill.CloseAmount;
    bill.PointValue = open * bill.dUnit * p.Rate;
    const double diff =
        bill.isBuy() ? bill.ClosePrice - bill.OpenPrice : bill.OpenPrice - bill.ClosePrice;
    // A point size of 0 from the server gives no points rather than a division by zero.
    // A NaN price pushed with a bill gives no points rather than a wild number.
    const double points = bill.dUnit != 0 ? std::nearbyint(diff / bill.dUnit) : 0;
    bill.pips = checkedInt<qint32>(points);
    bill.MTMpl = open * p.Rate * diff;
}

bool TCustBills::ApplyTick(const TTickData &tick)
{
    Changed = false;
    const TProductItem *product = Products ? Products->FindProduct(tick.symbolText()) : nullptr;
    if (!product)
        return false;
    if (m_kind == PendingOrders) {
        // A pending order would open at the price of its side.
        ForEachBillOfSymbol(product->Symbol, [product](TCustBillItem &bill) {
            bill.ClosePrice = bill.isBuy() ? product->Ask : product->Bid;
        });
        return false;
    }
    QMutexLocker locker(&mutex());
    bool matched = false;
    ForEachBillOfSymbol(product->Symbol, [&](TCustBillItem &bill) {
        revalueBill(bill, *product);
        matched = true;
    });
    if (matched)
        markStale(product->Symbol);
    Changed = matched;
    return matched;
}

void TCustBills::UpdateTick(const TTickData &tick)
{
    ApplyTick(tick);
}

void TCustBills::rebuildIndex() const
{
    m_groups.clear();
    m_groupOrder.clear();
    for (qsizetype i = 0; i < Count(); ++i) {
        const QString key = IdKey(at(i)->Symbol);
        auto it = m_groups.find(key);
        if (it == m_groups.end()) {
            it = m_groups.insert(key, SymbolGroup());
            m_groupOrder.append(key);
        }
        it->rows.append(i);
    }
    m_indexedCount = Count();
    m_indexValid = true;
}

bool TCustBills::rowsMatch(const QList<qsizetype> &rows, const QString &symbol) const
{
    for (const qsizetype row : rows)
        if (row >= Count() || !SameId(at(row)->Symbol, symbol))
            return false;
    return true;
}

QList<qsizetype> TCustBills::rowsOf(const QString &symbol) const
{
    if (!m_indexValid || m_indexedCount != Count())
        rebuildIndex();
    const QString key = IdKey(symbol);
    auto it = m_groups.constFind(key);
    if (it != m_groups.cend() && rowsMatch(it->rows, symbol))
        return it->rows;
    // A bill changed its symbol behind the index's back.
    if (it != m_groups.cend()) {
        rebuildIndex();
        it = m_groups.constFind(key);
    }
    return it == m_groups.cend() ? QList<qsizetype>() : it->rows;
}

void TCustBills::markStale(const QString &symbol) const
{
    if (!m_indexValid)
        return; // a rebuild makes every group stale
    const auto it = m_groups.find(IdKey(symbol));
    if (it != m_groups.end())
        it->totalsStale = true;
    else
        m_indexValid = false;
}

BillTotals TCustBills::CustomerTotals(const QString &custId) const
{
    QMutexLocker locker(&mutex());
    if (!m_indexValid || m_indexedCount != Count())
        rebuildIndex();
    const bool sameCustomer = SameId(m_totalsCustId, custId);
    m_totalsCustId = custId;
    BillTotals all;
    for (const QString &key : std::as_const(m_groupOrder)) {
        SymbolGroup &group = m_groups[key];
        if (group.totalsStale || !sameCustomer) {
            group.totals = BillTotals();
            for (const qsizetype row : std::as_const(group.rows)) {
                const TCustBillItem &b = *at(row);
                if (!SameId(b.CustId, custId))
                    continue;
                BillTotals &t = group.totals;
                ++t.count;
                t.qty += qint64(b.Qty) - b.CloseQty;
                t.amount += qint64(b.Amount) - b.CloseAmount;
                t.usedMrg += b.usedMrg;
                t.comm += b.Comm;
                t.prms += b.Prms;
                t.mtmpl += b.MTMpl;
            }
            group.totalsStale = false;
        }
        const BillTotals &t = group.totals;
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

bool TCustBills::SaveToDataSet(MemTable &table) const
{
    QMutexLocker locker(&mutex());
    const qsizetype limitColumn = table.fieldIndex(u"LIMIT_"_s);
    for (qsizetype i = 0; i < Count(); ++i) {
        const qsizetype row = table.appendRow();
        if (row < 0 || !copyRecordToRow(*at(i), table, row))
            return false;
        if (limitColumn >= 0 && !table.field(limitColumn).readOnly)
            table.setValue(row, limitColumn, at(i)->Limit);
    }
    return true;
}

void TCustBills::CreateFields(MemTable &table)
{
    CreateLayout(table, BillLayout());
}
