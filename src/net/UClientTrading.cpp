#include "net/UClientTrading.h"

#include "foundation/TextCodec.h"
#include "foundation/UClientConfig.h"
#include "model/TCustHistorys.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustFunds.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/UIPTrading.h"

#include <QMutexLocker>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

enum Code : int
{
    ChangePasswordCode = 20,
    AnswerOk = 101,
    AnswerLogin = 103,
    AnswerAny = 106,
    CustomerCode = 301,
    NewAccountCode = 303,
    LoginCode = 306,
    ReLoginCode = 307,
    RefreshCode = 323,
    CompanyCode = 2001,
    ProductsCode = 2012,
    SysParamsCode = 2041,
    CompParamsCode = 2501,
    FundSummsCode = 6001,
    FundsCode = 6003,
    BillsCode = 6021,
    HistoryCode = 6022,
    BillsFullCode = 6030,
    PendingFullCode = 6031,
    PushStartCode = 6501,
};

constexpr int NoAnswer = 10002;
constexpr int Undecodable = 10001;
constexpr int TooLarge = 10003;
constexpr int TradeUnknown = 30000;
constexpr qsizetype FieldBytes = 20; // 19 bytes and a terminator

// The record's encoding when it fits the request buffer.
bool encode(const TCollectionItemEx &record, QByteArray &bytes)
{
    bytes = record.encoded();
    return bytes.size() <= TClientTrading::RequestBufferSize;
}

QByteArray fixedField(const QByteArray &value)
{
    QByteArray field(FieldBytes, '\0');
    std::copy(value.begin(), value.end(), field.begin());
    return field;
}

} // namespace

TClientTrading::TClientTrading(QObject *parent)
    : QObject(parent), m_channel(new TIPClientTrading(this))
{
    m_channel->Compress = true;
    m_channel->AutoReconnect = true;
    connect(m_channel, &TIPClientTrading::OnPush, this, &TClientTrading::handlePush);
    connect(m_channel, &TIPClientBase::OnConnected, this, &TClientTrading::onConnected);
}

TClientTrading::~TClientTrading() = default;

void TClientTrading::SetActive(bool active)
{
    if (IsConnected() == active)
        return;
    m_channel->SetConnected(false);
    if (!active)
        return;
    m_channel->Timeout = RequestTimeout;
    if (Config) {
        m_channel->Host = Config->QVX_Host;
        m_channel->Port = Config->Trade_Port;
        m_channel->ProxyKind = quint8(Config->ProxyIs);
        m_channel->ProxyHost = Config->ProxyHost;
        m_channel->ProxyPort = Config->ProxyPort;
        m_channel->ProxyUser = Config->ProxyUser;
        m_channel->ProxyPassword = Config->ProxyPassword;
    }
    m_channel->SetConnected(true);
}

bool TClientTrading::IsConnected() const
{
    return m_channel->IsConnected();
}

TClientTrading::Answer TClientTrading::request(int code, const QByteArray &body)
{
    Answer answer;
    ++m_waiting;
    answer.received = m_channel->SendData(code, body, answer.code, answer.body);
    m_lastAnswered = answer.received;
    --m_waiting;
    if (m_waiting == 0 && m_terminatePending)
        requestTerminate();
    return answer;
}

bool TClientTrading::post(int code, const QByteArray &body)
{
    return m_channel->Post(code, body);
}

int TClientTrading::bodyErrorId(const QByteArray &body) const
{
    // An error answer without an identifier counts as an unknown error.
    return body.size() >= 4 ? qFromLittleEndian<qint32>(body.constData()) : Undecodable;
}

QString TClientTrading::text(const QString &classId, const QString &resId, const QString &fallback)
{
    return Resources ? Resources->GetText(classId, resId, fallback) : fallback;
}

QString TClientTrading::ErrorText(int id, const QString &fallback)
{
    static const TSYSResources builtIn;
    QString defaultText = fallback;
    if (const TResItem *entry = builtIn.FindText(QString(), QString::number(id)))
        defaultText = entry->Resource;
    else if (defaultText.isEmpty())
        defaultText = QString::number(id);
    return Resources ? Resources->GetTextById(QString(), id, defaultText) : defaultText;
}

