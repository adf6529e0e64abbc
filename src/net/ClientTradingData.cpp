// Account data requests and the server's pushes.
#include "foundation/TextCodec.h"
#include "model/TCustBillSumms.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"

using namespace Qt::StringLiterals;

namespace {

bool readAll(TCollectionEx &list, const QByteArray &body, bool clearFirst)
{
    return list.ReadFromBuf(body.constData(), body.size(), false, clearFirst);
}

} // namespace

bool TClientTrading::applyCompany(const QByteArray &body, TCompanyItem &company)
{
    if (!company.ReadFromServer(body.constData(), body.size()))
        return false;
    Q_EMIT OnCompanyChanged();
    return true;
}

bool TClientTrading::applyProducts(const QByteArray &body, TProducts &products)
{
    if (!readAll(products, body, true))
        return false;
    Q_EMIT OnProductsChanged();
    return true;
}

bool TClientTrading::GetSysParams(TSYSParams &params, QString &message)
{
    const auto body = exchange(MessageCodes::SysParams, QByteArray(), {MessageCodes::SysParams},
                               &message, OtherCode::Silent);
    return body && decoded(readAll(params, *body, true), &message);
}

bool TClientTrading::GetCompany(const QString &compId, TCompanyItem &company, QString &message)
{
    const auto body = exchange(MessageCodes::Company, toCp936(compId), {MessageCodes::Company},
                               &message, OtherCode::Silent);
    return body && decoded(applyCompany(*body, company), &message);
}

bool TClientTrading::GetCompParams(const QString &compId, TCompParams &params)
{
    const auto body = exchange(MessageCodes::CompParams, toCp936(compId),
                               {MessageCodes::CompParams}, nullptr, OtherCode::Silent);
    return body && readAll(params, *body, true);
}

bool TClientTrading::GetCustomer(const QString &custId, TCustomerItem &customer, QString &message)
{
    const auto body = exchange(MessageCodes::Customer, toCp936(custId), {MessageCodes::Customer},
                               &message, OtherCode::Undecodable);
    return body && decoded(customer.ApplyServerRecord(body->constData(), body->size()), &message);
}

bool TClientTrading::GetProducts(TProducts &products, QString &message)
{
    const auto body = exchange(MessageCodes::Products, QByteArray(), {MessageCodes::Products},
                               &message, OtherCode::Undecodable);
    return body && decoded(applyProducts(*body, products), &message);
}

bool TClientTrading::QueryBills(const TCustBill_Query &query, TCustBills &bills)
{
    bills.Clear();
    const auto body = exchange(MessageCodes::Bills, query.encoded(),
                               {MessageCodes::Bills, MessageCodes::AnswerAny,
                                MessageCodes::PositionsFull, MessageCodes::PendingFull},
                               nullptr, OtherCode::Silent);
    return body && readAll(bills, *body, false);
}

bool TClientTrading::GetBills(const QString &custId, int billState, TCustBills &bills)
{
    TCustBill_Query query;
    query.BillState = billState;
    query.CustId = custId;
    query.CustiType = -1;
    query.subCust = 1;
    return QueryBills(query, bills);
}

bool TClientTrading::QueryHistory(const TCustBill_Query &query, TCustHistorys &historys)
{
    historys.Clear();
    const auto body = exchange(MessageCodes::History, query.encoded(), {MessageCodes::History},
                               nullptr, OtherCode::Silent);
    return body && readAll(historys, *body, false);
}

bool TClientTrading::GetHistory(const QString &custId, TCustHistorys &historys)
{
    TCustBill_Query query;
    query.BillState = 1;
    query.CustId = custId;
    query.CustiType = -1;
    query.subCust = 1;
    const double now = m_shared.SysParams ? m_shared.SysParams->ServerNow() : 0;
    query.dtStart = now - 1;
    query.dtEnd = now;
    return QueryHistory(query, historys);
}

