#include "session/UAppDM.h"

#include "foundation/ToolsMisc.h"
#include "foundation/ToolsPaths.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "launcher/USoftDistribution.h"
#include "model/TCustBillSumms.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UMails.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "quotes/TickObserver.h"
#include "quotes/UTickContainer.h"
#include "session/ConnectionState.h"

#include <QElapsedTimer>
#include <QMutexLocker>
#include <QTimer>

using namespace Qt::StringLiterals;

int CachedNetLine = 0;

namespace {

constexpr int NoAnswer = ErrorIds::NoAnswer;
const QString LoginFailed = u"帐号或密码错误，登录失败."_s;

} // namespace

// The last data observer: recomputes the account from the revalued bills.
class TAppDM::AccountObserver final : public TTickObserver
{
public:
    explicit AccountObserver(TAppDM &dm) : m_dm(dm) {}
    void UpdateTick(const TTickData &) override
    {
        if (m_dm.Customer->RecalcIfChanged())
            Q_EMIT m_dm.accountChanged();
    }

private:
    TAppDM &m_dm;
};

int PickLine(bool aAnswered, qint64 aMs, bool bAnswered, qint64 bMs)
{
    if (aAnswered && bAnswered)
        return aMs < bMs ? 1 : 2;
    if (aAnswered)
        return 1;
    return bAnswered ? 2 : 0;
}

TAppDM::TAppDM(const QString &dir, const LaunchMode &mode, QObject *parent)
    : QObject(parent), AppDir(dir), Mode(mode)
{
    Distribution = std::make_unique<TSoftDistribution>();
    if (!Distribution->Load(JoinPath({dir, u"Distribution.dst"_s})))
        DistributionError = Distribution->errorString();

    ClientConfig = std::make_unique<TClientConfig>();
    Resources = std::make_unique<TSYSResources>();
    Customer = std::make_unique<TCustomerItem>();
    SysParams = std::make_unique<TSYSParams>();
    RootCompany = std::make_unique<TCompanyItem>();
    Company = std::make_unique<TCompanyItem>();
    CompParams = std::make_unique<TCompParams>();
    Products = std::make_unique<TProducts>();
    Products->CompParams = CompParams.get();
    Products->Resources = Resources.get();
    Positions = std::make_unique<TCustBills>(TCustBills::OpenPositions);
    PendingOrders = std::make_unique<TCustBills>(TCustBills::PendingOrders);
    for (TCustBills *bills : {Positions.get(), PendingOrders.get()}) {
        bills->Products = Products.get();
        bills->SysParams = SysParams.get();
    }
    BillSumms = std::make_unique<TCustBillSumms>();
    BillSumms->Products = Products.get();
    BillSumms->Positions = Positions.get();
    TradeLogs = std::make_unique<TCustTradeLogs>();
    Histories = std::make_unique<TCustHistorys>();
    Mails = std::make_unique<TMails>();
    Ticks = std::make_unique<TTickContainer>();
    QuoteClient = std::make_unique<TIPClientX>();
    QuoteClient->Compress = true;
    QuoteClient->AutoReconnect = true;
    connect(QuoteClient.get(), &TIPClientX::OnRecvDataX, this,
            [this](const QString &, const QByteArray &data, int code, int) {
                if (code != MessageCodes::Quotes)
                    return;
                Connection->NoteQuote(QDateTime::currentDateTime());
                Ticks->ProcessFrame(data);
            });
    m_accountObserver = std::make_unique<AccountObserver>(*this);
    TClientTrading::Collaborators shared;
    shared.Config = ClientConfig.get();
    shared.CompParams = CompParams.get();
    shared.Products = Products.get();
    shared.Company = Company.get();
    shared.Customer = Customer.get();
    shared.SysParams = SysParams.get();
    shared.Resources = Resources.get();
    shared.Positions = Positions.get();
    shared.PendingOrders = PendingOrders.get();
    shared.Summs = BillSumms.get();
    shared.TradeLogs = TradeLogs.get();
    shared.Historys = Histories.get();
    shared.Mails = Mails.get();
    Trading = std::make_unique<TClientTrading>(shared);
    Trading->RequestTimeout = RequestTimeoutMs;
    connect(Trading.get(), &TClientTrading::OnTerminate, this, &TAppDM::sessionEnded);
    Connection = std::make_unique<TConnectionState>();
    m_quoteRetry = new QTimer(this);
    watchLines();
    connect(Trading.get(), &TClientTrading::OnProductsChanged, this, &TAppDM::registerSymbols);
    Customer->SetBillLists(Positions.get(), PendingOrders.get());

    LoadConfig(*ClientConfig, Mode, dir);
    if (!Mode.DebugMode) {
        ClientConfig->QVX_Host = Distribution->TradeHost;
        ClientConfig->Trade_Port = Distribution->TradePort;
        ClientConfig->Tick_Port = Distribution->TickPort;
        ClientConfig->TickCenter_Host = Distribution->DataHost;
        ClientConfig->TickCenter_Port = Distribution->DataPort;
    }
    Resources->FileName = LanguageFileName(dir, ClientConfig->LanguageName);
    Resources->LoadFromFile();
}

