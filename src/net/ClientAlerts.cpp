// The alert and trailing-stop requests, offered when the server names them.
#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/USYSParams.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"
#include "net/UClientTrading.h"

namespace {

// Whether the server offers feature; else message says plainly that it does not.
bool offered(TClientTrading &trading, const char16_t *feature, QString &message)
{
    if (trading.ServerOffers(QString::fromUtf16(feature)))
        return true;
    message = trading.ErrorText(ErrorIds::FeatureMissing);
    return false;
}

} // namespace

bool TClientTrading::ServerOffers(const QString &feature) const
{
    return m_shared.SysParams && ServerFeatures::Offers(*m_shared.SysParams, feature);
}

bool TClientTrading::AddAlert(TAlertItem &alert, QString &message)
{
    if (!offered(*this, ServerFeatures::Alerts, message))
        return false;
    const auto body = exchange(MessageCodes::AlertAdd, alert.encoded(), {MessageCodes::AlertAdd},
                               &message, OtherCode::BodyError);
    qsizetype used = 0;
    return body &&
           decoded(alert.ReadObjectFromBuf(body->constData(), body->size(), used), &message);
}

bool TClientTrading::GetAlerts(TAlerts &alerts, QString &message)
{
    alerts.Clear();
    if (!offered(*this, ServerFeatures::Alerts, message))
        return false;
    const auto body = exchange(MessageCodes::AlertList, QByteArray(), {MessageCodes::AlertList},
                               &message, OtherCode::BodyError);
    return body &&
           decoded(alerts.ReadFromBuf(body->constData(), body->size(), false, true), &message);
}

bool TClientTrading::DeleteAlert(qint32 id, QString &message)
{
    if (!offered(*this, ServerFeatures::Alerts, message))
        return false;
    TAlertItem alert;
    alert.Id = id;
    return exchange(MessageCodes::AlertDelete, alert.encoded(), {MessageCodes::AnswerOk}, &message,
                    OtherCode::BodyError)
        .has_value();
}

bool TClientTrading::SetTrailing(const TCustBillItem &bill, QString &message)
{
    if (!offered(*this, ServerFeatures::Trailing, message))
        return false;
    return trade(MessageCodes::TrailSet, bill, message, nullptr);
}
