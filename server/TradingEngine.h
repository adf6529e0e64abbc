#pragma once

#include "model/UCustBillItem.h"
#include "net/TradeResult.h"
#include "quotes/TTickData.h"

#include <QList>
#include <QObject>

class AccountBook;
class ServerStore;
class TCustomerItem;
class TProductItem;
class TProducts;

// Order execution: market and pending orders, closes (whole or part), changes
// and cancels, stop-loss and take-profit, stop-out and the daily premium. The
// figures use the terminal's own formulas (the same record classes revalue the
// bills), so both sides agree to the cent. Every change is stored and announced
// as pushes for the customer concerned.
class TradingEngine final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TradingEngine)

public:
    static constexpr int ClosedState = 3;
    static constexpr int CancelledState = 4;

    TradingEngine(ServerStore &store, AccountBook &book, TProducts &products,
                  QObject *parent = nullptr);
    ~TradingEngine() override;

    // Reads the live bills from the store.
    bool load(QString &error);
    TCustBills &positions() { return m_positions; }
    TCustBills &pending() { return m_pending; }

    TradeResult openBill(const QString &custId, const TCustBillItem &order);
    TradeResult closeBill(const QString &custId, const TCustBillItem &order);
    TradeResult cancelBill(const QString &custId, const TCustBillItem &order);
    TradeResult modifyBill(const QString &custId, const TCustBillItem &order);

    // Called with each batch of quotes after the products took them.
    void applyQuotes(const QList<TTickData> &ticks);
    // Charges one day's premium on every open position.
    void rollover();
    // Rolls over when the server's day changed since the last rollover.
    void rolloverIfDue();

Q_SIGNALS:
    // A message for custId's session: PositionsDelta, PendingDelta, HistoryDelta,
    // Customer or Mails.
    void push(const QString &custId, quint16 code, const QByteArray &body);

private:
    void fillPending(TCustBillItem &order, const TProductItem &product);
    void closePart(TCustBillItem &bill, qint32 qty, const QString &reason);
    void checkTriggers(const QString &symbol, double bid, double ask);
    // Closes custId's worst positions while its risk ratio is below level.
    void checkStopOut(const QString &custId, int level);
    // Empty when no number can be taken.
    QString nextBillId(const TCustomerItem &customer);
    double marginOf(const TCustomerItem &customer, const TProductItem &product,
                    qint32 amount) const;
    double commissionOf(const TCustomerItem &customer, const TProductItem &product,
                        qint32 amount) const;
    void log(const TCustBillItem &bill, const QString &message, double price);
    void pushBill(quint16 code, const TCustBillItem &bill);
    void pushCustomer(const QString &custId);
    int forceSellLevel() const;
    // The lots an amount of product makes (0 without a contract size).
    static double LotsOf(const TProductItem &product, qint32 amount);

    ServerStore &m_store;
    AccountBook &m_book;
    TProducts &m_products;
    TCustBills m_positions{TCustBills::OpenPositions};
    TCustBills m_pending{TCustBills::PendingOrders};
};
