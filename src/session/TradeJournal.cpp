#include "session/TradeJournal.h"

#include "model/ListChange.h"
#include "model/TAlerts.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UMails.h"
#include "model/USYSResources.h"
#include "net/MessageCodes.h"
#include "session/AlertTexts.h"
#include "session/DisplayTexts.h"

#include <QMutexLocker>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QSet<QString> billIds(TCustBills &bills)
{
    QMutexLocker locker(&bills.mutex());
    QSet<QString> ids;
    for (qsizetype i = 0; i < bills.Count(); ++i)
        ids.insert(bills.at(i)->BillId.toUpper());
    return ids;
}

QSet<QString> closedIds(TCustHistorys &history)
{
    QMutexLocker locker(&history.mutex());
    QSet<QString> ids;
    for (qsizetype i = 0; i < history.Count(); ++i)
        ids.insert(history.at(i)->CLOSEBILLID.toUpper());
    return ids;
}

} // namespace

TTradeJournal::TTradeJournal(TCustBills &positions, TCustBills &pending, TCustHistorys &history,
                             TMails &mails, TSYSResources *resources, QObject *parent)
    : QObject(parent), m_positions(positions), m_pending(pending), m_history(history),
      m_mails(mails), m_resources(resources), m_positionIds(billIds(positions)),
      m_pendingIds(billIds(pending)), m_closedIds(closedIds(history))
{
    {
        QMutexLocker locker(&mails.mutex());
        m_mailsSeen = mails.Count();
        for (qsizetype i = 0; i < mails.Count(); ++i)
            m_mailIds.insert(QString::number(mails.at(i)->FId));
    }
    for (const QString &id : std::as_const(m_pendingIds))
        m_pendingTexts.insert(id, billText(pending, id));
    connect(&positions, &TListNotifier::listChanged, this, &TTradeJournal::positionsChanged);
    connect(&pending, &TListNotifier::listChanged, this, &TTradeJournal::pendingChanged);
    connect(&history, &TListNotifier::listChanged, this, &TTradeJournal::historyChanged);
}

bool TTradeJournal::IsNotice(Event event)
{
    return event == Event::StopLoss || event == Event::TakeProfit || event == Event::StopOut ||
           event == Event::PendingFilled || event == Event::AlertFired;
}

QString TTradeJournal::text(const QString &id, const QString &fallback) const
{
    return m_resources ? m_resources->GetText(u"TTradeJournal"_s, id, fallback) : fallback;
}

QString TTradeJournal::billText(TCustBills &bills, const QString &billId) const
{
    QMutexLocker locker(&bills.mutex());
    const TCustBillItem *b = bills.FindBill(billId);
    if (!b)
        return billId;
    const QString side = b->isBuy() ? text(u"Buy"_s, u"买入"_s) : text(u"Sell"_s, u"卖出"_s);
    return u"%1 %2 %3"_s.arg(b->BillId, b->Symbol, side);
}

void TTradeJournal::add(Event event, const QString &entryText)
{
    m_entries.prepend({QDateTime::currentDateTime(), event, entryText});
    Q_EMIT added(m_entries.first());
}

void TTradeJournal::positionsChanged()
{
    const QSet<QString> now = billIds(m_positions);
    for (const QString &id : now) {
        if (m_positionIds.contains(id))
            continue;
        const bool filled = m_pendingIds.contains(id) || m_leftPending.remove(id);
        add(filled ? Event::PendingFilled : Event::Opened,
            FillPlaceholders(filled ? text(u"PendingFilled"_s, u"委托成交 %s"_s)
                                    : text(u"Opened"_s, u"开仓 %s"_s),
                             {billText(m_positions, id)}));
    }
    m_positionIds = now;
}

void TTradeJournal::pendingChanged()
{
    const QSet<QString> now = billIds(m_pending);
    for (const QString &id : now) {
        if (m_pendingIds.contains(id))
            continue;
        m_pendingTexts.insert(id, billText(m_pending, id));
        add(Event::PendingPlaced,
            FillPlaceholders(text(u"PendingPlaced"_s, u"委托下单 %s"_s), {m_pendingTexts[id]}));
    }
    // A fill moves the order to the positions, whose push may come a little later.
    for (const QString &id : m_pendingIds - now) {
        if (m_positionIds.contains(id))
            continue;
        m_leftPending.insert(id);
        QTimer::singleShot(FillWaitMs, this, [this, id] { settleCancelled(id); });
    }
    m_pendingIds = now;
}

