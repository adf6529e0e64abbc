#pragma once

#include "AccountBook.h"
#include "Market.h"
#include "ServerStore.h"
#include "TradingEngine.h"

#include <memory>

// A market of three products, an in-memory store and the engine, with one
// practice account "8100" (balance 100000, lot factor 0.1, leverage 100).
struct ServerFixture
{
    ServerFixture();

    // Publishes bid (ask = bid + spread) and lets the engine see it.
    void quote(const QString &symbol, double bid);
    TCustBillItem order(const QString &symbol, int side, const QString &kind, int qty) const;
    TCustomerItem &customer() const { return *book->customer(QStringLiteral("8100")); }
    TCustBillItem *position(const QString &billId) const;

    Market market{7};
    ServerStore store;
    std::unique_ptr<AccountBook> book;
    std::unique_ptr<TradingEngine> engine;
    QList<QPair<QString, int>> pushes; // (account, code) in order
};
