#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>

class TAlertItem;
class TAlerts;
class TClientConfig;
class TCompanyItem;
class TCompParams;
class TCollectionEx;
class TCustBill_Query;
class TCustBillItem;
class TCustBills;
class TCustBillSumms;
class TCustFund_Query;
class TCustFunds;
class TCustFundSumms;
class TCustHistorys;
class TCustomerItem;
class TCustTradeLogs;
class TIPClientTrading;
class TMails;
class TProducts;
class TSYSParams;
class TSYSResources;

// The terminal's gateway to the trading server: request records, answer checks,
// decoding into the shared collections, error texts from the language table, and
// the server's pushes.
//
// Every operation that waits for an answer runs the event loop until the answer
// or the time-out: quotes, pushes, timers and user input are handled meanwhile,
// so the shared collections (and the records in them) may be replaced before it
// returns. Callers keep keys (symbol, bill id), never record pointers, across a
// call. On failure an operation's text is the language-table text of the error
// identifier; "no answer" always gives the text of ErrorIds::NoAnswer.
class TClientTrading final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClientTrading)

public:
    static constexpr int DefaultRequestTimeoutMs = 5000;
    static constexpr qsizetype RequestBufferSize = 8187;
    static constexpr int LoginTries = 3;

    // The data module's shared objects the service reads and writes (not owned).
    // Any may be null (tests): the answers and pushes meant for it are then ignored.
    struct Collaborators
    {
        TClientConfig *Config = nullptr;
        TCompParams *CompParams = nullptr;
        TProducts *Products = nullptr;
        TCompanyItem *Company = nullptr;
        TCustomerItem *Customer = nullptr;
        TSYSParams *SysParams = nullptr;
        TSYSResources *Resources = nullptr;
        TCustBills *Positions = nullptr;
        TCustBills *PendingOrders = nullptr;
        TCustBillSumms *Summs = nullptr;
        TCustTradeLogs *TradeLogs = nullptr;
        TCustHistorys *Historys = nullptr;
        TMails *Mails = nullptr;
    };

    explicit TClientTrading(const Collaborators &shared, QObject *parent = nullptr);
    ~TClientTrading() override;

    int RequestTimeout = DefaultRequestTimeoutMs;
    quint8 LoginKind = 0; // 1 once a customer login succeeded
    std::function<void(const QByteArray &body)> OnRawPush;

    TIPClientTrading &Channel() const { return *m_channel; }
    // Whether the last request got an answer (of any code).
    bool LastRequestAnswered() const { return m_lastAnswered; }
    // Connects to the configured trading host (waits for the connect, running the
    // event loop) or disconnects; nothing when already in that state.
    void SetActive(bool active);
    bool IsConnected() const;

    // Sends the login up to three times while nothing answers. Runs the event loop;
    // any push may arrive meanwhile. errorId: the server's identifier, or NoAnswer.
    bool Login(TCustomerItem &customer, int &errorId);
    // Restores a login after a reconnect. Runs the event loop. text: the server's
    // error text, or the no-answer text.
    bool ReLogin(TCustomerItem &customer, QString &text);
    // Registers a practice account; customer takes the server's record. Runs the
    // event loop. text: the server's error text, no-answer or TooLarge text.
    bool NewAccount(TCustomerItem &customer, QString &text);
    // One-way: the server answers with pushes (customer, bills). False when unsent.
    bool RequestAccountRefresh(const QString &custId);
    // One-way: starts the server's pushes. False when unsent.
    bool RequestPushStart();
    // The load steps. Each runs the event loop; pushes may replace any shared
    // collection meanwhile, and the target is replaced (or cleared first, for the
    // queries) by the answer. text: no-answer or Undecodable text; the operations
    // without a text return false only.
    bool GetSysParams(TSYSParams &params, QString &text);
    bool GetCompany(const QString &compId, TCompanyItem &company, QString &text);
    bool GetCompParams(const QString &compId, TCompParams &params);
    bool GetCustomer(const QString &custId, TCustomerItem &customer, QString &text);
    bool GetProducts(TProducts &products, QString &text);
    bool QueryBills(const TCustBill_Query &query, TCustBills &bills);
    bool GetBills(const QString &custId, int billState, TCustBills &bills);
    bool QueryHistory(const TCustBill_Query &query, TCustHistorys &historys);
    bool GetHistory(const QString &custId, TCustHistorys &historys);
    bool QueryFunds(const TCustFund_Query &query, TCustFunds &funds);
    bool QueryFundSumms(const TCustFund_Query &query, TCustFundSumms &summs);
    // Runs the event loop. On success the stored customer's digest becomes
    // newDigest. text: the server's error text, no-answer, or the too-long text.
    bool ChangePassword(const QString &custId, int kind, const QString &newDigest, QString &text);
    // The order operations. Each runs the event loop: the bill lists are usually
    // changed by the server's pushes before the answer arrives, so bill may not
    // refer into them. text: the server's error text (by the trade result's
    // identifier), no-answer or TooLarge text.
    bool OpenBill(const TCustBillItem &bill, QString &text, QString &billId);
    bool CloseBill(const TCustBillItem &bill, QString &text);
    bool CancelBill(const TCustBillItem &bill, QString &text);
    bool ModifyBill(const TCustBillItem &bill, QString &text);

    // Alerts and trailing stops, when the server's ServerFeatures names them;
    // otherwise false at once with the FeatureMissing text. Each runs the event
    // loop. AddAlert: alert takes the stored record. SetTrailing: bill's BillId
    // and StopMPips (points, 0 removes).
    bool ServerOffers(const QString &feature) const;
    bool AddAlert(TAlertItem &alert, QString &text);
    bool GetAlerts(TAlerts &alerts, QString &text);
    bool DeleteAlert(qint32 id, QString &text);
    bool SetTrailing(const TCustBillItem &bill, QString &text);

    // The language-table text of an error identifier (global class id), with the
    // built-in text of that identifier, else fallback, as its default.
    QString ErrorText(int id, const QString &fallback = QString());