void TTradeJournal::settleCancelled(const QString &billId)
{
    if (!m_leftPending.remove(billId))
        return;
    add(Event::Cancelled,
        FillPlaceholders(text(u"Cancelled"_s, u"委托取消 %s"_s), {m_pendingTexts.take(billId)}));
}

void TTradeJournal::historyChanged(const ListChange &)
{
    struct Close
    {
        Event event;
        QString text;
    };
    QList<Close> closes;
    {
        QMutexLocker locker(&m_history.mutex());
        for (qsizetype i = 0; i < m_history.Count(); ++i) {
            const TCustHistoryItem &h = *m_history.at(i);
            if (m_closedIds.contains(h.CLOSEBILLID.toUpper()))
                continue;
            m_closedIds.insert(h.CLOSEBILLID.toUpper());
            const Event event = h.reserved_3 == u"止损平仓"_s   ? Event::StopLoss
                                : h.reserved_3 == u"止盈平仓"_s ? Event::TakeProfit
                                : h.reserved_3 == u"强制平仓"_s ? Event::StopOut
                                                                : Event::Closed;
            const QString id = event == Event::StopLoss     ? u"StopLoss"_s
                               : event == Event::TakeProfit ? u"TakeProfit"_s
                               : event == Event::StopOut    ? u"StopOut"_s
                                                            : u"Closed"_s;
            const QString fallback = event == Event::StopLoss ? u"止损平仓 %s %s, 盈亏 %s"_s
                                     : event == Event::TakeProfit ? u"止盈平仓 %s %s, 盈亏 %s"_s
                                     : event == Event::StopOut ? u"强制平仓 %s %s, 盈亏 %s"_s
                                                               : u"平仓 %s %s, 盈亏 %s"_s;
            closes.append(
                {event, FillPlaceholders(text(id, fallback), {h.OPENBILLID, h.SYMBOL,
                                                              QString::number(h.Netpl, 'f', 2)})});
        }
    }
    for (const Close &c : closes)
        add(c.event, c.text);
}

QList<qsizetype> TTradeJournal::MailsArrived()
{
    QList<qsizetype> rows;
    QStringList subjects;
    {
        QMutexLocker locker(&m_mails.mutex());
        for (qsizetype i = m_mailsSeen; i < m_mails.Count(); ++i) {
            const TMailItem &m = *m_mails.at(i);
            // A mail delivered again (after a reconnect) is shown once.
            const QString key = QString::number(m.FId);
            if (m.FId != 0 && m_mailIds.contains(key))
                continue;
            m_mailIds.insert(key);
            rows.append(i);
            subjects.append(m.subject);
        }
        m_mailsSeen = m_mails.Count();
    }
    for (const QString &subject : subjects)
        add(Event::Mail, FillPlaceholders(text(u"Mail"_s, u"邮件: %s"_s), {subject}));
    return rows;
}

void TTradeJournal::AlertEvent(const QByteArray &record)
{
    TAlertItem alert;
    qsizetype used = 0;
    if (!alert.ReadObjectFromBuf(record.constData(), record.size(), used))
        return;
    add(alert.State == u"fired"_s ? Event::AlertFired : Event::AlertExpired,
        AlertEventText(alert, m_resources));
}

void TTradeJournal::Refused(int code, const QString &billId, const QString &symbol, int side,
                            const QString &reason)
{
    const QString sideText =
        side == TCustBillItem::Buy ? text(u"Buy"_s, u"买入"_s) : text(u"Sell"_s, u"卖出"_s);
    QString entry;
    if (code == MessageCodes::OpenBill)
        entry = FillPlaceholders(text(u"RefusedOpen"_s, u"下单被拒绝 %s %s: %s"_s),
                                 {symbol, sideText, reason});
    else
        entry = FillPlaceholders(code == MessageCodes::CloseBill
                                     ? text(u"RefusedClose"_s, u"平仓被拒绝 %s %s: %s"_s)
                                 : code == MessageCodes::CancelBill
                                     ? text(u"RefusedCancel"_s, u"取消委托被拒绝 %s %s: %s"_s)
                                     : text(u"RefusedChange"_s, u"修改订单被拒绝 %s %s: %s"_s),
                                 {billId, symbol, reason});
    add(Event::Refused, entry);
}
