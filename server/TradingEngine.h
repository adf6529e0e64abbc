#pragma once

#include "model/UCustBillItem.h"
#include "quotes/TTickData.h"

#include <QList>
#include <QObject>

class AccountBook;
class ServerStore;
class TCustomerItem;
class TProductItem;
class TProducts;

// The answer body of the four order operations: 24 bytes.
struct TradeResult
{
    static constexpr quint16 Done = 5001;
    static constexpr quint16 Refused = 5002;

    QString billId;
    quint16 status = Refused;
    quint16 errorId = 0;

    static TradeResult done(const QString &billId) { return {billId, Done, 0}; }
    static TradeResult refused(quint16 errorId) { return {QString(), Refused, errorId}; }
    bool ok() const { return status == Done; }
    QByteArray encoded() const;
};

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
    static constexpr qint32 MaxQty = 1000;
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
    // How far, in points, a market order's price may be from the market.
    static int maxDeviationPips(const TProductItem &product);

Q_SIGNALS:
    // A message for custId's session: 5105, 5106, 5108, 301 or 6514.
    void push(const QString &custId, quint16 code, const QByteArray &body);

private:
    TradeResult checkNewOrder(const TCustomerItem &customer, const TCustBillItem &order,
                              const TProductItem *product, bool market) const;
    void fillPending(TCustBillItem &order, const TProductItem &product);
    void closePart(TCustBillItem &bill, qint32 qty, const QString &reason);
    void checkTriggers(const QString &symbol, double bid, double ask);
    void checkStopOut(const QString &custId);
    QString nextBillId(const TCustomerItem &customer);
    double marginOf(const TCustomerItem &customer, const TProductItem &product,
                    qint32 amount) const;
    double commissionOf(const TCustomerItem &customer, const TProductItem &product,
                        qint32 amount) const;
    void log(const TCustBillItem &bill, const QString &message, double price);
    void pushBill(quint16 code, const TCustBillItem &bill);
    void pushCustomer(const QString &custId);
    int forceSellLevel() const;

    ServerStore &m_store;
    AccountBook &m_book;
    TProducts &m_products;
    TCustBills m_positions{TCustBills::OpenPositions};
    TCustBills m_pending{TCustBills::PendingOrders};
};
