#include "TradeService.h"

#include "AccountBook.h"
#include "FramedListener.h"
#include "Market.h"
#include "ServerErrorIds.h"
#include "ServerStore.h"
#include "SessionLink.h"
#include "TradingEngine.h"
#include "WriteGroup.h"
#include "foundation/SameId.h"
#include "foundation/USysDebugLog.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"

#include <QThread>
#include <QThreadPool>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr int HashingThreads = 2;

} // namespace

TradeService::TradeService(ServerStore &store, AccountBook &book, TradingEngine &engine,
                           Market &market, WriteGroup &writes, int registrationsPerHour,
                           int ioThreads, QObject *parent)
    : QObject(parent), m_store(store), m_book(book), m_engine(engine), m_market(market),
      m_writes(writes), m_guard(registrationsPerHour)
{
    m_hashing = new QThreadPool(this);
    m_hashing->setMaxThreadCount(HashingThreads);
    for (int i = 0; i < ioThreads; ++i) {
        auto *thread = new QThread(this);
        thread->setObjectName(QStringLiteral("trade-io-%1").arg(i));
        auto *host = new QObject;
        host->moveToThread(thread);
        thread->start();
        m_threads.append(thread);
        m_hosts.append(host);
    }
    m_listener = new FramedListener(this);
    m_listener->handOff([this](qintptr descriptor) { onConnection(descriptor); });
    connect(&m_engine, &TradingEngine::push, this, &TradeService::onEnginePush);
}

TradeService::~TradeService()
{
    // A hash under way reports back to this object.
    m_hashing->waitForDone();
    // The links first: each lets its end go, then each thread's ends go with
    // its host, on that thread.
    qDeleteAll(findChildren<SessionLink *>(Qt::FindDirectChildrenOnly));
    for (qsizetype i = 0; i < m_threads.size(); ++i) {
        QObject *host = m_hosts.at(i);
        QMetaObject::invokeMethod(
            host, [host] { delete host; }, Qt::BlockingQueuedConnection);
        m_threads.at(i)->quit();
        m_threads.at(i)->wait();
    }
}

bool TradeService::listen(const QString &address, int port, QString &error)
{
    return m_listener->listen(address, port, error);
}

int TradeService::port() const
{
    return m_listener->port();
}

void TradeService::onConnection(qintptr descriptor)
{
    QObject *host = nullptr;
    if (!m_hosts.isEmpty())
        host = m_hosts.at(m_nextHost++ % m_hosts.size());
    onSession(new SessionLink(descriptor, host, LoginDeadlineMs, this));
}

void TradeService::onSession(SessionLink *session)
{
    m_clients.insert(session, Client());
    connect(session, &SessionLink::requestReceived, this,
            [this, session](quint32 correlation, quint16 code, const QByteArray &body) {
                onRequest(session, correlation, code, body);
            });
    connect(session, &SessionLink::closed, this, [this, session] {
        const QString custId = IdKey(m_clients.take(session).custId);
        if (!custId.isEmpty() && m_online.value(custId) == session) {
            m_online.remove(custId);
            m_writes.run([this, &custId] {
                if (TCustomerItem *c = m_book.customer(custId)) {
                    c->bOnline = 0;
                    c->dtLogout = m_book.serverNow();
                    m_book.saveCustomer(*c);
                }
            });
        }
    });
}

void TradeService::onRequest(SessionLink *session, quint32 correlation, quint16 code,
                             const QByteArray &body)
{
    // A stalled code is carried out at once and only its answer waits, as an
    // answer late on the way: a connection dropped meanwhile loses the answer,
    // not the deed.
    m_answerDelayMs = m_stalls.value(code);
    handle(session, correlation, code, body);
    m_answerDelayMs = 0;
}

