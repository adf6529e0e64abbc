#include "TradeService.h"

#include "AccountBook.h"
#include "DecodeRecord.h"
#include "ErrorIds.h"
#include "FramedListener.h"
#include "Market.h"
#include "ServerSession.h"
#include "ServerStore.h"
#include "TradingEngine.h"
#include "foundation/USysDebugLog.h"

#include <QTimer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 Ping = 0xFFFF;
constexpr quint16 LoginAnswer = 103;
constexpr quint16 DoneAnswer = 101;
constexpr quint16 TerminatePush = 108;

} // namespace

TradeService::TradeService(ServerStore &store, AccountBook &book, TradingEngine &engine,
                           Market &market, QObject *parent)
    : QObject(parent), m_store(store), m_book(book), m_engine(engine), m_market(market)
{
    m_listener = new FramedListener(this);
    connect(m_listener, &FramedListener::sessionOpened, this, &TradeService::onSession);
    connect(&m_engine, &TradingEngine::push, this, &TradeService::onEnginePush);
}

TradeService::~TradeService() = default;

bool TradeService::listen(const QString &address, int port, QString &error)
{
    return m_listener->listen(address, port, error);
}

int TradeService::port() const
{
    return m_listener->port();
}

QByteArray TradeService::buildPayload(quint32 correlation, quint16 code, const QByteArray &body)
{
    QByteArray payload(6, '\0');
    qToLittleEndian<quint32>(correlation, payload.data());
    qToLittleEndian<quint16>(code, payload.data() + 4);
    return payload + body;
}

void TradeService::onSession(ServerSession *session)
{
    m_clients.insert(session, Client());
    connect(session, &ServerSession::payloadReceived, this,
            [this, session](const QByteArray &payload) { onPayload(session, payload); });
    connect(session, &ServerSession::closed, this, [this, session] {
        const QString custId = m_clients.take(session).custId.toLower();
        if (!custId.isEmpty() && m_online.value(custId) == session) {
            m_online.remove(custId);
            if (TCustomerItem *c = m_book.customer(custId)) {
                c->bOnline = 0;
                c->dtLogout = m_book.serverNow();
                m_book.saveCustomer(*c);
            }
        }
    });
}

void TradeService::onPayload(ServerSession *session, const QByteArray &payload)
{
    if (payload.size() < 6) {
        DebugLogFmt("Trading frame of %d bytes from %s: too short, connection closed",
                    qint64(payload.size()), session->peerText());
        session->close();
        return;
    }
    const quint32 correlation = qFromLittleEndian<quint32>(payload.constData());
    const quint16 code = qFromLittleEndian<quint16>(payload.constData() + 4);
    const QByteArray body = payload.mid(6);
    // A stalled code is carried out at once and only its answer waits, as an
    // answer late on the way: a connection dropped meanwhile loses the answer,
    // not the deed.
    m_answerDelayMs = m_stalls.value(code);
    handle(session, correlation, code, body);
    m_answerDelayMs = 0;
}

void TradeService::handle(ServerSession *session, quint32 correlation, quint16 code,
                          const QByteArray &body)
{
    switch (code) {
    case Ping:
        answer(session, correlation, Ping, {});
        return;
    case 306:
    case 307:
        handleLogin(session, correlation, body);
        return;
    case 303:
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
    case 2041:
    case 2001:
    case 2501:
    case 301:
    case 2012:
    case 323:
    case 6501:
    case 20:
        handleAccount(session, correlation, code, body, custId);
        return;
    case 6021:
    case 6022:
    case 6003:
    case 6001:
        handleQuery(session, correlation, code, body, custId);
        return;
    case 5201:
    case 5202:
    case 5203:
    case 5205:
        handleTrade(session, correlation, code, body, custId);
        return;
    default:
        DebugLogFmt("Unknown request code %d from %s", int(code), session->peerText());
        refuse(session, correlation, ErrorIds::OperationRefused);
    }
}

void TradeService::handleLogin(ServerSession *session, quint32 correlation, const QByteArray &body)
{
    TCustomerItem request;
    if (!decodeRecord(request, body)) {
        refuse(session, correlation, ErrorIds::AccountEmpty);
        return;
    }
    const quint16 error = m_book.checkLogin(request.CustId, request.password);
    if (error != ErrorIds::None) {
        refuse(session, correlation, error);
        return;
    }
    TCustomerItem *c = m_book.customer(request.CustId);
    const QString key = c->CustId.toLower();
    // One session per account: the older one is told and ends.
    if (ServerSession *previous = m_online.value(key); previous && previous != session) {
        m_clients[previous].custId.clear();
        previous->sendPayload(buildPayload(0, TerminatePush, {}));
        previous->closeAfterSending();
    }
    m_online.insert(key, session);
    m_clients[session].custId = c->CustId;
    c->bOnline = 1;
    c->dtLogin = m_book.serverNow();
    c->IPLogin = session->peerText().section(u':', 0, -2);
    c->Recalc();
    m_book.saveCustomer(*c);
    answer(session, correlation, LoginAnswer, c->encoded());
}

void TradeService::handleRegister(ServerSession *session, quint32 correlation,
                                  const QByteArray &body)
{
    TCustomerItem request;
    if (!decodeRecord(request, body)) {
        refuse(session, correlation, ErrorIds::NewAccountFailed);
        return;
    }
    const quint16 error = m_book.registerPractice(request);
    if (error != ErrorIds::None) {
        refuse(session, correlation, error);
        return;
    }
    answer(session, correlation, DoneAnswer, request.encoded());
}

void TradeService::answer(ServerSession *session, quint32 correlation, quint16 code,
                          const QByteArray &body)
{
    const QByteArray payload = buildPayload(correlation, code, body);
    if (m_answerDelayMs <= 0) {
        session->sendPayload(payload);
        return;
    }
    const QPointer<ServerSession> guard(session);
    QTimer::singleShot(m_answerDelayMs, this, [guard, payload] {
        if (guard && guard->isOpen())
            guard->sendPayload(payload);
    });
}

void TradeService::refuse(ServerSession *session, quint32 correlation, quint16 errorId)
{
    QByteArray body(4, '\0');
    qToLittleEndian<qint32>(errorId, body.data());
    answer(session, correlation, ErrorAnswer, body);
}

ServerSession *TradeService::sessionOf(const QString &custId) const
{
    return m_online.value(custId.toLower());
}

void TradeService::onEnginePush(const QString &custId, quint16 code, const QByteArray &body)
{
    if (code == 6514) {
        deliverMails(custId);
        return;
    }
    if (ServerSession *session = sessionOf(custId))
        session->sendPayload(buildPayload(0, code, body));
}

bool TradeService::kick(const QString &custId)
{
    ServerSession *session = sessionOf(custId);
    if (!session)
        return false;
    m_online.remove(custId.toLower());
    m_clients[session].custId.clear();
    session->sendPayload(buildPayload(0, TerminatePush, {}));
    session->closeAfterSending();
    return true;
}

void TradeService::dropAll()
{
    const auto sessions = m_clients.keys();
    for (ServerSession *session : sessions)
        session->close();
}

void TradeService::stall(quint16 code, int ms)
{
    if (ms > 0)
        m_stalls.insert(code, ms);
    else
        m_stalls.remove(code);
}
