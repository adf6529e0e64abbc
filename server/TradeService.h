#pragma once

#include "LoginGuard.h"

#include <QHash>
#include <QObject>
#include <QPointer>

struct TradeResult;

class AccountBook;
class AlertBook;
class TrailingStops;
class FramedListener;
class Market;
class QThreadPool;
class ServerSession;
class ServerStore;
class TradingEngine;
class WriteGroup;

// The trading port: correlation value, message code and body in every frame;
// answers carry the request's correlation value, pushes carry 0. One session
// per account; until a session has logged in only login, registration and ping
// are served, in small frames, for a short while.
class TradeService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradeService)

public:
    // A connection that sent neither a login nor a registration by then is closed.
    static constexpr int LoginDeadlineMs = 30000;

    TradeService(ServerStore &store, AccountBook &book, TradingEngine &engine, Market &market,
                 WriteGroup &writes, int registrationsPerHour, QObject *parent = nullptr);
    ~TradeService() override;

    bool listen(const QString &address, int port, QString &error);
    int port() const;
    // Ends custId's session with push 108; false when it is not online.
    bool kick(const QString &custId);
    bool isOnline(const QString &custId) const { return sessionOf(custId) != nullptr; }
    void dropAll();
    // Delays the answers to code by ms milliseconds (0: no delay); the requests
    // themselves are carried out at once.
    void stall(quint16 code, int ms);
    // Pushes custId's undelivered mails when it is online.
    void deliverMails(const QString &custId);
    qsizetype sessionCount() const { return m_clients.size(); }
    LoginGuard &guard() { return m_guard; }
    // Serves the alert and trailing requests; without them they are refused.
    void setAlerts(AlertBook *alerts, TrailingStops *trailing);

private:
    struct Client
    {
        QString custId; // empty until logged in
        bool pushStarted = false;
        bool loginPending = false; // one at a time: a flood queues nothing
    };
    struct LoginAttempt
    {
        quint32 correlation = 0;
        quint16 code = 0;
        QString custId;
        QString digest;
        QString address;
    };

    void onSession(ServerSession *session);
    void onPayload(ServerSession *session, const QByteArray &payload);
    void handle(ServerSession *session, quint32 correlation, quint16 code, const QByteArray &body);
    void handleLogin(ServerSession *session, quint32 correlation, quint16 code,
                     const QByteArray &body);
    void checkLogin(const QPointer<ServerSession> &session, const LoginAttempt &attempt);
    void finishLogin(const QPointer<ServerSession> &session, const LoginAttempt &attempt,
                     quint16 error, bool matches);
    void logIn(ServerSession *session, quint32 correlation, const QString &custId);
    static QString addressOf(const ServerSession *session);
    void handleRegister(ServerSession *session, quint32 correlation, const QByteArray &body);
    void handleAccount(ServerSession *session, quint32 correlation, quint16 code,
                       const QByteArray &body, const QString &custId);
    void handleQuery(ServerSession *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handleTrade(ServerSession *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handleAlert(ServerSession *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handlePassword(ServerSession *session, quint32 correlation, const QByteArray &body,
                        const QString &custId);
    void pushAccount(ServerSession *session, const QString &custId);
    void onEnginePush(const QString &custId, quint16 code, const QByteArray &body);
    void answer(ServerSession *session, quint32 correlation, quint16 code, const QByteArray &body);
    // The answer of a write: a refusal goes instead when the write cannot be stored.
    void answerStored(ServerSession *session, quint32 correlation, quint16 code,
                      const QByteArray &body);
    void answerTrade(ServerSession *session, quint32 correlation, const TradeResult &result);
    static QByteArray refusal(quint32 correlation, quint16 errorId);
    void refuse(ServerSession *session, quint32 correlation, quint16 errorId);
    ServerSession *sessionOf(const QString &custId) const;

    ServerStore &m_store;
    AccountBook &m_book;
    TradingEngine &m_engine;
    Market &m_market;
    WriteGroup &m_writes;
    FramedListener *m_listener = nullptr;
    QHash<ServerSession *, Client> m_clients;
    QHash<QString, ServerSession *> m_online; // key: IdKey of the account id
    QHash<quint16, int> m_stalls;
    LoginGuard m_guard;
    AlertBook *m_alerts = nullptr;
    TrailingStops *m_trailing = nullptr;
    QThreadPool *m_hashing = nullptr; // password hashes, off the event loop
    int m_answerDelayMs = 0;          // of the request being handled
};
