#pragma once

#include "model/TAlerts.h"
#include "quotes/TTickData.h"

#include <QHash>
#include <QList>
#include <map>
#include <memory>

class AccountBook;
class ServerStore;
class TProducts;
class TradingEngine;

// The price alerts of every account, kept in the store and checked on each quote
// of their symbol. Active alerts are indexed by symbol, quote field and price, so
// a quote costs a look-up in its symbol's four sorted lists and the alerts it
// fires, whatever the other symbols hold. Every change is stored within the
// caller's write operation and announced through the engine's pushes.
class AlertBook final
{
public:
    static constexpr int DefaultPerAccount = 200;
    static constexpr qsizetype MaxNoteLength = 200;

    AlertBook(ServerStore &store, AccountBook &book, TProducts &products, TradingEngine &engine,
              int perAccount);
    ~AlertBook();
    AlertBook(const AlertBook &) = delete;
    AlertBook &operator=(const AlertBook &) = delete;

    // Reads the alerts from the store again.
    bool load(QString &error);
    // Adds alert (its condition, price, expiry and note) for custId; alert takes
    // the stored record. An error id, or 0.
    quint16 add(const QString &custId, TAlertItem &alert);
    quint16 remove(const QString &custId, qint32 id);
    // The records of custId's alerts in the order they were made.
    QByteArray encodedOf(const QString &custId) const;
    // One line per alert of custId, for the operator.
    QStringList linesOf(const QString &custId) const;
    // Fires the alerts each quote meets, after marking the expired ones.
    void applyQuotes(const QList<TTickData> &ticks);
    bool expiryDue() const;
    void expireDue();
    qsizetype activeCount() const;

private:
    using Ladder = std::multimap<double, qint32>; // price -> alert id
    struct SymbolAlerts
    {
        Ladder above[2]; // [0] bid, [1] ask
        Ladder below[2];
    };
    void index(const TAlertItem &alert);
    void unindex(const TAlertItem &alert);
    void check(const QString &symbol, double bid, double ask);
    void fire(TAlertItem &alert, double price);
    void finish(TAlertItem &alert, const QString &state);
    QString mailBody(const TAlertItem &alert) const;
    QString priceText(const TAlertItem &alert, double price) const;
    int activeOf(const QString &custId) const;

    ServerStore &m_store;
    AccountBook &m_book;
    TProducts &m_products;
    TradingEngine &m_engine;
    int m_perAccount;
    std::map<qint32, std::unique_ptr<TAlertItem>> m_alerts;
    QHash<QString, SymbolAlerts> m_bySymbol; // key: IdKey of the symbol
    std::multimap<double, qint32> m_byExpiry;
    QHash<QString, int> m_active; // key: IdKey of the account
};
