// The trade log and the pushes that tell a customer what changed.
#include "TradingEngine.h"

#include "AccountBook.h"
#include "ServerStore.h"
#include "model/TCustHistorys.h"
#include "model/UCustomers.h"
#include "net/MessageCodes.h"

void TradingEngine::log(const TCustBillItem &bill, const QString &message, double price)
{
    TCustTradeLogItem entry;
    entry.BILLID = bill.BillId;
    entry.CUSTID = bill.CustId;
    entry.SYMBOL = bill.Symbol;
    entry.ITYPE = bill.itype;
    entry.STYPE = bill.stype;
    entry.MESSAGE = message;
    entry.PRICE = price;
    entry.AMOUNT = bill.Amount - bill.CloseAmount;
    entry.DTOPEN = m_book.serverNow();
    entry.CustName = bill.CustName;
    entry.CompId = bill.CompId;
    const qint64 row =
        m_store.append(ServerStore::Journal::TradeLogs, bill.CustId, entry.DTOPEN, {});
    entry.FID = int(row);
    m_store.rewrite(ServerStore::Journal::TradeLogs, row, entry.encoded());
}

void TradingEngine::pushBill(quint16 code, const TCustBillItem &bill)
{
    Q_EMIT push(bill.CustId, code, bill.encoded());
}

void TradingEngine::pushCustomer(const QString &custId)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c)
        return;
    c->Recalc();
    m_book.saveCustomer(*c);
    Q_EMIT push(c->CustId, MessageCodes::Customer, c->encoded());
}
