#include "model/UCustFunds.h"

#include "model/ReportLayouts.h"

const PropertyTable &TCustFund_Query::properties() const
{
    static const PropertyTable table({
        QVX_FIELD(TCustFund_Query, CustId),
        QVX_FIELD(TCustFund_Query, CompId),
        QVX_FIELD(TCustFund_Query, CustiType),
        QVX_FIELD(TCustFund_Query, stype),
        QVX_FIELD(TCustFund_Query, SubCust),
        QVX_FIELD(TCustFund_Query, dtStart, PropKind::DateTime),
        QVX_FIELD(TCustFund_Query, dtEnd, PropKind::DateTime),
        QVX_FIELD(TCustFund_Query, ProState),
    });
    return table;
}

#define F(Name, ...) QVX_FIELD(TCustFundItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustFundItem::properties() const
{
    static const PropertyTable table({
        F(FID),
        F(CUSTID),
        F(BILLID),
        F(SYMBOL),
        F(ITYPE),
        F(QTY),
        F(OPENPRICE),
        F(CLOSEPRICE),
        F(DTOPEN, PropKind::DateTime),
        F(DTCLOSE, PropKind::DateTime),
        F(STYPE),
        F(FUNDTYPE),
        F(BILLTYPE),
        F(DES),
        F(BEFAMOUNT),
        F(AMOUNT),
        F(LASTAMOUNT),
        F(DTLOG, PropKind::DateTime),
        F(AUTODO),
        F(ACTIVE),
        F(CustName),
        F(CompId),
    });
    return table;
}
#undef F

void TCustFunds::CreateFields(MemTable &table)
{
    CreateLayout(table, FundListLayout());
}

#define F(Name, ...) QVX_FIELD(TCustFundSummItem, Name __VA_OPT__(, ) __VA_ARGS__)
const PropertyTable &TCustFundSummItem::properties() const
{
    static const PropertyTable table({
        F(iCustId),
        F(CustId),
        F(compid),
        F(CompName),
        F(custname),
        F(Sale),
        F(dtStart, PropKind::DateTime),
        F(dtEnd, PropKind::DateTime),
        F(Balance_Start),
        F(Amount_DP),
        F(Amount_WH),
        F(Amount_PL),
        F(Amount_CF),
        F(Amount_PF),
        F(Amount_FC),
        F(Amount_AD),
        F(Amount_DV),
        F(Balance_End),
        F(Balance),
        F(Equity),
        F(usedMrg),
        F(MTMpl),
        F(HBillQty),
        F(HBillAmount),
        F(HBillNum),
    });
    return table;
}
#undef F

void TCustFundSumms::CreateFields(MemTable &table)
{
    CreateLayout(table, FundSummaryLayout());
}
