#pragma once

#include "foundation/UCollectionEx.h"

#include <QString>

// The query record of fund and fund summary requests.
class TCustFund_Query final : public TCollectionDBItem
{
public:
    QString CustId;
    QString CompId;
    qint32 CustiType = 0; // the customer's account type
    QString stype;        // fund type filter; empty = all
    qint32 SubCust = 0;   // 1 = include subordinate customers
    double dtStart = 0;
    double dtEnd = 0;
    qint32 ProState = 0;

    const PropertyTable &properties() const override;
};

// One money movement of an account; FUNDTYPE is one of the FundType codes.
class TCustFundItem final : public TCollectionDBItem
{
public:
    qint32 FID = 0;
    QString CUSTID;
    QString BILLID;
    QString SYMBOL;
    qint32 ITYPE = 0;
    qint32 QTY = 0;
    double OPENPRICE = 0;
    double CLOSEPRICE = 0;
    double DTOPEN = 0;
    double DTCLOSE = 0;
    QString STYPE;
    QString FUNDTYPE;
    QString BILLTYPE;
    QString DES;
    double BEFAMOUNT = 0; // balance before
    double AMOUNT = 0;
    double LASTAMOUNT = 0; // balance after
    double DTLOG = 0;      // booking time
    qint32 AUTODO = 0;
    qint32 ACTIVE = 0;
    QString CustName;
    QString CompId;

    const PropertyTable &properties() const override;
};

class TCustFunds final : public TCollectionOf<TCustFundItem, TCollectionDBEx>
{
public:
    // The report dataset of fund movements.
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCustFunds"; }
};

// The fund figures of one customer for a period.
class TCustFundSummItem final : public TCollectionDBItem
{
public:
    qint32 iCustId = 0;
    QString CustId;
    QString compid;
    QString CompName;
    QString custname;
    QString Sale;
    double dtStart = 0;
    double dtEnd = 0;
    double Balance_Start = 0;
    double Amount_DP = 0;
    double Amount_WH = 0;
    double Amount_PL = 0;
    double Amount_CF = 0;
    double Amount_PF = 0;
    double Amount_FC = 0;
    double Amount_AD = 0;
    double Amount_DV = 0;
    double Balance_End = 0;
    double Balance = 0;
    double Equity = 0;
    double usedMrg = 0;
    double MTMpl = 0;
    qint32 HBillQty = 0;
    qint32 HBillAmount = 0;
    double HBillNum = 0;

    const PropertyTable &properties() const override;
};

class TCustFundSumms final : public TCollectionOf<TCustFundSummItem, TCollectionDBEx>
{
public:
    // The report dataset of fund summaries.
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCustFundSumms"; }
};

// The fund movement types: the codes of FUNDTYPE and the suffixes of the summary
// amounts, with their names.
struct FundType
{
    const char *code;
    const char *name; // UTF-8
};
inline constexpr FundType FundTypes[] = {
    {"DP", "存款"},   {"WH", "取款"},     {"PL", "盈亏"}, {"PF", "仓息"},
    {"CF", "加工费"}, {"FC", "财务费用"}, {"AD", "调整"}, {"DV", "红利"},
};