bool TClientTrading::Login(TCustomerItem &customer, int &errorId)
{
    errorId = 0;
    QByteArray body;
    if (!encode(customer, body)) {
        errorId = TooLarge;
        return false;
    }
    for (int attempt = 0; attempt < LoginTries; ++attempt) {
        const Answer answer = request(LoginCode, body);
        if (!answer.received) {
            errorId = NoAnswer;
            continue;
        }
        if (answer.code != AnswerLogin) {
            errorId = bodyErrorId(answer.body);
            return false;
        }
        customer.bOnline = 1;
        LoginKind = 1;
        return true;
    }
    return false;
}

bool TClientTrading::ReLogin(TCustomerItem &customer, QString &message)
{
    QByteArray body;
    if (!encode(customer, body))
        return false;
    const Answer answer = request(ReLoginCode, body);
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != AnswerLogin) {
        message = ErrorText(bodyErrorId(answer.body), u"帐号或密码错误，登录失败."_s);
        return false;
    }
    return true;
}

bool TClientTrading::NewAccount(TCustomerItem &customer, QString &message)
{
    QByteArray body;
    if (!encode(customer, body))
        return false;
    const Answer answer = request(NewAccountCode, body);
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != AnswerOk) {
        message = ErrorText(bodyErrorId(answer.body), u"新建账户未知错误."_s);
        return false;
    }
    qsizetype used = 0;
    if (!customer.ReadObjectFromBuf(answer.body.constData(), answer.body.size(), used)) {
        message = ErrorText(TooLarge);
        return false;
    }
    return true;
}

bool TClientTrading::RequestAccountRefresh(const QString &custId)
{
    return post(RefreshCode, toCp936(custId));
}

bool TClientTrading::RequestPushStart()
{
    return post(PushStartCode, QByteArray());
}

bool TClientTrading::ChangePassword(const QString &custId, int kind, const QString &newDigest,
                                    QString &message)
{
    const QByteArray id = toCp936(custId);
    const QByteArray digest = toCp936(newDigest);
    if (id.size() >= FieldBytes || digest.size() >= FieldBytes) {
        message = text(u"TClientTrading"_s, u"FieldTooLong"_s,
                       u"帐号或密码摘要超过19个字节，操作未执行."_s);
        return false;
    }
    const QByteArray body = fixedField(id) + char(kind) + fixedField(digest);
    const Answer answer = request(ChangePasswordCode, body);
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    if (answer.code != AnswerOk) {
        message = ErrorText(bodyErrorId(answer.body), u"修改密码失败"_s);
        return false;
    }
    // The re-login after a reconnect must send the new digest.
    if (Customer && Customer->CustId.compare(custId, Qt::CaseInsensitive) == 0)
        Customer->password = newDigest;
    return true;
}

bool TClientTrading::trade(int code, const TCustBillItem &bill, QString &message, QString *billId)
{
    constexpr qsizetype ResultSize = 24;
    constexpr int Done = 5001;
    QByteArray body;
    if (!encode(bill, body)) {
        message = ErrorText(TooLarge);
        return false;
    }
    const Answer answer = request(code, body);
    if (!answer.received) {
        message = ErrorText(NoAnswer);
        return false;
    }
    const bool complete = answer.body.size() == ResultSize;
    const int errorId =
        complete ? qFromLittleEndian<quint16>(answer.body.constData() + 22) : TradeUnknown;
    if (answer.code != AnswerOk || !complete) {
        message = ErrorText(errorId, u"交易发生未知错误."_s);
        return false;
    }
    if (qFromLittleEndian<quint16>(answer.body.constData() + 20) != Done) {
        message = ErrorText(errorId);
        return false;
    }
    if (billId) {
        const QByteArray field = answer.body.left(FieldBytes);
        const qsizetype end = field.indexOf('\0');
        *billId = fromCp936(end < 0 ? field : field.left(end));
    }
    return true;
}

bool TClientTrading::OpenBill(const TCustBillItem &bill, QString &message, QString &billId)
{
    return trade(5201, bill, message, &billId);
}

bool TClientTrading::CloseBill(const TCustBillItem &bill, QString &message)
{
    return trade(5202, bill, message, nullptr);
}

bool TClientTrading::CancelBill(const TCustBillItem &bill, QString &message)
{
    return trade(5203, bill, message, nullptr);
}

bool TClientTrading::ModifyBill(const TCustBillItem &bill, QString &message)
{
    return trade(5205, bill, message, nullptr);
}
