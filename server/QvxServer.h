#pragma once

#include "ServerOptions.h"

#include <QObject>
#include <memory>

class AccountBook;
class AlertBook;
class TrailingStops;
class ChartService;
class LiveBars;
class Market;
class QuoteService;
class ServerStore;
class TradeService;
class TradingEngine;
class WriteGroup;

// The practice server: the market, the storage, the trading port, the quote port
// and the chart data port in one process.
class QvxServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QvxServer)

public:
    static constexpr int RolloverCheckMs = 60000;
    static constexpr int ExpiryCheckMs = 1000;
    // Operator input limits: a price move beyond this share of the bid, or a
    // booking of this size, is a typing slip unless forced.
    static constexpr double MaxPriceJump = 0.5;
    static constexpr double MaxDeposit = 1e12;
    static constexpr const char16_t *OperatorCommands =
        u"mail <custid|*> <subject>, kick <custid>, deposit <custid> <amount> [--force], "
        "price <symbol> <bid> [--force], pause, resume, stall <code> <ms>, drop, rollover, "
        "blocks, unblock <address|custid|*>, alerts <custid>, quit";

    explicit QvxServer(QObject *parent = nullptr);
    ~QvxServer() override;

    // Loads the products, opens the storage, listens on the three ports and
    // writes the ports file; false with the reason when any step fails.
    bool start(const ServerOptions &options, QString &error);
    int tradePort() const;
    int tickPort() const;
    int dataPort() const;
    Market &market() { return *m_market; }
    AccountBook &book() { return *m_book; }
    TradingEngine &engine() { return *m_engine; }
    QuoteService &quotes() { return *m_quotes; }
    // Answers one operator command with one line.
    QString command(const QString &line);

Q_SIGNALS:
    void quitRequested();

private:
    bool writePortsFile(const QString &fileName, QString &error) const;
    void resumeMarket(quint64 randomStart);
    QString deposit(const QStringList &words);
    QString price(const QStringList &words);
    QString mail(const QString &line, const QStringList &words);
    QString account(const QString &custId);
    bool startAlerts(const ServerOptions &options, QString &error);
    QString alerts(const QString &custId);

    std::unique_ptr<ServerStore> m_store;
    Market *m_market = nullptr;
    std::unique_ptr<AccountBook> m_book;
    TradingEngine *m_engine = nullptr;
    TradeService *m_trade = nullptr;
    QuoteService *m_quotes = nullptr;
    ChartService *m_charts = nullptr;
    LiveBars *m_live = nullptr;
    WriteGroup *m_writes = nullptr;
    std::unique_ptr<AlertBook> m_alerts; // none with --no-alerts
    TrailingStops *m_trailing = nullptr; // none with --no-alerts
};