void TradeService::handle(SessionLink *session, quint32 correlation, quint16 code,
                          const QByteArray &body)
{
    switch (code) {
    case MessageCodes::Ping:
        answer(session, correlation, MessageCodes::Ping, {});
        return;
    case MessageCodes::Login:
    case MessageCodes::ReLogin:
        handleLogin(session, correlation, code, body);
        return;
    case MessageCodes::NewAccount:
        handleRegister(session, correlation, body);
        return;
    default:
        break;
    }
    const QString custId = m_clients.value(session).custId;
    if (custId.isEmpty()) {
        refuse(session, correlation, ErrorIds::OperationRefused);
        return;
    }
    switch (code) {
    case MessageCodes::SysParams:
    case MessageCodes::Company:
    case MessageCodes::CompParams:
    case MessageCodes::Customer:
    case MessageCodes::Products:
    case MessageCodes::AccountRefresh:
    case MessageCodes::PushStart:
    case MessageCodes::ChangePassword:
        handleAccount(session, correlation, code, body, custId);
        return;
    case MessageCodes::Bills:
    case MessageCodes::History:
    case MessageCodes::Funds:
    case MessageCodes::FundSumms:
        handleQuery(session, correlation, code, body, custId);
        return;
    case MessageCodes::OpenBill:
    case MessageCodes::CloseBill:
    case MessageCodes::CancelBill:
    case MessageCodes::ModifyBill:
        handleTrade(session, correlation, code, body, custId);
        return;
    case MessageCodes::AlertAdd:
    case MessageCodes::AlertList:
    case MessageCodes::AlertDelete:
    case MessageCodes::TrailSet:
        handleAlert(session, correlation, code, body, custId);
        return;
    default:
        DebugLogFmt("Unknown request code %d from %s", int(code), session->peerText());
        refuse(session, correlation, ErrorIds::OperationRefused);
    }
}

void TradeService::answer(SessionLink *session, quint32 correlation, quint16 code,
                          const QByteArray &body)
{
    m_writes.answer(session, TradingPayload::build(correlation, code, body), m_answerDelayMs);
}

void TradeService::answerStored(SessionLink *session, quint32 correlation, quint16 code,
                                const QByteArray &body)
{
    m_writes.answer(session, TradingPayload::build(correlation, code, body), m_answerDelayMs,
                    refusal(correlation, ServerErrorIds::CannotStore));
}

void TradeService::answerTrade(SessionLink *session, quint32 correlation, const TradeResult &result)
{
    const auto build = [correlation](const TradeResult &r) {
        return TradingPayload::build(correlation, MessageCodes::AnswerOk, r.encoded());
    };
    m_writes.answer(session, build(result), m_answerDelayMs,
                    result.ok() ? build(TradeResult::refused(ServerErrorIds::CannotStore))
                                : build(result));
}

QByteArray TradeService::refusal(quint32 correlation, quint16 errorId)
{
    QByteArray body(4, '\0');
    qToLittleEndian<qint32>(errorId, body.data());
    return TradingPayload::build(correlation, MessageCodes::AnswerError, body);
}

void TradeService::refuse(SessionLink *session, quint32 correlation, quint16 errorId)
{
    m_writes.answer(session, refusal(correlation, errorId), m_answerDelayMs);
}

SessionLink *TradeService::sessionOf(const QString &custId) const
{
    return m_online.value(IdKey(custId));
}

void TradeService::onEnginePush(const QString &custId, quint16 code, const QByteArray &body)
{
    if (code == MessageCodes::Mails) {
        deliverMails(custId);
        return;
    }
    if (SessionLink *session = sessionOf(custId))
        m_writes.push(session, TradingPayload::build(0, code, body));
}

bool TradeService::kick(const QString &custId)
{
    SessionLink *session = sessionOf(custId);
    if (!session)
        return false;
    m_online.remove(IdKey(custId));
    m_clients[session].custId.clear();
    session->sendPayload(TradingPayload::build(0, MessageCodes::Terminate, {}));
    session->closeAfterSending();
    return true;
}

void TradeService::dropAll()
{
    const auto sessions = m_clients.keys();
    for (SessionLink *session : sessions)
        session->close();
}

void TradeService::stall(quint16 code, int ms)
{
    if (ms > 0)
        m_stalls.insert(code, ms);
    else
        m_stalls.remove(code);
}
