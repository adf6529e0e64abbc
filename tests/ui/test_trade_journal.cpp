// The journal of what the server did: a stop-loss the server fires is one journal
// row, one notice and a history row with its reason; mails reach the alert once,
// after a reconnect too.
#include "MainWindowFixture.h"
#include "WaitFor.h"
#include "app/MailAlert.h"
#include "app/NoticeSound.h"
#include "app/UExplorer.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/UClientTrading.h"
#include "screens/BillGridTexts.h"
#include "screens/UKWHistOrderGrid.h"
#include "session/ConnectionState.h"
#include "session/OrderRules.h"
#include "session/TradeJournal.h"
#include "session/UAppDM.h"

#include <QDialog>
#include <QLabel>
#include <QMutexLocker>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Gold = u"XAUUSD"_s;

class TradeJournalTest : public MainWindowFixture
{
protected:
    TProductItem product() const { return MainWindowFixture::product(Gold); }
    int count(TTradeJournal::Event event) const { return journalCount(event); }
};

} // namespace

TEST_F(TradeJournalTest, AStopLossTheServerFiresIsJournalledNoticedAndGivesItsReason)
{
    const double bid = product().Bid;
    OrderRules::NewOrder order;
    order.side = 1;
    order.qtySteps = dm->Customer->DefaultQty;
    order.stopPrice = bid - 10;
    TCustBillItem record;
    ASSERT_TRUE(OrderRules::BuildNewOrder(product(), *dm->Customer, order, record).ok);
    QString text, billId;
    ASSERT_TRUE(dm->Trading->OpenBill(record, text, billId)) << text.toStdString();
    ASSERT_TRUE(WaitFor([&] { return count(TTradeJournal::Event::Opened) == 1; }));
    EXPECT_TRUE(window->Notice()->Messages().isEmpty()); // the trader's own order
    EXPECT_EQ(window->Sound()->Played(), 0);

    ASSERT_EQ(server->command(u"price %1 %2"_s.arg(Gold).arg(bid - 12, 0, 'f', 2)), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return count(TTradeJournal::Event::StopLoss) > 0; }, 10000));
    EXPECT_EQ(count(TTradeJournal::Event::StopLoss), 1);
    EXPECT_EQ(count(TTradeJournal::Event::Closed), 0);
    const auto *grid = window->findChild<QTableWidget *>(u"JournalGrid"_s);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_TRUE(grid->item(0, 1)->text().startsWith(u"止损平仓 "_s + billId))
        << grid->item(0, 1)->text().toStdString();
    ASSERT_EQ(window->Notice()->Messages().size(), 1);
    EXPECT_TRUE(window->Notice()->isVisible());
    EXPECT_EQ(window->Sound()->Played(), 1);

    // The history row says why it closed.
    QString reason;
    {
        QMutexLocker locker(&dm->Histories->mutex());
        for (qsizetype i = 0; i < dm->Histories->Count(); ++i)
            if (dm->Histories->at(i)->OPENBILLID == billId)
                reason = BillGridTexts::CloseReasonKey(*dm->Histories->at(i));
    }
    EXPECT_EQ(reason, u"sl"_s);
    const auto *history = window->findChild<TKWHistOrderGrid *>();
    const int row = history->FindRow(billId);
    ASSERT_GE(row, 0);
    EXPECT_EQ(history->data(history->index(row, TKWHistOrderGrid::ReasonColumn), Qt::DisplayRole),
              u"止损"_s);
}

TEST_F(TradeJournalTest, MailsReachTheAlertOnceAfterAReconnectToo)
{
    TMailAlert *alert = window->findChild<TMailAlert *>(u"AdvAlertWindow1"_s);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(server->command(u"mail 8001 Before the drop"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(WaitFor([&] { return count(TTradeJournal::Event::Mail) == 1; }, 10000));
    // The server drops every line; the terminal reconnects, logs in again and asks
    // for the pushes again.
    ASSERT_EQ(server->command(u"drop"_s), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return !dm->Connection->CanTrade(); }, 6000));
    ASSERT_TRUE(WaitFor([&] { return dm->Connection->CanTrade(); }, 20000));
    ASSERT_TRUE(server->command(u"mail 8001 After the drop"_s).startsWith(u"ok"_s));
    ASSERT_TRUE(WaitFor([&] { return count(TTradeJournal::Event::Mail) == 2; }, 10000));
    WaitFor([] { return false; }, 500); // nothing arrives twice meanwhile
    EXPECT_EQ(count(TTradeJournal::Event::Mail), 2);
    EXPECT_TRUE(alert->Messages().last().contains(u"After the drop"_s));

    // A click on the message text opens the system messages and hides the alert.
    ASSERT_TRUE(alert->isVisible());
    const QWidget *text = alert->findChild<QLabel *>(u"lblAlertText"_s);
    QTest::mouseClick(alert->windowHandle(), Qt::LeftButton, {},
                      text->mapTo(alert, text->rect().center()));
    EXPECT_TRUE(WaitFor([&] { return !alert->isVisible(); }, 2000));
    const auto *messages = window->findChild<QDialog *>(u"TfrmBroadcastDlg"_s);
    ASSERT_NE(messages, nullptr);
    EXPECT_TRUE(messages->isVisible());
}

// An order request the server refuses is a journal row with its reason, and no
// notice: the trader saw the refusal in the order dialog's box.
TEST_F(TradeJournalTest, AnOrderTheServerRefusesIsJournalledWithItsReason)
{
    OrderRules::NewOrder order;
    order.side = 1;
    order.qtySteps = dm->Customer->DefaultQty;
    TCustBillItem record;
    ASSERT_TRUE(OrderRules::BuildNewOrder(product(), *dm->Customer, order, record).ok);
    record.Symbol = u"NOSUCH"_s; // a product the server does not offer
    QString reason, billId;
    ASSERT_FALSE(dm->Trading->OpenBill(record, reason, billId));
    ASSERT_FALSE(reason.isEmpty());
    TCustBillItem close;
    close.BillId = u"NOBILL"_s;
    close.Symbol = Gold;
    QString closeReason;
    ASSERT_FALSE(dm->Trading->CloseBill(close, closeReason));

    ASSERT_EQ(count(TTradeJournal::Event::Refused), 2);
    const auto *grid = window->findChild<QTableWidget *>(u"JournalGrid"_s);
    ASSERT_GE(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), u"下单被拒绝 NOSUCH 买入: "_s + reason);
    EXPECT_EQ(grid->item(0, 1)->text(), u"平仓被拒绝 NOBILL XAUUSD: "_s + closeReason);
    EXPECT_TRUE(window->Notice()->Messages().isEmpty());
}