TAppDM::~TAppDM()
{
    if (Mode.DesignMode)
        Resources->SaveToFile();
    QuoteClient.reset();
    Ticks.reset();
    m_accountObserver.reset();
    Distribution.reset();
    Trading.reset();
    ClientConfig.reset();
    Customer.reset();
    SysParams.reset();
    RootCompany.reset();
    Company.reset();
    BillSumms.reset();
    Products.reset();
    CompParams.reset();
    Positions.reset();
    PendingOrders.reset();
    Resources.reset();
    Mails.reset();
}

TAppDM::Server TAppDM::server(int number) const
{
    const TSoftDistribution &d = *Distribution;
    switch (number) {
    case 1:
        return {d.TradeHost, d.TradeHostB, d.TradePort, d.TickPort};
    case 2:
        return {d.TradeHost2, d.TradeHost2B, d.TradePort2, d.TickPort2};
    case 3:
        return {d.TradeHost3, d.TradeHost3B, d.TradePort3, d.TickPort3};
    case 4:
        return {d.TradeHost4, d.TradeHost4B, d.TradePort4, d.TickPort4};
    default:
        return {d.TradeHost5, d.TradeHost5B, d.TradePort5, d.TickPort5};
    }
}

QString TAppDM::dataHost(int line) const
{
    return line == 1 ? Distribution->DataHost : Distribution->DataHost2;
}

bool TAppDM::ProbeHost(const QString &host, int port, qint64 &elapsedMs)
{
    TIPClientTrading probe;
    probe.Compress = true;
    probe.SetEndpoint(ClientConfig->TradeConnection());
    probe.Timeout = ProbeTimeoutMs;
    return probe.TestServer(host, port, elapsedMs);
}

bool TAppDM::ChooseLine(const QString &hostA, const QString &hostB, int port, int &line)
{
    line = 0;
    if (hostA == hostB) {
        line = 1;
        return true;
    }
    qint64 aMs = 0;
    qint64 bMs = 0;
    const bool a = ProbeHost(hostA, port, aMs);
    const bool b = ProbeHost(hostB, port, bMs);
    line = PickLine(a, aMs, b, bMs);
    return line != 0;
}

void TAppDM::SetServer(const QString &tradeHost, int tradePort, int tickPort,
                       const QString &dataHostName, int dataPort)
{
    Trading->SetActive(false);
    ClientConfig->QVX_Host = tradeHost;
    ClientConfig->Trade_Port = tradePort;
    ClientConfig->Tick_Port = tickPort;
    ClientConfig->TickCenter_Host = dataHostName;
    ClientConfig->TickCenter_Port = dataPort;
    Trading->SetActive(true);
}

bool TAppDM::failover(int &line)
{
    for (int pass = 0; pass < FailoverPasses; ++pass) {
        for (int number = 1; number <= ServerCount; ++number) {
            const Server s = server(number);
            if (number > 1 && !s.configured())
                break;
            if (ChooseLine(s.hostA, s.hostB, s.tradePort, line))
                return true;
        }
    }
    return false;
}

QString TAppDM::loginErrorText(int errorId)
{
    return Trading->ErrorText(errorId, LoginFailed);
}

bool TAppDM::loginOn(int number, int line, int &errorId)
{
    const Server s = server(number);
    SetServer(s.host(line), s.tradePort, s.tickPort, dataHost(line), Distribution->DataPort);
    return Trading->Login(*Customer, errorId);
}

bool TAppDM::ConnectAndLogin(const QString &custId, const QString &password, quint8 accountType,
                             int &netLine, int &serverNumber, QString &errorText)
{
    // A new session: its lines are re-established again when they drop (the
    // channel arms its keep-alive as it connects).
    Trading->Channel().AutoReconnect = true;
    QuoteClient->AutoReconnect = true;
    if (!connectAndLogin(custId, password, accountType, netLine, serverNumber, errorText))
        return false;
    Connection->Begin(serverName(serverNumber, netLine), QDateTime::currentDateTime());
    return true;
}

