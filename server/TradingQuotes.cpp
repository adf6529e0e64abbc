// What quotes and the day do to the books: pending fills, stops and limits,
// stop-out and the daily premium.
#include "TradingEngine.h"

#include "AccountBook.h"
#include "OrderChecks.h"
#include "ServerStore.h"
#include "foundation/SameId.h"
#include "model/ModelMath.h"
#include "model/TCustHistorys.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/MessageCodes.h"

#include <QSet>

using namespace Qt::StringLiterals;
using OrderChecks::PriceEpsilon;

void TradingEngine::applyQuotes(const QList<TTickData> &ticks)
{
    // Triggers are checked against each quote of the batch, so a level crossed
    // and left again within one batch still counts; fills and closes then take
    // the current market price.
    QSet<QString> symbols;
    for (const TTickData &tick : ticks) {
        m_positions.ApplyTick(tick);
        m_pending.UpdateTick(tick);
        const QString symbol = tick.symbolText();
        checkTriggers(symbol, tick.Bid, tick.Ask);
        symbols.insert(symbol);
    }
    // Only the customers holding a quoted symbol can have moved; each one's totals
    // are kept by the list, so the check costs what they hold, not the book. One
    // holding several of the symbols is checked once.
    QStringList customers;
    if (symbols.size() == 1) {
        customers = m_positions.CustomersOfSymbol(*symbols.cbegin());
    } else {
        QSet<QString> holders;
        for (const QString &symbol : symbols)
            for (const QString &custId : m_positions.CustomersOfSymbol(symbol))
                holders.insert(custId);
        customers = holders.values();
    }
    const int level = forceSellLevel();
    for (const QString &custId : std::as_const(customers))
        checkStopOut(custId, level);
}

void TradingEngine::checkTriggers(const QString &symbol, double bid, double ask)
{
    const TProductItem *p = m_products.FindProduct(symbol);
    if (!p || p->Bid <= 0)
        return;
    // Ids first: filling and closing change the lists being walked.
    QStringList fills;
    m_pending.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &order) {
        const double market = order.isBuy() ? ask : bid;
        const bool limit = order.stype == "EL"_L1;
        const bool reached = order.isBuy() == limit ? market <= order.OpenPrice + PriceEpsilon
                                                    : market >= order.OpenPrice - PriceEpsilon;
        if (reached)
            fills.append(order.BillId);
    });
    for (const QString &id : fills)
        if (TCustBillItem *order = m_pending.FindBill(id))
            fillPending(*order, *p);
    QList<QPair<QString, QString>> closes;
    m_positions.ForEachBillOfSymbol(symbol, [&](const TCustBillItem &bill) {
        const bool buy = bill.isBuy();
        const double market = buy ? bid : ask;
        if (bill.Stop > 0 &&
            (buy ? market <= bill.Stop + PriceEpsilon : market >= bill.Stop - PriceEpsilon))
            closes.append({bill.BillId, u"止损平仓"_s});
        else if (bill.Limit > 0 &&
                 (buy ? market >= bill.Limit - PriceEpsilon : market <= bill.Limit + PriceEpsilon))
            closes.append({bill.BillId, u"止盈平仓"_s});
    });
    for (const auto &[id, reason] : closes)
        if (TCustBillItem *bill = m_positions.FindBill(id))
            closePart(*bill, bill->Qty - bill->CloseQty, reason);
}

void TradingEngine::checkStopOut(const QString &custId, int level)
{
    TCustomerItem *c = m_book.customer(custId);
    if (!c)
        return;
    bool closed = false;
    for (c->Recalc(); c->usedMrg > 0 && c->RiskRatio() < level; c->Recalc()) {
        // The position losing most goes first.
        TCustBillItem *worst = nullptr;
        m_positions.ForEachBillOfCustomer(c->CustId, [&worst](TCustBillItem &b) {
            if (!worst || b.MTMpl < worst->MTMpl)
                worst = &b;
        });
        if (!worst)
            break;
        closePart(*worst, worst->Qty - worst->CloseQty, u"强制平仓"_s);
        closed = true;
    }
    if (!closed)
        return;
    const QString text = u"您的账户风险率低于 %1%，系统已强制平仓。"_s.arg(level);
    for (const AccountBook::StoredMail &mail : m_book.mail(c->CustId, u"强制平仓通知"_s, text))
        Q_EMIT push(mail.custId, MessageCodes::Mails, mail.record);
}

void TradingEngine::rollover()
{
    QSet<QString> customers;
    for (qsizetype i = 0; i < m_positions.Count(); ++i) {
        TCustBillItem &bill = *m_positions.at(i);
        const TProductItem *p = m_products.FindProduct(bill.Symbol);
        const TCustomerItem *c = m_book.customer(bill.CustId);
        if (!p || !c)
            continue;
        const TCompParamItem *cp = m_book.compParams().FindCompParam(c->CompId, p->Symbol);
        const double perLot =
            bill.isBuy() ? (cp ? cp->PrmBuy : p->PrmBuy) : (cp ? cp->PrmSell : p->PrmSell);
        const double premium = roundToCents(perLot * LotsOf(*p, bill.Amount - bill.CloseAmount));
        if (premium == 0)
            continue;
        bill.Prms = roundToCents(bill.Prms + premium);
        m_positions.BillChanged(bill);
        m_store.put(ServerStore::Keyed::Bills, bill.BillId, bill.encoded());
        log(bill, u"隔夜仓息"_s, premium);
        pushBill(MessageCodes::PositionsDelta, bill);
        customers.insert(IdKey(bill.CustId));
    }
    for (const QString &custId : customers) {
        pushCustomer(custId);
        checkStopOut(custId, forceSellLevel());
    }
}

void TradingEngine::rolloverIfDue()
{
    const qint64 day = qint64(std::floor(m_book.serverNow()));
    const qint64 last = m_store.value(u"rollover_day"_s, 0);
    if (last == 0) {
        m_store.setValue(u"rollover_day"_s, day);
        return;
    }
    if (day <= last)
        return;
    m_store.setValue(u"rollover_day"_s, day);
    rollover();
}
