#include "model/TCustHistorys.h"

#include "model/ReportLayouts.h"

#define F(Name, ...) QVX_FIELD(TCustHistoryItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustHistoryItem::properties() const
{
    static const PropertyTable table({
        F(FID),         F(OPENBILLID),
        F(CLOSEBILLID), F(CUSTID),
        F(SYMBOL),      F(ITYPE),
        F(QTY),         F(DUNIT),
        F(UNITSIZE),    F(AMOUNT),
        F(OPENPRICE),   F(OPENDT, PropKind::DateTime),
        F(CLOSEPRICE),  F(CLOSEDT, PropKind::DateTime),
        F(Stop),        F(Limit),
        F(PIPS),        F(MTMPL),
        F(Comm),        F(Prms),
        F(Netpl),       F(LEVERAGE),
        F(STATE),       F(reserved_1),
        F(reserved_2),  F(reserved_3),
        F(reserved_4),  F(reserved_5),
        F(reserved_6),  F(CustName),
        F(CompId),
    });
    return table;
}
#undef F

void TCustHistorys::CreateFields(MemTable &table)
{
    CreateLayout(table, HistoryLayout());
}

#define F(Name, ...) QVX_FIELD(TCustTradeLogItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustTradeLogItem::properties() const
{
    static const PropertyTable table({
        F(FID),
        F(BILLID),
        F(CUSTID),
        F(SYMBOL),
        F(ITYPE),
        F(STYPE),
        F(MESSAGE),
        F(PRICE),
        F(AMOUNT),
        F(DTOPEN, PropKind::DateTime),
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
