// The main window's journal of what the server did: the bottom tab that lists it,
// newest first, and the notice that pops up for what the trader did not click.
#include "app/MailAlert.h"
#include "app/NoticeSound.h"
#include "app/UExplorer.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UMails.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "session/DisplayTexts.h"
#include "session/TradeJournal.h"
#include "session/UAppDM.h"

#include <QHeaderView>
#include <QMutexLocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void TfrmExplorer::createJournal()
{
    m_journal = new TTradeJournal(*m_dm.Positions, *m_dm.PendingOrders, *m_dm.Histories,
                                  *m_dm.Mails, m_dm.Resources.get(), this);
    auto *page = new QWidget;
    page->setObjectName(u"tbsJournal"_s);
    const QString caption = m_dm.Resources->GetText(objectName(), u"tbsJournal"_s, u"日志"_s);
    m_tabs->addTab(page, caption);
    m_journalGrid = new QTableWidget(0, 2, page);
    m_journalGrid->setObjectName(u"JournalGrid"_s);
    m_journalGrid->setAccessibleName(caption);
    m_journalGrid->setHorizontalHeaderLabels(
        {m_dm.Resources->GetText(objectName(), u"JournalTime"_s, u"时间"_s),
         m_dm.Resources->GetText(objectName(), u"JournalEvent"_s, u"事件"_s)});
    m_journalGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_journalGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_journalGrid->verticalHeader()->hide();
    m_journalGrid->horizontalHeader()->setStretchLastSection(true);
    m_journalGrid->setColumnWidth(
        0, m_journalGrid->fontMetrics().horizontalAdvance(u"2027.01.02 09:08:07"_s) + 16);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_journalGrid);
    m_sound = new TNoticeSound(this);
    m_notice = new TMailAlert(this);
    m_notice->setObjectName(u"TradeNotice"_s);
    connect(m_notice, &TMailAlert::clicked, this, [this, page] { m_tabs->setCurrentWidget(page); });
    connect(m_journal, &TTradeJournal::added, this, &TfrmExplorer::JournalAdded);
    connect(m_dm.Trading.get(), &TClientTrading::OnTradeRefused, m_journal,
            &TTradeJournal::Refused);
}

void TfrmExplorer::JournalAdded(const TTradeJournal::Entry &entry)
{
    m_journalGrid->insertRow(0);
    m_journalGrid->setItem(0, 0,
                           new QTableWidgetItem(entry.time.toString(u"yyyy.MM.dd HH:mm:ss"_s)));
    m_journalGrid->setItem(0, 1, new QTableWidgetItem(entry.text));
    if (!TTradeJournal::IsNotice(entry.event))
        return;
    m_notice->AddMessage(entry.text.toHtmlEscaped());
    m_sound->Play();
}

void TfrmExplorer::MailsChanged()
{
    QStringList texts;
    const QList<qsizetype> rows = m_journal->MailsArrived();
    const QString format = m_dm.Resources->GetText(
        u"TMailAlert"_s, u"Format"_s, u"<P><b>系统消息</b><BR><br>%s<br><BR><b>时间:</b>%s"_s);
    {
        QMutexLocker locker(&m_dm.Mails->mutex());
        for (qsizetype row : rows)
            if (row < m_dm.Mails->Count())
                texts.append(MailAlertText(format, *m_dm.Mails->at(row)));
    }
    for (const QString &text : texts)
        m_alert->AddMessage(text);
}
