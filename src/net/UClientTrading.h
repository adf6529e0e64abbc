#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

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
class TTickContainer;

// The terminal's gateway to the trading server: message codes, request records,
// answer checks, decoding into the shared collections, error texts from the
// language table, and the server's pushes.
class TClientTrading final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TClientTrading)

public:
    static constexpr int DefaultRequestTimeoutMs = 5000;
    static constexpr qsizetype RequestBufferSize = 8187;
    static constexpr int LoginTries = 3;

    explicit TClientTrading(QObject *parent = nullptr);
    ~TClientTrading() override;

    int RequestTimeout = DefaultRequestTimeoutMs;
    quint8 LoginKind = 0; // 1 once a customer login succeeded
    std::function<void(const QByteArray &body)> OnRawPush;

    // Shared objects of the data module (not owned).
    TClientConfig *Config = nullptr;
    TCompParams *CompParams = nullptr;
    TProducts *Products = nullptr;
    TCompanyItem *Company = nullptr;
    TCustomerItem *Customer = nullptr;
    TSYSParams *SysParams = nullptr;
    TSYSResources *Resources = nullptr;
    TTickContainer *Ticks = nullptr;
    TCustBills *Positions = nullptr;
    TCustBills *PendingOrders = nullptr;
    TCustBillSumms *Summs = nullptr;
    TCustTradeLogs *TradeLogs = nullptr;
    TCustHistorys *Historys = nullptr;
    TMails *Mails = nullptr;

    TIPClientTrading &Channel() const { return *m_channel; }
    // Whether the last request got an answer (of any code).
    bool LastRequestAnswered() const { return m_lastAnswered; }
    void SetActive(bool active);
    bool IsConnected() const;

    bool Login(TCustomerItem &customer, int &errorId);
    bool ReLogin(TCustomerItem &customer, QString &text);
    bool NewAccount(TCustomerItem &customer, QString &text);
    bool RequestAccountRefresh(const QString &custId);
    bool RequestPushStart();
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
    bool ChangePassword(const QString &custId, int kind, const QString &newDigest, QString &text);
    bool OpenBill(const TCustBillItem &bill, QString &text, QString &billId);
    bool CloseBill(const TCustBillItem &bill, QString &text);
    bool CancelBill(const TCustBillItem &bill, QString &text);
    bool ModifyBill(const TCustBillItem &bill, QString &text);

    // The language-table text of an error identifier (global class id), with the
    // built-in text of that identifier, else fallback, as its default.
    QString ErrorText(int id, const QString &fallback = QString());

Q_SIGNALS:
    void OnCompanyChanged();
    void OnCustomerChanged();
    void OnProductsChanged();
    void OnPositionsChanged();
    void OnPendingChanged();
    void OnHistoryChanged();
    void OnMailsChanged();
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

    Answer request(int code, const QByteArray &body);
    bool post(int code, const QByteArray &body);
    bool trade(int code, const TCustBillItem &bill, QString &text, QString *billId);
    int bodyErrorId(const QByteArray &body) const;
    QString text(const QString &classId, const QString &resId, const QString &fallback);
    void handlePush(int code, const QByteArray &body);
    bool applyCustomer(const QByteArray &body, TCustomerItem &customer);
    bool applyCompany(const QByteArray &body, TCompanyItem &company);
    bool applyProducts(const QByteArray &body, TProducts &products);
    void mergeBills(const QByteArray &body, TCustBills &target, bool positions, bool emptyFirst);
    void replaceOrAppend(TCollectionEx &list, const QByteArray &body, bool replace);
    void rebuildSumms();
    void onConnected();
    void requestTerminate();

    TIPClientTrading *m_channel;
    int m_waiting = 0;
    bool m_lastAnswered = false;
    bool m_terminatePending = false;
};
