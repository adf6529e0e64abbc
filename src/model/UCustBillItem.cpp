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

TCustBills::TCustBills(ListKind kind) : m_kind(kind) {}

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
    BillChanged(bill);
    const TProductItem *product = Products ? Products->FindProduct(bill.Symbol) : nullptr;
    if (!product)
        return;
    revalueBill(bill, *product);
    Changed = true;
}

void TCustBills::BillChanged(TCustBillItem &bill)
{
    QMutexLocker locker(&mutex());
    if (m_indexValid)
        m_index.changed(&bill);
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
        index().revalued(product->Symbol);
    Changed = matched;
    return matched;
}

void TCustBills::UpdateTick(const TTickData &tick)
{
    ApplyTick(tick);
}

bool TCustBills::CanHoldTick(const TTickData &tick) const
{
    constexpr double MaxPoints = 2147483647.0, MaxMoney = 1e15;
    const TProductItem *product = Products ? Products->FindProduct(tick.symbolText()) : nullptr;
    if (m_kind != OpenPositions || !product)
        return true;
    bool holds = true;
    ForEachBillOfSymbol(product->Symbol, [&](const TCustBillItem &bill) {
        const double close = bill.isBuy() ? tick.Bid : tick.Ask;
        const double diff = bill.isBuy() ? close - bill.OpenPrice : bill.OpenPrice - close;
        const double points = bill.dUnit != 0 ? diff / bill.dUnit : 0;
        const double money = (double(bill.Amount) - bill.CloseAmount) * product->Rate * diff;
        // Written so that a NaN a bill brought does not hold up its symbol's quotes.
        holds = holds && !(std::abs(points) > MaxPoints) && !(std::abs(money) > MaxMoney);
    });
    return holds;
}

void TCustBills::recordInserted(qsizetype index)
{
    ++m_structure;
    if (m_indexValid && index == Count() - 1)
        m_index.appended(at(index));
    else
        m_indexValid = false; // put in front of others: the order is read again
}

void TCustBills::recordRemoving(qsizetype index)
{
    ++m_structure;
    if (m_indexValid)
        m_index.removing(at(index));
}

void TCustBills::recordsClearing()
{
    ++m_structure;
    m_index.clear();
    m_indexValid = true;
}

BillIndex &TCustBills::index() const
{
    if (!m_indexValid) {
        m_index.clear();
        for (qsizetype i = 0; i < Count(); ++i)
            m_index.appended(at(i));
        m_indexValid = true;
    }
    return m_index;
}

bool TCustBills::holds(const TCustBillItem *bill) const
{
    return index().holds(bill);
}

QList<TCustBillItem *> TCustBills::billsOfSymbol(const QString &symbol) const
{
    if (std::optional<QList<TCustBillItem *>> bills = index().bills(symbol))
        return *bills;
    // A bill changed its symbol behind the index's back.
    m_indexValid = false;
    return index().bills(symbol).value_or(QList<TCustBillItem *>());
}

QList<TCustBillItem *> TCustBills::billsOfCustomer(const QString &custId) const
{
    if (std::optional<QList<TCustBillItem *>> bills = index().billsOfCustomer(custId))
        return *bills;
    m_indexValid = false;
    return index().billsOfCustomer(custId).value_or(QList<TCustBillItem *>());
}

QStringList TCustBills::CustomersOfSymbol(const QString &symbol) const
{
    QMutexLocker locker(&mutex());
    return index().customersOf(symbol);
}

BillTotals TCustBills::CustomerTotals(const QString &custId) const
{
    QMutexLocker locker(&mutex());
    if (std::optional<BillTotals> totals = index().totals(custId))
        return *totals;
    m_indexValid = false;
    return index().totals(custId).value_or(BillTotals());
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
