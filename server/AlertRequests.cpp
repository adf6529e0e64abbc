// The alert and trailing-stop requests of the trading port.
#include "AlertBook.h"
#include "DecodeRecord.h"
#include "ServerErrorIds.h"
#include "TradeService.h"
#include "TrailingStops.h"
#include "WriteGroup.h"
#include "model/UCustBillItem.h"
#include "net/ErrorIds.h"
#include "net/MessageCodes.h"

void TradeService::setAlerts(AlertBook *alerts, TrailingStops *trailing)
{
    m_alerts = alerts;
    m_trailing = trailing;
}

void TradeService::handleAlert(SessionLink *session, quint32 correlation, quint16 code,
                               const QByteArray &body, const QString &custId)
{
    if (code == MessageCodes::TrailSet) {
        TCustBillItem request;
        TradeResult result = TradeResult::refused(ErrorIds::FeatureMissing);
        if (m_trailing) {
            result = TradeResult::refused(ErrorIds::InvalidOrder);
            if (decodeRecord(request, body) &&
                !m_writes.run([&] { result = m_trailing->set(custId, request); }))
                result = TradeResult::refused(ServerErrorIds::CannotStore);
        }
        answerTrade(session, correlation, result);
        return;
    }
    if (!m_alerts) {
        refuse(session, correlation, ErrorIds::FeatureMissing);
        return;
    }
    if (code == MessageCodes::AlertList) {
        answer(session, correlation, code, m_alerts->encodedOf(custId));
        return;
    }
    TAlertItem alert;
    if (!decodeRecord(alert, body)) {
        refuse(session, correlation, ErrorIds::AlertInvalid);
        return;
    }
    quint16 error = ErrorIds::None;
    const bool stored = m_writes.run([&] {
        error = code == MessageCodes::AlertAdd ? m_alerts->add(custId, alert)
                                               : m_alerts->remove(custId, alert.Id);
    });
    if (!stored)
        error = ServerErrorIds::CannotStore;
    if (error != ErrorIds::None)
        refuse(session, correlation, error);
    else if (code == MessageCodes::AlertAdd)
        answerStored(session, correlation, code, alert.encoded());
    else
        answerStored(session, correlation, MessageCodes::AnswerOk, {});
}
