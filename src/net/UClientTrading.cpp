#include "net/UClientTrading.h"

#include "foundation/SameId.h"
#include "foundation/TextCodec.h"
#include "foundation/UClientConfig.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/TradeResult.h"
#include "net/UIPTrading.h"

#include <QtEndian>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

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

TClientTrading::TClientTrading(const Collaborators &shared, QObject *parent)
    : QObject(parent), m_shared(shared), m_channel(new TIPClientTrading(this))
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
    if (m_shared.Config)
        m_channel->SetEndpoint(m_shared.Config->TradeConnection());
    m_channel->Timeout = RequestTimeout;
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

std::optional<QByteArray> TClientTrading::exchange(int code, const QByteArray &body,
                                                   std::initializer_list<int> accepted,
                                                   QString *message, OtherCode other,
                                                   const QString &fallback)
{
    Answer answer = request(code, body);
    if (!answer.received) {
        if (message)
            *message = ErrorText(ErrorIds::NoAnswer);
        return std::nullopt;
    }
    if (std::find(accepted.begin(), accepted.end(), answer.code) != accepted.end())
        return std::move(answer.body);
    if (message && other == OtherCode::Undecodable)
        *message = ErrorText(ErrorIds::Undecodable);
    else if (message && other == OtherCode::BodyError)
        *message = ErrorText(bodyErrorId(answer.body), fallback);
    return std::nullopt;
}

bool TClientTrading::decoded(bool ok, QString *message)
{
    if (!ok && message)
        *message = ErrorText(ErrorIds::Undecodable);
    return ok;
}

bool TClientTrading::post(int code, const QByteArray &body)
{
    return m_channel->Post(code, body);
}

int TClientTrading::bodyErrorId(const QByteArray &body) const
{
    // An error answer without an identifier counts as an unknown error.
    return body.size() >= 4 ? qFromLittleEndian<qint32>(body.constData()) : ErrorIds::Undecodable;
}

QString TClientTrading::text(const QString &classId, const QString &resId, const QString &fallback)
{
    return m_shared.Resources ? m_shared.Resources->GetText(classId, resId, fallback) : fallback;
}

QString TClientTrading::ErrorText(int id, const QString &fallback)
{
    static const TSYSResources builtIn;
    QString defaultText = fallback;
    if (const TResItem *entry = builtIn.FindText(QString(), QString::number(id)))
        defaultText = entry->Resource;
    else if (defaultText.isEmpty())
        defaultText = QString::number(id);
    return m_shared.Resources ? m_shared.Resources->GetTextById(QString(), id, defaultText)
                              : defaultText;
}

bool TClientTrading::Login(TCustomerItem &customer, int &errorId)
{
    errorId = 0;
    QByteArray body;
    if (!encode(customer, body)) {
        errorId = ErrorIds::TooLarge;
        return false;
    }
    for (int attempt = 0; attempt < LoginTries; ++attempt) {
        const Answer answer = request(MessageCodes::Login, body);
        if (!answer.received) {
            errorId = ErrorIds::NoAnswer;
            continue;
        }
        if (answer.code != MessageCodes::AnswerLogin) {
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
    return encode(customer, body) &&
           exchange(MessageCodes::ReLogin, body, {MessageCodes::AnswerLogin}, &message,
                    OtherCode::BodyError, u"帐号或密码错误，登录失败."_s);
}

bool TClientTrading::NewAccount(TCustomerItem &customer, QString &message)
{
    QByteArray body;
    if (!encode(customer, body))
        return false;
    const auto answer = exchange(MessageCodes::NewAccount, body, {MessageCodes::AnswerOk},
                                 &message, OtherCode::BodyError, u"新建账户未知错误."_s);
    if (!answer)
        return false;
    qsizetype used = 0;
    if (!customer.ReadObjectFromBuf(answer->constData(), answer->size(), used)) {
        message = ErrorText(ErrorIds::TooLarge);
        return false;
    }
    return true;
}

bool TClientTrading::RequestAccountRefresh(const QString &custId)
{
    return post(MessageCodes::AccountRefresh, toCp936(custId));
}

bool TClientTrading::RequestPushStart()
{
    return post(MessageCodes::PushStart, QByteArray());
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
    if (!exchange(MessageCodes::ChangePassword, body, {MessageCodes::AnswerOk}, &message,
                  OtherCode::BodyError, u"修改密码失败"_s))
        return false;
    // The re-login after a reconnect must send the new digest.
    if (m_shared.Customer && SameId(m_shared.Customer->CustId, custId))
        m_shared.Customer->password = newDigest;
    return true;
}

bool TClientTrading::trade(int code, const TCustBillItem &bill, QString &message, QString *billId)
{
    QByteArray body;
    if (!encode(bill, body)) {
        message = ErrorText(ErrorIds::TooLarge);
        return false;
    }
    const Answer answer = request(code, body);
    if (!answer.received) {
        message = ErrorText(ErrorIds::NoAnswer);
        return false;
    }
    TradeResult result;
    const bool complete = TradeResult::decode(answer.body, result);
    const int errorId = complete ? result.errorId : ErrorIds::TradeUnknown;
    if (answer.code != MessageCodes::AnswerOk || !complete || !result.ok()) {
        message = answer.code != MessageCodes::AnswerOk || !complete
                      ? ErrorText(errorId, u"交易发生未知错误."_s)
                      : ErrorText(errorId);
        Q_EMIT OnTradeRefused(code, bill.BillId, bill.Symbol, bill.itype, message);
        return false;
    }
    if (billId)
        *billId = result.billId;
    return true;
}

bool TClientTrading::OpenBill(const TCustBillItem &bill, QString &message, QString &billId)
{
    return trade(MessageCodes::OpenBill, bill, message, &billId);
}

bool TClientTrading::CloseBill(const TCustBillItem &bill, QString &message)
{
    return trade(MessageCodes::CloseBill, bill, message, nullptr);
}

bool TClientTrading::CancelBill(const TCustBillItem &bill, QString &message)
{
    return trade(MessageCodes::CancelBill, bill, message, nullptr);
}

bool TClientTrading::ModifyBill(const TCustBillItem &bill, QString &message)
{
    return trade(MessageCodes::ModifyBill, bill, message, nullptr);
}
