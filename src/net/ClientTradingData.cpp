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
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "quotes/UTickContainer.h"

#include <QMutexLocker>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

constexpr int NoAnswer = 10002;
constexpr int Undecodable = 10001;

enum Push : int
{
    Terminate = 108,
    CustomerPush = 301,
    CompanyPush = 2001,
    ProductsPush = 2012,
    SysParamsPush = 2041,
    PositionsDelta = 5105,
    PendingDelta = 5106,
    HistoryDelta = 5108,
    HistoryFull = 6022,
    PositionsFull = 6030,
    PendingFull = 6031,
    MailsPush = 6514,
    RawPush = 6600,
};

bool oneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool readAll(TCollectionEx &list, const QByteArray &body, bool clearFirst)
{
    return list.ReadFromBuf(body.constData(), body.size(), false, clearFirst);
}

} // namespace

bool TClientTrading::applyCustomer(const QByteArray &body, TCustomerItem &customer)
{
    if (!customer.ReadFromServer(body.constData(), body.size()))
        return false;
    customer.Recalc();
    Q_EMIT OnCustomerChanged();
    return true;
}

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
    if (Ticks) {
        QMutexLocker locker(&products.mutex());
        for (qsizetype i = 0; i < products.Count(); ++i) {
            const TProductItem *p = products.at(i);
            Ticks->AddSymbol(p->Symbol, p->DSymbol, p->dUnit, p->Pips);
        }
    }
    Q_EMIT OnProductsChanged();
    return true;
}

bool TClientTrading::GetSysParams(TSYSParams &params, QString &message)
{
    const Answer answer = request(2041, QByteArray());
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != 2041)
        return false;
    if (!readAll(params, answer.body, true)) {
        message = ErrorText(Undecodable);
        return false;
    }
    return true;
}

bool TClientTrading::GetCompany(const QString &compId, TCompanyItem &company, QString &message)
{
    const Answer answer = request(2001, toCp936(compId));
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != 2001)
        return false;
    if (!applyCompany(answer.body, company)) {
        message = ErrorText(Undecodable);
        return false;
    }
    return true;
}

bool TClientTrading::GetCompParams(const QString &compId, TCompParams &params)
{
    const Answer answer = request(2501, toCp936(compId));
    return answer.received && answer.code == 2501 && readAll(params, answer.body, true);
}

bool TClientTrading::GetCustomer(const QString &custId, TCustomerItem &customer, QString &message)
{
    const Answer answer = request(301, toCp936(custId));
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != 301 || !applyCustomer(answer.body, customer)) {
        message = ErrorText(Undecodable);
        return false;
    }
    return true;
}

bool TClientTrading::GetProducts(TProducts &products, QString &message)
{
    const Answer answer = request(2012, QByteArray());
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != 2012 || !applyProducts(answer.body, products)) {
        message = ErrorText(Undecodable);
        return false;
    }
    return true;
}

bool TClientTrading::QueryBills(const TCustBill_Query &query, TCustBills &bills)
{
    bills.Clear();
    const Answer answer = request(6021, query.encoded());
    return answer.received && oneOf(answer.code, {6021, 106, 6030, 6031}) &&
           readAll(bills, answer.body, false);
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
    const Answer answer = request(6022, query.encoded());
    return answer.received && answer.code == 6022 && readAll(historys, answer.body, false);
}

bool TClientTrading::GetHistory(const QString &custId, TCustHistorys &historys)
{
    TCustBill_Query query;
    query.BillState = 1;
    query.CustId = custId;
    query.CustiType = -1;
    query.subCust = 1;
    const double now = SysParams ? SysParams->ServerNow() : 0;
    query.dtStart = now - 1;
    query.dtEnd = now;
    return QueryHistory(query, historys);
}

bool TClientTrading::QueryFunds(const TCustFund_Query &query, TCustFunds &funds)
{
    funds.Clear();
    const Answer answer = request(6003, query.encoded());
    return answer.received && oneOf(answer.code, {6003, 106}) && readAll(funds, answer.body, true);
}

bool TClientTrading::QueryFundSumms(const TCustFund_Query &query, TCustFundSumms &summs)
{
    summs.Clear();
    const Answer answer = request(6001, query.encoded());
    return answer.received && oneOf(answer.code, {6001, 106}) && readAll(summs, answer.body, false);
}

void TClientTrading::rebuildSumms()
{
    if (Summs)
        Summs->Rebuild();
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
    if (positions) {
        rebuildSumms();
        Q_EMIT OnPositionsChanged();
    } else {
        Q_EMIT OnPendingChanged();
    }
}

void TClientTrading::replaceOrAppend(TCollectionEx &list, const QByteArray &body, bool replace)
{
    readAll(list, body, replace);
}

void TClientTrading::handlePush(int code, const QByteArray &body)
{
    switch (code) {
    case Terminate:
        requestTerminate();
        break;
    case CustomerPush:
        if (Customer)
            applyCustomer(body, *Customer);
        break;
    case CompanyPush:
        if (Company)
            applyCompany(body, *Company);
        break;
    case ProductsPush:
        if (Products)
            applyProducts(body, *Products);
        break;
    case SysParamsPush:
        if (SysParams)
            readAll(*SysParams, body, true);
        break;
    case PositionsDelta:
    case PositionsFull:
        if (!Positions)
            break;
        if (code == PositionsFull) {
            replaceOrAppend(*Positions, body, true);
            rebuildSumms();
            Q_EMIT OnPositionsChanged();
        } else {
            mergeBills(body, *Positions, true, false);
        }
        break;
    case PendingDelta:
    case PendingFull:
        if (PendingOrders)
            mergeBills(body, *PendingOrders, false, code == PendingFull);
        break;
    case HistoryDelta:
    case HistoryFull:
        if (Historys) {
            replaceOrAppend(*Historys, body, code == HistoryFull);
            Q_EMIT OnHistoryChanged();
        }
        break;
    case MailsPush:
        if (Mails) {
            replaceOrAppend(*Mails, body, false);
            Q_EMIT OnMailsChanged();
        }
        break;
    case RawPush:
        if (OnRawPush)
            OnRawPush(body);
        break;
    default:
        break;
    }
}

void TClientTrading::onConnected()
{
    // Restores the login after the channel reconnected by itself.
    if (LoginKind == 1 && Customer && Customer->bOnline == 1) {
        QString ignored;
        ReLogin(*Customer, ignored);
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
