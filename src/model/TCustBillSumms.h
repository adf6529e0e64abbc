#pragma once

#include "foundation/UCollectionEx.h"
#include "quotes/TickObserver.h"

#include <QString>

class TCustBills;
class TProducts;

// The open positions of one symbol and side, summed up.
class TCustBillSumm final : public TCollectionDBItem
{
public:
    double SumOpenPrice = 0;
    double SumMTMpl = 0;
    double CurPrice = 0; // the ClosePrice of the last position counted
    qint32 TotalAmount = 0;
    qint32 TotalQty = 0;
    qint32 itype = 0;
    QString Symbol;
    QString CustId;

    const PropertyTable &properties() const override;
};

// One summary per (symbol, side) of the open positions.
class TCustBillSumms final : public TCollectionOf<TCustBillSumm, TCollectionDBEx>,
                             public TTickObserver
{
public:
    TCustBills *Positions = nullptr; // not owned
    TProducts *Products = nullptr;   // not owned

    // Recomputes every summary from the open positions.
    void Rebuild();
    TCustBillSumm *FindSumm(const QString &symbol, qint32 side) const;
    // The quote hook's work; true when summaries of the quote's symbol were recomputed.
    bool ApplyTick(const TTickData &tick);
    void UpdateTick(const TTickData &tick) override;

protected:
    const char *className() const override { return "TCustBillSumms"; }

private:
    void compute(TCustBillSumm &summ) const;
};