bool TAppDM::connectAndLogin(const QString &custId, const QString &password, quint8 accountType,
                             int &netLine, int &serverNumber, QString &errorText)
{
    Customer->CustId = custId;
    Customer->password = PasswordDigest(password);
    Customer->itype = accountType;
    int errorId = 0;
    if (Mode.DebugMode) {
        Trading->SetActive(true);
        if (!Trading->Login(*Customer, errorId)) {
            errorText = loginErrorText(errorId);
            return false;
        }
        Customer->bOnline = 1;
        netLine = 0;
        serverNumber = 1;
        return true;
    }
    const bool practice = accountType == 0;
    const Server first = server(1);
    const Server second = server(2);
    int line = netLine;
    if (line != 0) {
        qint64 ms = 0;
        if (practice && !ProbeHost(first.host(line), first.tradePort, ms))
            line = 0;
        else if (!practice && second.configured() &&
                 !ProbeHost(second.host(line), second.tradePort, ms))
            line = 0;
    } else if (CachedNetLine != 0) {
        line = CachedNetLine;
    } else {
        const Server &s = practice ? first : second;
        if ((practice || second.configured()) && ChooseLine(s.hostA, s.hostB, s.tradePort, line))
            CachedNetLine = line;
    }
    if (line == 0 && !failover(line)) {
        errorText = Trading->ErrorText(NoAnswer);
        return false;
    }
    if (practice || !second.configured()) {
        if (!loginOn(1, line, errorId)) {
            errorText = loginErrorText(errorId);
            return false;
        }
        serverNumber = 1;
    } else {
        bool ok = loginOn(2, line, errorId);
        serverNumber = 2;
        for (int number = 3; !ok && number <= ServerCount; ++number) {
            if (!server(number).configured())
                continue;
            if (errorId != ErrorIds::AccountUnknown && errorId != NoAnswer)
                break;
            ok = loginOn(number, line, errorId);
            serverNumber = number;
        }
        if (!ok) {
            errorText = loginErrorText(errorId);
            return false;
        }
    }
    Customer->bOnline = 1;
    netLine = line;
    return true;
}

bool TAppDM::ConnectPracticeServer(QString &errorText)
{
    // In debug mode the configured server is the practice server, as for the login.
    if (Mode.DebugMode) {
        Trading->SetActive(true);
        if (!Trading->IsConnected())
            errorText = Trading->ErrorText(NoAnswer);
        return Trading->IsConnected();
    }
    const Server s = server(1);
    int line = 0;
    if (!ChooseLine(s.hostA, s.hostB, s.tradePort, line)) {
        errorText = Trading->ErrorText(NoAnswer);
        return false;
    }
    SetServer(s.host(line), s.tradePort, s.tickPort, dataHost(line), Distribution->DataPort);
    return true;
}

bool TAppDM::LoadAccountData(QString &errorText, const StepsCallback &onBegin,
                             const DoneCallback &onDone, const StepsCallback &onProgress)
{
    QElapsedTimer clock;
    clock.start();
    if (onBegin)
        onBegin(this, LoadSteps);
    TClientTrading &t = *Trading;
    const QString custId = Customer->CustId;
    const std::function<bool(QString &)> steps[LoadSteps] = {
        [&](QString &e) { return t.GetSysParams(*SysParams, e); },
        [&](QString &e) { return t.GetCompany(u"root"_s, *RootCompany, e); },
        [&](QString &e) { return t.GetCustomer(custId, *Customer, e); },
        [&](QString &e) { return t.GetCompany(Customer->CompId, *Company, e); },
        [&](QString &e) { return t.GetProducts(*Products, e); },
        [&](QString &) { return t.GetCompParams(Customer->CompId, *CompParams); },
        [&](QString &) { return t.GetBills(custId, 1, *Positions); },
        [&](QString &) {
            const bool ok = t.GetBills(custId, 2, *PendingOrders);
            if (ok)
                BillSumms->Rebuild();
            return ok;
        },
        [&](QString &) { return t.GetHistory(custId, *Histories); },
    };
    for (int step = 0; step < LoadSteps; ++step) {
        if (onProgress)
            onProgress(this, step + 1);
        bool ok = false;
        QString stepError;
        for (int attempt = 0; attempt < LoadTries && !ok; ++attempt) {
            stepError.clear();
            ok = steps[step](stepError);
        }
        if (!ok) {
            // A step that gives no text of its own still tells the user something.
            errorText = !stepError.isEmpty()             ? stepError
                        : Trading->LastRequestAnswered() ? Trading->ErrorText(ErrorIds::Undecodable)
                                                         : Trading->ErrorText(NoAnswer);
            return false;
        }
    }
    pruneProducts();
    if (onDone)
        onDone(this);
    DebugLogFmt("0000000   %d", qint64(clock.elapsed()));
    return true;
}

