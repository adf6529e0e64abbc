#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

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
