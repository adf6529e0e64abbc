#pragma once

#include "foundation/UCollectionEx.h"
#include "model/ListChange.h"

#include <QString>

// One closed trade.
class TCustHistoryItem final : public TCollectionDBItem
{
public:
    qint32 FID = 0;
    QString OPENBILLID;
    QString CLOSEBILLID;
    QString CUSTID;
    QString SYMBOL;
    qint32 ITYPE = 0;
    qint32 QTY = 0;
    double DUNIT = 0;
    qint32 UNITSIZE = 0;
    qint32 AMOUNT = 0;
    double OPENPRICE = 0;
    double OPENDT = 0;
    double CLOSEPRICE = 0;
    double CLOSEDT = 0;
    double Stop = 0;
    double Limit = 0;
    double PIPS = 0;
    double MTMPL = 0;
    double Comm = 0;
    double Prms = 0;
    double Netpl = 0; // net profit
    qint32 LEVERAGE = 0;
    qint32 STATE = 0;
    qint32 reserved_1 = 0;
    qint32 reserved_2 = 0;
    QString reserved_3;
    QString reserved_4;
    double reserved_5 = 0;
    double reserved_6 = 0;
    QString CustName;
    QString CompId;

    const PropertyTable &properties() const override;
};

// The closed trades; the list announces every read (listChanged).
class TCustHistorys final : public TAnnouncedList<TCustHistoryItem, &TCustHistoryItem::CLOSEBILLID>
{
public:
    // The report dataset of closed trades.
    static void CreateFields(MemTable &table);

protected:
    const char *className() const override { return "TCustHistorys"; }
};

// One entry of the trade log.
class TCustTradeLogItem final : public TCollectionDBItem
{
public:
    qint32 FID = 0;
    QString BILLID;
    QString CUSTID;
    QString SYMBOL;
    qint32 ITYPE = 0;
    QString STYPE;
    QString MESSAGE;
    double PRICE = 0;
    qint32 AMOUNT = 0;
    double DTOPEN = 0;
    qint32 reserved_1 = 0;
    qint32 reserved_2 = 0;
    QString reserved_3;
    QString reserved_4;
    double reserved_5 = 0;
    double reserved_6 = 0;
    QString CustName;
    QString CompId;

    const PropertyTable &properties() const override;
};

class TCustTradeLogs final : public TCollectionOf<TCustTradeLogItem, TCollectionDBEx>
{
protected:
    const char *className() const override { return "TCustTradeLogs"; }
};
