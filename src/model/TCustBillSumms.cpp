#include "model/TCustBillSumms.h"

#include "foundation/SameId.h"
#include "model/UCustBillItem.h"
#include "quotes/TTickData.h"

#include <QMutexLocker>

const PropertyTable &TCustBillSumm::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TCustBillSumm, SumOpenPrice),
        QVX_FIELD(TCustBillSumm, SumMTMpl),
        QVX_FIELD(TCustBillSumm, CurPrice),
        QVX_FIELD(TCustBillSumm, TotalAmount),
        QVX_FIELD(TCustBillSumm, TotalQty),
        QVX_FIELD(TCustBillSumm, itype),
        QVX_FIELD(TCustBillSumm, Symbol),
        QVX_FIELD(TCustBillSumm, CustId),
    });
    return table;
}

void TCustBillSumms::Rebuild()
{
    // The summary lock before the positions' lock, as everywhere.
    QMutexLocker locker(&mutex());
    Clear();
    if (!Positions)
        return;
    QMutexLocker positionsLocker(&Positions->mutex());
    for (qsizetype i = 0; i < Positions->Count(); ++i) {
        const TCustBillItem &bill = *Positions->at(i);
        if (FindSumm(bill.Symbol, bill.itype))
            continue;
        TCustBillSumm *summ = Add();
        summ->Symbol = bill.Symbol;
        summ->itype = bill.itype;
        summ->CustId = bill.CustId;
        compute(*summ);
    }
}

TCustBillSumm *TCustBillSumms::FindSumm(const QString &symbol, qint32 side) const
{
    QMutexLocker locker(&mutex());
    for (qsizetype i = 0; i < Count(); ++i)
        if (at(i)->itype == side && SameId(at(i)->Symbol, symbol))
            return at(i);
    return nullptr;
}

void TCustBillSumms::compute(TCustBillSumm &summ) const
{
    summ.SumOpenPrice = 0;
    summ.SumMTMpl = 0;
    summ.CurPrice = 0;
    qint64 amount = 0;
    qint64 qty = 0;
    Positions->ForEachBillOfSymbol(summ.Symbol, [&](const TCustBillItem &bill) {
        if (bill.itype != summ.itype)
            return;
        qty += bill.Qty;
        amount += bill.Amount;
        summ.SumOpenPrice += bill.OpenPrice;
        summ.CurPrice = bill.ClosePrice;
        summ.SumMTMpl += bill.MTMpl;
    });
    summ.TotalAmount = qint32(amount);
    summ.TotalQty = qint32(qty);
}

bool TCustBillSumms::ApplyTick(const TTickData &tick)
{
    QMutexLocker locker(&mutex());
    if (!Positions)
        return false;
    const QString symbol = tick.symbolText();
    bool matched = false;
    for (qsizetype i = 0; i < Count(); ++i) {
        TCustBillSumm &summ = *at(i);
        if (!SameId(summ.Symbol, symbol))
            continue;
        compute(summ);
        matched = true;
    }
    return matched;
}

void TCustBillSumms::UpdateTick(const TTickData &tick)
{
    ApplyTick(tick);
}
