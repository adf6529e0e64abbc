#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

class TCustBills;
class TCustHistorys;
class TMails;
class TSYSResources;
struct ListChange;

// What the server did to the account, as the trader's journal: opens, pending
// orders placed, filled or cancelled, closes with their reason (stop-loss,
// take-profit, stop-out), refusals and mails, newest first. It starts from the
// lists as they are when it is made (the account loaded) and reads what each
// later change of them added or removed; records are looked up by key.
class TTradeJournal final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TTradeJournal)

public:
    enum class Event
    {
        Opened,
        Closed,
        StopLoss,
        TakeProfit,
        StopOut,
        PendingPlaced,
        PendingFilled,
        Cancelled,
        Refused,
        Mail,
        AlertFired,
        AlertExpired
    };
    struct Entry
    {
        QDateTime time;
        Event event = Event::Opened;
        QString text;
    };
    // How long a pending order that left its list may take to appear among the
    // positions (its fill) before it counts as cancelled.
    static constexpr int FillWaitMs = 3000;

    TTradeJournal(TCustBills &positions, TCustBills &pending, TCustHistorys &history, TMails &mails,
                  TSYSResources *resources, QObject *parent = nullptr);

    const QList<Entry> &Entries() const { return m_entries; }
    // Events the server made without the trader's click: they also get a notice.
    static bool IsNotice(Event event);
    // Journals the mails that arrived since the last call, each mail once (one
    // delivered again is left out); their rows in the mail list, in arrival order.
    QList<qsizetype> MailsArrived();
    // Journals an alert the server fired or let expire (its AlertEvent push),
    // record in the record format; a record that does not decode is left out.
    void AlertEvent(const QByteArray &record);
    // Journals an order request the server refused (code: the request's message
    // code; billId empty for a new order), with the server's reason.
    void Refused(int code, const QString &billId, const QString &symbol, int side,
                 const QString &reason);

Q_SIGNALS:
    void added(const TTradeJournal::Entry &entry);

private:
    void positionsChanged();
    void pendingChanged();
    void historyChanged(const ListChange &change);
    void settleCancelled(const QString &billId);
    void add(Event event, const QString &text);
    QString text(const QString &id, const QString &fallback) const;
    QString billText(TCustBills &bills, const QString &billId) const;

    TCustBills &m_positions;
    TCustBills &m_pending;
    TCustHistorys &m_history;
    TMails &m_mails;
    TSYSResources *m_resources;
    QSet<QString> m_positionIds, m_pendingIds, m_leftPending, m_closedIds, m_mailIds;
    QHash<QString, QString> m_pendingTexts; // what a pending order was, for its cancel
    qsizetype m_mailsSeen = 0;
    QList<Entry> m_entries;
};
