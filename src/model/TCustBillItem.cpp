#include "model/TCustBillItem.h"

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
