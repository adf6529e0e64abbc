#pragma once

#include "LoginGuard.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

struct TradeResult;

class AccountBook;
class AlertBook;
class TrailingStops;
class FramedListener;
class Market;
class QThread;
class QThreadPool;
class SessionLink;
class ServerStore;
class TradingEngine;
class WriteGroup;

// The trading port: correlation value, message code and body in every frame;
// answers carry the request's correlation value, pushes carry 0. One session
// per account; until a session has logged in only login, registration and ping
// are served, in small frames, for a short while. The connections' sockets, and
// with them the inflating and deflating of their frames, belong to a few I/O
// threads of this port's own (none: all on this thread); requests are carried
// out here, on the engine's thread.
class TradeService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradeService)

public:
    // A connection that sent neither a login nor a registration by then is closed.
    static constexpr int LoginDeadlineMs = 30000;
    // The port's I/O threads at most: their share is the framing of requests
    // and answers, a small part of what a request costs the engine.
    static constexpr int MaxIoThreads = 2;

    // ioThreads: the threads holding the connections (0: this one).
    TradeService(ServerStore &store, AccountBook &book, TradingEngine &engine, Market &market,
                 WriteGroup &writes, int registrationsPerHour, int ioThreads,
                 QObject *parent = nullptr);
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

    void onConnection(qintptr descriptor);
    void onSession(SessionLink *session);
    void onRequest(SessionLink *session, quint32 correlation, quint16 code, const QByteArray &body);
    void handle(SessionLink *session, quint32 correlation, quint16 code, const QByteArray &body);
    void handleLogin(SessionLink *session, quint32 correlation, quint16 code,
                     const QByteArray &body);
    void checkLogin(const QPointer<SessionLink> &session, const LoginAttempt &attempt);
    void finishLogin(const QPointer<SessionLink> &session, const LoginAttempt &attempt,
                     quint16 error, bool matches);
    void logIn(SessionLink *session, quint32 correlation, const QString &custId);
    static QString addressOf(const SessionLink *session);
    void handleRegister(SessionLink *session, quint32 correlation, const QByteArray &body);
    void handleAccount(SessionLink *session, quint32 correlation, quint16 code,
                       const QByteArray &body, const QString &custId);
    void handleQuery(SessionLink *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handleTrade(SessionLink *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handleAlert(SessionLink *session, quint32 correlation, quint16 code,
                     const QByteArray &body, const QString &custId);
    void handlePassword(SessionLink *session, quint32 correlation, const QByteArray &body,
                        const QString &custId);
    void pushAccount(SessionLink *session, const QString &custId);
    void onEnginePush(const QString &custId, quint16 code, const QByteArray &body);
    void answer(SessionLink *session, quint32 correlation, quint16 code, const QByteArray &body);
    // The answer of a write: a refusal goes instead when the write cannot be stored.
    void answerStored(SessionLink *session, quint32 correlation, quint16 code,
                      const QByteArray &body);
    void answerTrade(SessionLink *session, quint32 correlation, const TradeResult &result);
    static QByteArray refusal(quint32 correlation, quint16 errorId);
    void refuse(SessionLink *session, quint32 correlation, quint16 errorId);
    SessionLink *sessionOf(const QString &custId) const;

    ServerStore &m_store;
    AccountBook &m_book;
    TradingEngine &m_engine;
    Market &m_market;
    WriteGroup &m_writes;
    FramedListener *m_listener = nullptr;
    QList<QThread *> m_threads;
    QList<QObject *> m_hosts; // one on each I/O thread, owning its connections
    qsizetype m_nextHost = 0;
    QHash<SessionLink *, Client> m_clients;
    QHash<QString, SessionLink *> m_online; // key: IdKey of the account id
    QHash<quint16, int> m_stalls;
    LoginGuard m_guard;
    AlertBook *m_alerts = nullptr;
    TrailingStops *m_trailing = nullptr;
    QThreadPool *m_hashing = nullptr; // password hashes, off the event loop
    int m_answerDelayMs = 0;          // of the request being handled
};
