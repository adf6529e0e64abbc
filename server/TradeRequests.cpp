// The account, query and order requests of the trading port.
#include "AccountBook.h"
#include "DecodeRecord.h"
#include "Market.h"
#include "ServerErrorIds.h"
#include "ServerStore.h"
#include "SessionLink.h"
#include "TradeService.h"
#include "TradingEngine.h"
#include "WriteGroup.h"
#include "foundation/SameId.h"
#include "foundation/TextCodec.h"
#include "model/TCustHistorys.h"
#include "model/UCustFunds.h"
#include "model/UMails.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"

using namespace Qt::StringLiterals;

namespace {

QString fixedText(const QByteArray &body, qsizetype offset, qsizetype width)
{
    const QByteArray field = body.mid(offset, width);
    const qsizetype end = field.indexOf('\0');
    return fromCp936(end < 0 ? field : field.left(end));
}

// The records of a bill list that belong to custId (and symbol, when given).
QByteArray billsOf(const TCustBills &bills, const QString &custId, const QString &symbol)
{
    // The customer's own bills, not a pass over the book: every login asks.
    QByteArray out;
    bills.ForEachBillOfCustomer(custId, [&](const TCustBillItem &b) {
        if (symbol.isEmpty() || SameId(b.Symbol, symbol))
            out += b.encoded();
    });
    return out;
}

QByteArray journalOf(const ServerStore &store, ServerStore::Journal table, const QString &custId,
                     double from, double to)
{
    QByteArray out;
    store.forEachOf(table, custId, from, to,
                    [&out](qint64, const QByteArray &record) { out += record; });
    return out;
}

} // namespace

void TradeService::handleAccount(SessionLink *session, quint32 correlation, quint16 code,
                                 const QByteArray &body, const QString &custId)
{
    const QString idText = fromCp936(body);
    switch (code) {
    case MessageCodes::SysParams:
        answer(session, correlation, code, m_book.sysParams().encoded());
        return;
    case MessageCodes::Company:
        if (const TCompanyItem *comp = m_book.company(idText)) {
            TCompanyItem copy;
            comp->AssignTo(copy);
            copy.Password.clear();
            answer(session, correlation, code, copy.encoded());
        } else {
            refuse(session, correlation, ErrorIds::Refused);
        }
        return;
    case MessageCodes::CompParams: {
        QByteArray out;
        const TCompParams &params = m_book.compParams();
        for (qsizetype i = 0; i < params.Count(); ++i)
            if (SameId(params.at(i)->CompId, idText))
                out += params.at(i)->encoded();
        answer(session, correlation, code, out);
        return;
    }
    case MessageCodes::Customer:
        if (!SameId(idText, custId)) {
            refuse(session, correlation, ErrorIds::InvalidAccount);
            return;
        }
        m_book.customer(custId)->Recalc();
        answer(session, correlation, code, m_book.customer(custId)->encoded());
        return;
    case MessageCodes::Products:
        answer(session, correlation, code, m_market.products().encoded());
        return;
    case MessageCodes::AccountRefresh:
        if (SameId(idText, custId))
            pushAccount(session, custId);
        return;
    case MessageCodes::PushStart:
        m_clients[session].pushStarted = true;
        deliverMails(custId);
        return;
    case MessageCodes::ChangePassword:
        handlePassword(session, correlation, body, custId);
        return;
    default:
        return;
    }
}

void TradeService::pushAccount(SessionLink *session, const QString &custId)
{
    const double now = m_book.serverNow();
    const auto push = [this, session](quint16 code, const QByteArray &body) {
        m_writes.push(session, TradingPayload::build(0, code, body));
    };
    push(MessageCodes::PositionsFull, billsOf(m_engine.positions(), custId, {}));
    push(MessageCodes::PendingFull, billsOf(m_engine.pending(), custId, {}));
    push(MessageCodes::History,
         journalOf(m_store, ServerStore::Journal::History, custId, now - 1, now));
    TCustomerItem *c = m_book.customer(custId);
    c->Recalc();
    push(MessageCodes::Customer, c->encoded());
}

void TradeService::handlePassword(SessionLink *session, quint32 correlation, const QByteArray &body,
                                  const QString &custId)
{
    bool changed = false;
    const bool stored =
        body.size() == 41 && SameId(fixedText(body, 0, 20), custId) &&
        m_writes.run([&] { changed = m_book.changePassword(custId, fixedText(body, 21, 20)); });
    if (!stored || !changed) {
        refuse(session, correlation, ErrorIds::PasswordChangeFailed);
        return;
    }
    answerStored(session, correlation, MessageCodes::AnswerOk, {});
}