bool TClientTrading::QueryFunds(const TCustFund_Query &query, TCustFunds &funds)
{
    funds.Clear();
    const auto body =
        exchange(MessageCodes::Funds, query.encoded(),
                 {MessageCodes::Funds, MessageCodes::AnswerAny}, nullptr, OtherCode::Silent);
    return body && readAll(funds, *body, true);
}

bool TClientTrading::QueryFundSumms(const TCustFund_Query &query, TCustFundSumms &summs)
{
    summs.Clear();
    const auto body =
        exchange(MessageCodes::FundSumms, query.encoded(),
                 {MessageCodes::FundSumms, MessageCodes::AnswerAny}, nullptr, OtherCode::Silent);
    return body && readAll(summs, *body, false);
}

void TClientTrading::rebuildSumms()
{
    if (m_shared.Summs)
        m_shared.Summs->Rebuild();
}

// Incremental lists are decoded apart and merged only when the whole body decoded.
void TClientTrading::mergeBills(const QByteArray &body, TCustBills &target, bool positions,
                                bool emptyFirst)
{
    if (emptyFirst)
        target.Clear();
    TCustBills incoming(target.Kind());
    if (readAll(incoming, body, false))
        target.Merge(incoming);
    if (positions)
        rebuildSumms();
}

void TClientTrading::replaceOrAppend(TCollectionEx &list, const QByteArray &body, bool replace)
{
    readAll(list, body, replace);
}

void TClientTrading::handleBillPush(int code, const QByteArray &body)
{
    const Collaborators &s = m_shared;
    switch (code) {
    case MessageCodes::PositionsFull:
        if (s.Positions) {
            replaceOrAppend(*s.Positions, body, true);
            rebuildSumms();
        }
        break;
    case MessageCodes::PositionsDelta:
        if (s.Positions)
            mergeBills(body, *s.Positions, true, false);
        break;
    case MessageCodes::PendingDelta:
    case MessageCodes::PendingFull:
        if (s.PendingOrders)
            mergeBills(body, *s.PendingOrders, false, code == MessageCodes::PendingFull);
        break;
    case MessageCodes::HistoryDelta:
    case MessageCodes::History:
        if (s.Historys) {
            replaceOrAppend(*s.Historys, body, code == MessageCodes::History);
        }
        break;
    default:
        break;
    }
}

void TClientTrading::handlePush(int code, const QByteArray &body)
{
    const Collaborators &s = m_shared;
    switch (code) {
    case MessageCodes::Terminate:
        requestTerminate();
        break;
    case MessageCodes::Customer:
        if (s.Customer)
            s.Customer->ApplyServerRecord(body.constData(), body.size());
        break;
    case MessageCodes::Company:
        if (s.Company)
            applyCompany(body, *s.Company);
        break;
    case MessageCodes::Products:
        if (s.Products)
            applyProducts(body, *s.Products);
        break;
    case MessageCodes::SysParams:
        if (s.SysParams)
            readAll(*s.SysParams, body, true);
        break;
    case MessageCodes::Mails:
        if (s.Mails) {
            replaceOrAppend(*s.Mails, body, false);
            Q_EMIT OnMailsChanged();
        }
        break;
    case MessageCodes::AlertEvent:
        Q_EMIT OnAlertEvent(body);
        break;
    case MessageCodes::RawPush:
        if (OnRawPush)
            OnRawPush(body);
        break;
    default:
        handleBillPush(code, body);
        break;
    }
}

void TClientTrading::onConnected()
{
    // Restores the login after the channel reconnected by itself.
    if (LoginKind == 1 && m_shared.Customer && m_shared.Customer->bOnline == 1) {
        QString ignored;
        ReLogin(*m_shared.Customer, ignored);
    }
}

// The end of the login is raised from the event loop, and only once no request of
// this service waits any more, so the teardown never runs under a waiting frame.
void TClientTrading::requestTerminate()
{
    m_terminatePending = true;
    if (m_waiting > 0) {
        m_channel->AbortWaits();
        return;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_waiting > 0 || !m_terminatePending)
                return;
            m_terminatePending = false;
            Q_EMIT OnTerminate();
        },
        Qt::QueuedConnection);
}
