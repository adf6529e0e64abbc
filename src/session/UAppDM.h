#pragma once

#include "session/UStartup.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TClientConfig;
class TClientTrading;
class TIPClientX;
class TCompanyItem;
class TCompParams;
class TCustBills;
class TCustBillSumms;
class TCustHistorys;
class TCustomerItem;
class TCustTradeLogs;
class TMails;
class TProducts;
class TSoftDistribution;
class TSYSParams;
class TSYSResources;
class TTickContainer;

// The network line the first automatic line choice of this process found (1 line A,
// 2 line B, 0 none yet); later logins reuse it without probing.
extern int CachedNetLine;

// Which line to use after probing both: the faster, B on a tie; 0 when neither
// answered.
int PickLine(bool aAnswered, qint64 aMs, bool bAnswered, qint64 bMs);

// The application data module: creates, wires and owns every shared object, logs
// in with its choice of network line and server, loads the account data and
// starts the quote stream. Windows only collect input and show results.
class TAppDM final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TAppDM)

public:
    static constexpr int RequestTimeoutMs = 25000;
    static constexpr int ProbeTimeoutMs = 1000;
    static constexpr int FailoverPasses = 3;
    static constexpr int LoadSteps = 9;
    static constexpr int LoadTries = 3;
    static constexpr int ServerCount = 5;

    // DataModuleCreate: reads the descriptor in dir, builds and wires the members,
    // loads the configuration and the language table. It leaves the launcher alone:
    // the terminal's start-up replaces it, qvxcli never does.
    TAppDM(const QString &dir, const LaunchMode &mode, QObject *parent = nullptr);
    // DataModuleDestroy: the quote stream stops first, the trading channel before
    // the records it writes into; in design mode the language table is saved.
    ~TAppDM() override;

    const QString AppDir;
    LaunchMode Mode;
    QString DistributionError; // why Distribution.dst could not be read, if so

    std::unique_ptr<TSoftDistribution> Distribution;
    std::unique_ptr<TClientConfig> ClientConfig;
    std::unique_ptr<TSYSResources> Resources;
    std::unique_ptr<TCustomerItem> Customer;
    std::unique_ptr<TSYSParams> SysParams;
    std::unique_ptr<TCompanyItem> RootCompany;
    std::unique_ptr<TCompanyItem> Company;
    std::unique_ptr<TCompParams> CompParams;
    std::unique_ptr<TProducts> Products;
    std::unique_ptr<TCustBills> Positions;
    std::unique_ptr<TCustBills> PendingOrders;
    std::unique_ptr<TCustBillSumms> BillSumms;
    std::unique_ptr<TCustTradeLogs> TradeLogs;
    std::unique_ptr<TCustHistorys> Histories;
    std::unique_ptr<TMails> Mails;
    std::unique_ptr<TTickContainer> Ticks;
    std::unique_ptr<TIPClientX> QuoteClient; // the quote stream, feeding Ticks
    std::unique_ptr<TClientTrading> Trading;

    // accountType: 0 practice, 1 live. netLine: 0 automatic, 1 A, 2 B on entry;
    // the line used on success. serverNumber: 1..5, the server that took the login.
    bool ConnectAndLogin(const QString &custId, const QString &password, quint8 accountType,
                         int &netLine, int &serverNumber, QString &errorText);

    using StepsCallback = std::function<void(TAppDM *sender, int steps)>;
    using DoneCallback = std::function<void(TAppDM *sender)>;
    bool LoadAccountData(QString &errorText, const StepsCallback &onBegin = {},
                         const DoneCallback &onDone = {}, const StepsCallback &onProgress = {});

    bool ConnectPracticeServer(QString &errorText);
    // true: connects the quote stream (waiting for the connect; failures are left to
    // its reconnection) and lets the store pass quotes on; false: stops both.
    void ConnectQuotes(bool active);
    // Registers the quote observers in the order each relies on: products (prices
    // and rates), open positions (revalued at those prices), pending orders,
    // summaries (sums of the revalued positions), then the account (recomputed from
    // all of them; raises accountChanged). The views register after these: the
    // quote grid, the tiles and the positions grid (the main window's start
    // timer), each chart page's bar store as its page loads a symbol.
    void RegisterQuoteObservers();
    void RefreshAccount();

    // Internal steps, public for their tests.
    bool ChooseLine(const QString &hostA, const QString &hostB, int port, int &line);
    bool ProbeHost(const QString &host, int port, qint64 &elapsedMs);
    void SetServer(const QString &tradeHost, int tradePort, int tickPort, const QString &dataHost,
                   int dataPort);

Q_SIGNALS:
    // The server ended the login; raised once no request waits any more.
    void OnTerminate();
    // A quote changed one of the account's figures (equity, margins, risk ratio);
    // raised once per such quote, after every data observer ran.
    void accountChanged();

private:
    struct Server
    {
        QString hostA, hostB;
        int tradePort = 0;
        int tickPort = 0;
        bool configured() const { return !hostA.trimmed().isEmpty(); }
        QString host(int line) const { return line == 1 ? hostA : hostB; }
    };
    Server server(int number) const;
    QString dataHost(int line) const;
    bool failover(int &line);
    bool loginOn(int number, int line, int &errorId);
    QString loginErrorText(int errorId);
    void pruneProducts();
    void registerSymbols();

    class AccountObserver;
    std::unique_ptr<AccountObserver> m_accountObserver;
};