Q_SIGNALS:
    // The customer, the bill lists and the history announce their own changes
    // (listChanged) once this service wrote into them.
    void OnCompanyChanged();
    void OnProductsChanged();
    void OnMailsChanged();
    // An alert fired or expired (push AlertEvent): its record.
    void OnAlertEvent(const QByteArray &record);
    // The server refused an order request (code: the request's message code) of
    // the bill given (its BillId empty for a new order), with the refusal's text.
    void OnTradeRefused(int code, const QString &billId, const QString &symbol, int side,
                        const QString &reason);
    // The server ended the login (push 108). Raised from the event loop once no
    // request of this service is waiting any more.
    void OnTerminate();

private:
    struct Answer
    {
        bool received = false;
        int code = 0;
        QByteArray body;
    };
    // What a request's answer of an unexpected code reports.
    enum class OtherCode
    {
        Silent,
        Undecodable,
        BodyError
    };

    Answer request(int code, const QByteArray &body);
    // One request and the check of its answer code: the body when the code is one
    // of accepted. Otherwise nothing, with text (when given) set as other says.
    std::optional<QByteArray> exchange(int code, const QByteArray &body,
                                       std::initializer_list<int> accepted, QString *text,
                                       OtherCode other, const QString &fallback = QString());
    bool decoded(bool ok, QString *text);
    bool post(int code, const QByteArray &body);
    bool trade(int code, const TCustBillItem &bill, QString &text, QString *billId);
    int bodyErrorId(const QByteArray &body) const;
    QString text(const QString &classId, const QString &resId, const QString &fallback);
    void handlePush(int code, const QByteArray &body);
    void handleBillPush(int code, const QByteArray &body);
    bool applyCompany(const QByteArray &body, TCompanyItem &company);
    bool applyProducts(const QByteArray &body, TProducts &products);
    void mergeBills(const QByteArray &body, TCustBills &target, bool positions, bool emptyFirst);
    void replaceOrAppend(TCollectionEx &list, const QByteArray &body, bool replace);
    void rebuildSumms();
    void onConnected();
    void requestTerminate();

    Collaborators m_shared;
    TIPClientTrading *m_channel;
    int m_waiting = 0;
    bool m_lastAnswered = false;
    bool m_terminatePending = false;
};
