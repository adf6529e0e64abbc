// Logins and registrations of the trading port: the back-off, one login in
// flight per connection, the hash on the worker pool.
#include "AccountBook.h"
#include "DecodeRecord.h"
#include "ServerErrorIds.h"
#include "SessionLink.h"
#include "TradeService.h"
#include "WriteGroup.h"
#include "foundation/SameId.h"
#include "model/UCustomers.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/TradingPayload.h"

#include <QThreadPool>
#include <QTimer>

using namespace Qt::StringLiterals;

void TradeService::handleLogin(SessionLink *session, quint32 correlation, quint16 code,
                               const QByteArray &body)
{
    TCustomerItem request;
    if (!decodeRecord(request, body)) {
        refuse(session, correlation, ErrorIds::AccountEmpty);
        return;
    }
    Client &client = m_clients[session];
    if (client.loginPending) {
        refuse(session, correlation, ErrorIds::OperationRefused);
        return;
    }
    client.loginPending = true;
    const LoginAttempt attempt{correlation, code, request.CustId, request.password,
                               addressOf(session)};
    const QPointer<SessionLink> guard(session);
    // Waits without holding anyone else up; the connection may go meanwhile.
    QTimer::singleShot(m_guard.delayMs(attempt.address, attempt.custId), this,
                       [this, guard, attempt] {
                           if (guard)
                               checkLogin(guard, attempt);
                       });
}

void TradeService::checkLogin(const QPointer<SessionLink> &session, const LoginAttempt &attempt)
{
    const AccountBook::LoginCheck check = m_book.loginCheck(attempt.custId);
    if (check.error != ErrorIds::None) {
        finishLogin(session, attempt, check.error, false);
        return;
    }
    m_hashing->start([this, session, attempt, check] {
        const bool matches = check.matches(attempt.digest);
        QMetaObject::invokeMethod(
            this,
            [this, session, attempt, matches] {
                finishLogin(session, attempt, ErrorIds::None, matches);
            },
            Qt::QueuedConnection);
    });
}

void TradeService::finishLogin(const QPointer<SessionLink> &session, const LoginAttempt &attempt,
                               quint16 error, bool matches)
{
    const bool known = error != ErrorIds::AccountUnknown && error != ErrorIds::AccountEmpty;
    if (matches)
        m_guard.succeeded(attempt.custId);
    else
        m_guard.failed(attempt.address, known ? attempt.custId : QString());
    const auto client = m_clients.find(session.data());
    if (!session || client == m_clients.end())
        return;
    client->loginPending = false;
    m_answerDelayMs = m_stalls.value(attempt.code);
    if (!matches)
        refuse(session, attempt.correlation, error ? error : ErrorIds::WrongPassword);
    else
        logIn(session, attempt.correlation, attempt.custId);
    m_answerDelayMs = 0;
}

QString TradeService::addressOf(const SessionLink *session)
{
    return session->peerText().section(u':', 0, -2);
}

void TradeService::logIn(SessionLink *session, quint32 correlation, const QString &custId)
{
    // The account may have gone while the hash was checked.
    TCustomerItem *c = m_book.customer(custId);
    if (!c) {
        refuse(session, correlation, ErrorIds::AccountUnknown);
        return;
    }
    const QString key = IdKey(c->CustId);
    // One session per account: the older one is told and ends.
    if (SessionLink *previous = m_online.value(key); previous && previous != session) {
        m_clients[previous].custId.clear();
        previous->sendPayload(TradingPayload::build(0, MessageCodes::Terminate, {}));
        previous->closeAfterSending();
    }
    m_online.insert(key, session);
    m_clients[session].custId = c->CustId;
    session->setTrusted(true);
    // The login stands even when its note of the time cannot be stored.
    m_writes.run([this, session, &key] {
        TCustomerItem *account = m_book.customer(key);
        if (!account)
            return;
        account->bOnline = 1;
        account->dtLogin = m_book.serverNow();
        account->IPLogin = addressOf(session);
        account->Recalc();
        m_book.saveCustomer(*account);
    });
    if (const TCustomerItem *account = m_book.customer(key))
        answer(session, correlation, MessageCodes::AnswerLogin, account->encoded());
    else
        refuse(session, correlation, ServerErrorIds::CannotStore);
}

void TradeService::handleRegister(SessionLink *session, quint32 correlation, const QByteArray &body)
{
    TCustomerItem request;
    const QString address = addressOf(session);
    if (!decodeRecord(request, body) || !m_guard.mayRegister(address)) {
        refuse(session, correlation, ErrorIds::NewAccountFailed);
        return;
    }
    quint16 error = ErrorIds::None;
    if (!m_writes.run([this, &request, &error] { error = m_book.registerPractice(request); }))
        error = ServerErrorIds::CannotStore;
    if (error != ErrorIds::None) {
        refuse(session, correlation, error);
        return;
    }
    m_guard.registered(address);
    answerStored(session, correlation, MessageCodes::AnswerOk, request.encoded());
}