void TAppDM::pruneProducts()
{
    QMutexLocker locker(&Products->mutex());
    for (qsizetype i = Products->Count() - 1; i >= 0; --i) {
        if (!CompParams->CanTradeSymbol(Customer->CompId, Products->at(i)->Symbol))
            Products->Delete(i);
    }
}

void TAppDM::registerSymbols()
{
    QMutexLocker locker(&Products->mutex());
    for (qsizetype i = 0; i < Products->Count(); ++i) {
        const TProductItem *p = Products->at(i);
        Ticks->AddSymbol(p->Symbol, p->DSymbol, p->dUnit, p->Pips);
    }
}

void TAppDM::ConnectQuotes(bool active)
{
    Ticks->SetActive(active);
    if (!active) {
        m_quoteRetry->stop();
        QuoteClient->SetConnected(false);
        return;
    }
    if (QuoteClient->IsConnected())
        return;
    QuoteClient->SetEndpoint(ClientConfig->QuoteConnection());
    QuoteClient->SetConnected(true);
    if (QuoteClient->IsConnected())
        return;
    // The client re-establishes only a connection that was once up: a first
    // connect that failed is tried again here until it succeeds.
    Connection->SetQuotes(false, QDateTime::currentDateTime());
    m_quoteRetry->start();
}

void TAppDM::RegisterQuoteObservers()
{
    Ticks->AddObserver(Products.get());
    Ticks->AddObserver(Positions.get());
    Ticks->AddObserver(PendingOrders.get());
    Ticks->AddObserver(BillSumms.get());
    Ticks->AddObserver(m_accountObserver.get());
}

void TAppDM::RefreshAccount()
{
    if (!Customer->CustId.isEmpty())
        Trading->RequestAccountRefresh(Customer->CustId);
}

QString TAppDM::serverName(int number, int line) const
{
    const QString names[] = {Distribution->TradeHostName, Distribution->TradeHostName2,
                             Distribution->TradeHostName3, Distribution->TradeHostName4,
                             Distribution->TradeHostName5};
    QString name = number >= 1 && number <= ServerCount ? names[number - 1].trimmed() : QString();
    if (name.isEmpty())
        name = ClientConfig->QVX_Host;
    return line == 0 ? name : name + (line == 1 ? u" A"_s : u" B"_s);
}

// The lines' state follows their connections once logged in. A trading line that
// came back has its login restored by the service (its handler runs first); the
// server then forgets what it pushed, so pushes start again and the account is
// read again, and mails held meanwhile arrive.
void TAppDM::watchLines()
{
    TIPClientBase *trade = &Trading->Channel();
    connect(trade, &TIPClientBase::OnConnected, this, [this] {
        if (Trading->LoginKind != 1 || Customer->bOnline != 1 || Connection->Ended())
            return;
        Connection->SetTrading(true, QDateTime::currentDateTime());
        Trading->RequestPushStart();
        RefreshAccount();
        Q_EMIT reconnected();
    });
    connect(trade, &TIPClientBase::OnDisconnected, this, [this] {
        if (Trading->LoginKind == 1 && !Trading->IsConnected())
            Connection->SetTrading(false, QDateTime::currentDateTime());
    });
    connect(QuoteClient.get(), &TIPClientBase::OnConnected, this, [this] {
        m_quoteRetry->stop();
        Connection->SetQuotes(true, QDateTime::currentDateTime());
    });
    m_quoteRetry->setInterval(TIPClientBase::KeepAliveMs);
    connect(m_quoteRetry, &QTimer::timeout, this, [this] {
        if (!QuoteClient->IsConnected() && QuoteClient->AutoReconnect)
            QuoteClient->SetConnected(true);
    });
    connect(QuoteClient.get(), &TIPClientBase::OnDisconnected, this, [this] {
        if (!QuoteClient->IsConnected())
            Connection->SetQuotes(false, QDateTime::currentDateTime());
    });
}

// No line is re-established after the server ended the session: a re-login would
// end the session that replaced this one.
void TAppDM::sessionEnded()
{
    Trading->Channel().AutoReconnect = false;
    QuoteClient->AutoReconnect = false;
    Connection->SetEnded(QDateTime::currentDateTime());
    Q_EMIT OnTerminate();
}