void TradeService::handleQuery(SessionLink *session, quint32 correlation, quint16 code,
                               const QByteArray &body, const QString &custId)
{
    if (code == MessageCodes::Bills || code == MessageCodes::History) {
        TCustBill_Query query;
        if (!decodeRecord(query, body) || !SameId(query.CustId, custId)) {
            refuse(session, correlation, ErrorIds::InvalidAccount);
            return;
        }
        if (code == MessageCodes::History) {
            answer(session, correlation, code,
                   journalOf(m_store, ServerStore::Journal::History, custId, query.dtStart,
                             query.dtEnd));
        } else if (query.BillState == TCustBillItem::OpenPosition) {
            answer(session, correlation, MessageCodes::PositionsFull,
                   billsOf(m_engine.positions(), custId, query.Symbol));
        } else if (query.BillState == TCustBillItem::PendingOrder) {
            answer(session, correlation, MessageCodes::PendingFull,
                   billsOf(m_engine.pending(), custId, query.Symbol));
        } else {
            refuse(session, correlation, ErrorIds::InvalidOrder);
        }
        return;
    }
    TCustFund_Query query;
    if (!decodeRecord(query, body) || !SameId(query.CustId, custId)) {
        refuse(session, correlation, ErrorIds::InvalidAccount);
        return;
    }
    TCustFunds funds;
    m_store.forEachOf(ServerStore::Journal::Funds, custId, query.dtStart, query.dtEnd,
                      [&funds, &query](qint64, const QByteArray &record) {
                          TCustFundItem item;
                          if (decodeRecord(item, record) &&
                              (query.stype.isEmpty() || SameId(item.FUNDTYPE, query.stype)))
                              item.AssignTo(*funds.Add());
                      });
    if (code == MessageCodes::Funds) {
        answer(session, correlation, code, funds.encoded());
        return;
    }
    const TCustomerItem &c = *m_book.customer(custId);
    TCustFundSummItem summ;
    summ.iCustId = c.iCustId;
    summ.CustId = c.CustId;
    summ.compid = c.CompId;
    summ.custname = c.FirstName + c.LastName;
    summ.dtStart = query.dtStart;
    summ.dtEnd = query.dtEnd;
    summ.Balance_Start = funds.Count() ? funds.at(0)->BEFAMOUNT : c.Balance;
    summ.Balance_End = funds.Count() ? funds.at(funds.Count() - 1)->LASTAMOUNT : c.Balance;
    double *const amounts[] = {&summ.Amount_DP, &summ.Amount_WH, &summ.Amount_PL, &summ.Amount_PF,
                               &summ.Amount_CF, &summ.Amount_FC, &summ.Amount_AD, &summ.Amount_DV};
    const char *const types[] = {"DP", "WH", "PL", "PF", "CF", "FC", "AD", "DV"};
    for (qsizetype i = 0; i < funds.Count(); ++i)
        for (int t = 0; t < 8; ++t)
            if (funds.at(i)->FUNDTYPE == QLatin1StringView(types[t]))
                *amounts[t] += funds.at(i)->AMOUNT;
    summ.Balance = c.Balance;
    summ.Equity = c.Equity;
    summ.usedMrg = c.usedMrg;
    summ.MTMpl = c.MTMpl;
    answer(session, correlation, code, summ.encoded());
}

void TradeService::handleTrade(SessionLink *session, quint32 correlation, quint16 code,
                               const QByteArray &body, const QString &custId)
{
    TCustBillItem order;
    TradeResult result = TradeResult::refused(ErrorIds::InvalidOrder);
    const auto carryOut = [&] {
        switch (code) {
        case MessageCodes::OpenBill:
            result = m_engine.openBill(custId, order);
            break;
        case MessageCodes::CloseBill:
            result = m_engine.closeBill(custId, order);
            break;
        case MessageCodes::CancelBill:
            result = m_engine.cancelBill(custId, order);
            break;
        default:
            result = m_engine.modifyBill(custId, order);
            break;
        }
    };
    if (decodeRecord(order, body) && !m_writes.run(carryOut))
        result = TradeResult::refused(ServerErrorIds::CannotStore);
    answerTrade(session, correlation, result);
}

void TradeService::deliverMails(const QString &custId)
{
    SessionLink *session = sessionOf(custId);
    if (!session || !m_clients.value(session).pushStarted)
        return;
    m_writes.run([this, session, &custId] {
        QByteArray out;
        m_store.forEachOf(ServerStore::Journal::Mails, custId, 0, 1e9,
                          [this, &out](qint64 row, const QByteArray &record) {
                              TMailItem mail;
                              if (!decodeRecord(mail, record) || mail.sendok == 1)
                                  return;
                              mail.sendok = 1;
                              m_store.rewrite(ServerStore::Journal::Mails, row, mail.encoded());
                              out += mail.encoded();
                          });
        if (!out.isEmpty())
            m_writes.push(session, TradingPayload::build(0, MessageCodes::Mails, out));
    });
}
