// The alerts tab and the trailing-stop menu against qvxserver: an alert added
// from the tab fires once when the operator moves the price through it (one
// notice, one journal row, the tab shows it fired); the trailing menu sets a
// position's distance and the positions grid shows it; a server without the
// feature hides both.
#include "MainWindowFixture.h"
#include "ModalBoxes.h"
#include "WaitFor.h"
#include "app/ExplorerTrading.h"
#include "app/MailAlert.h"
#include "app/NoticeSound.h"
#include "app/TrailingMenu.h"
#include "app/UExplorer.h"
#include "model/TAlerts.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "screens/AlertGrid.h"
#include "screens/UKWOrderGridS.h"
#include "session/ConnectionState.h"
#include "session/OrderRules.h"
#include "session/TradeJournal.h"
#include "session/UAppDM.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Gold = u"XAUUSD"_s;

class AlertsTabTest : public MainWindowFixture
{
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Only the operator moves the price from here: a random step must neither
        // fire the alert early nor reach a trailing stop a few points behind.
        ASSERT_EQ(server->command(u"pause"_s), u"ok"_s);
    }
    TProductItem product() const { return MainWindowFixture::product(Gold); }
    int count(TTradeJournal::Event event) const { return journalCount(event); }
    QString alertCell(int row, int column) const
    {
        const TAlertGrid *grid = window->AlertGrid();
        return grid->data(grid->index(row, column), Qt::DisplayRole).toString();
    }
    // Opens the pop-up menu's trailing entries as showing the menu would.
    TTrailingMenu *trailingMenu() const
    {
        auto *menu = window->findChild<QMenu *>(u"pmOrderGrid"_s);
        Q_EMIT menu->aboutToShow();
        return window->findChild<TTrailingMenu *>(u"pmTrailing"_s);
    }
    QString openPosition()
    {
        OrderRules::NewOrder order;
        order.side = 1;
        order.qtySteps = dm->Customer->DefaultQty;
        TCustBillItem record;
        EXPECT_TRUE(OrderRules::BuildNewOrder(product(), *dm->Customer, order, record).ok);
        QString text, billId;
        EXPECT_TRUE(dm->Trading->OpenBill(record, text, billId)) << text.toStdString();
        return billId;
    }
};

class NoAlertsServerTest : public AlertsTabTest
{
protected:
    QStringList serverArguments() const override { return {u"--no-alerts"_s}; }
};

} // namespace

TEST_F(AlertsTabTest, AnAlertAddedInTheTabFiresOnceWhenThePriceMovesThroughIt)
{
    ASSERT_NE(window->AlertGrid(), nullptr);
    const double target = product().Bid + 5;
    // The dialog is answered as a trader would: gold, bid at or above target.
    bool submitted = false;
    poll(window.get(), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != u"TfrmAlertDlg"_s)
            return false;
        auto *symbol = dialog->findChild<QComboBox *>(u"cmbSymbol"_s);
        symbol->setCurrentIndex(symbol->findText(Gold));
        dialog->findChild<QComboBox *>(u"cmbField"_s)->setCurrentIndex(0);
        dialog->findChild<QComboBox *>(u"cmbDirection"_s)->setCurrentIndex(0);
        dialog->findChild<QDoubleSpinBox *>(u"edtPrice"_s)->setValue(target);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"btnSubmit"_s), Qt::LeftButton);
        submitted = true;
        return true;
    });
    QTest::mouseClick(window->findChild<QPushButton *>(u"btnAlertAdd"_s), Qt::LeftButton);
    ASSERT_TRUE(submitted);
    ASSERT_EQ(window->AlertGrid()->rowCount(), 1);
    EXPECT_EQ(alertCell(0, TAlertGrid::SymbolColumn), Gold);
    EXPECT_EQ(alertCell(0, TAlertGrid::ConditionColumn), u"买价高于"_s);
    EXPECT_EQ(alertCell(0, TAlertGrid::StateColumn), u"有效"_s);
    EXPECT_TRUE(alertCell(0, TAlertGrid::FiredColumn).isEmpty());
    EXPECT_EQ(window->Notice()->Messages().size(), 0);

    const double through = target + 1;
    ASSERT_EQ(server->command(u"price %1 %2"_s.arg(Gold).arg(through, 0, 'f', 2)), u"ok"_s);
    ASSERT_TRUE(
        WaitFor([&] { return alertCell(0, TAlertGrid::StateColumn) == u"已触发"_s; }, 10000));
    EXPECT_FALSE(alertCell(0, TAlertGrid::FiredColumn).isEmpty());
    EXPECT_NEAR(alertCell(0, TAlertGrid::FiredPriceColumn).toDouble(), through, 0.5);
    EXPECT_EQ(count(TTradeJournal::Event::AlertFired), 1);
    ASSERT_EQ(window->Notice()->Messages().size(), 1);
    EXPECT_TRUE(window->Notice()->Messages().first().contains(Gold));
    EXPECT_EQ(window->Sound()->Played(), 1);

    // Once: the price staying beyond it fires nothing more.
    ASSERT_EQ(server->command(u"price %1 %2"_s.arg(Gold).arg(through + 1, 0, 'f', 2)), u"ok"_s);
    ASSERT_TRUE(WaitFor([&] { return product().Bid > through + 0.5; }, 10000));
    EXPECT_EQ(count(TTradeJournal::Event::AlertFired), 1);
    EXPECT_EQ(window->Notice()->Messages().size(), 1);

    // Deleting it empties the tab.
    auto *view = window->findChild<QTableView *>(u"AlertGrid"_s);
    ASSERT_NE(view, nullptr);
    view->selectRow(0);
    QTest::mouseClick(window->findChild<QPushButton *>(u"btnAlertDelete"_s), Qt::LeftButton);
    EXPECT_EQ(window->AlertGrid()->rowCount(), 0);
}

TEST_F(AlertsTabTest, AChangedAlertReplacesTheOldOneWithItsFieldsKept)
{
    ASSERT_NE(window->AlertGrid(), nullptr);
    TAlertItem first;
    first.Symbol = Gold;
    first.Field = u"ask"_s;
    first.Direction = u"below"_s;
    first.Price = product().Ask - 20;
    first.Note = u"dip"_s;
    QString message;
    ASSERT_TRUE(dm->Trading->AddAlert(first, message)) << message.toStdString();
    window->RefreshAlerts();
    ASSERT_EQ(window->AlertGrid()->rowCount(), 1);
    const qint32 oldId = window->AlertGrid()->IdAt(0);

    const double moved = first.Price - 5;
    QString field, direction, note;
    poll(window.get(), [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != u"TfrmAlertDlg"_s)
            return false;
        field = dialog->findChild<QComboBox *>(u"cmbField"_s)->currentData().toString();
        direction = dialog->findChild<QComboBox *>(u"cmbDirection"_s)->currentData().toString();
        note = dialog->findChild<QLineEdit *>(u"edtNote"_s)->text();
        dialog->findChild<QDoubleSpinBox *>(u"edtPrice"_s)->setValue(moved);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"btnSubmit"_s), Qt::LeftButton);
        return true;
    });
    auto *view = window->findChild<QTableView *>(u"AlertGrid"_s);
    view->selectRow(0);
    QTest::mouseClick(window->findChild<QPushButton *>(u"btnAlertChange"_s), Qt::LeftButton);
    EXPECT_EQ(field, u"ask"_s);
    EXPECT_EQ(direction, u"below"_s);
    EXPECT_EQ(note, u"dip"_s);
    ASSERT_EQ(window->AlertGrid()->rowCount(), 1);
    EXPECT_NE(window->AlertGrid()->IdAt(0), oldId);
    EXPECT_NEAR(alertCell(0, TAlertGrid::PriceColumn).toDouble(), moved, 0.005);
    TAlerts stored;
    ASSERT_TRUE(dm->Trading->GetAlerts(stored, message));
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.at(0)->Direction, u"below"_s);
}

TEST_F(AlertsTabTest, TheTrailingMenuSetsADistanceTheGridShows)
{
    const QString billId = openPosition();
    const TKWOrderGridS *grid = window->Trading()->OrderGrid();
    ASSERT_TRUE(WaitFor([&] { return grid->FindRow(billId) >= 0; }));
    const auto distance = [&] {
        QMutexLocker locker(&dm->Positions->mutex());
        const TCustBillItem *bill = dm->Positions->FindBill(billId);
        return bill ? bill->StopMPips : -1;
    };
    const auto stopTip = [&] {
        return grid->data(grid->index(grid->FindRow(billId), 6), Qt::ToolTipRole).toString();
    };
    ASSERT_EQ(grid->SelectedBillId(), billId);
    EXPECT_TRUE(stopTip().isEmpty());
    const struct
    {
        int points;
        QString tip;
    } cases[] = {{30, u"追踪止损: 30 点"_s}, {100, u"追踪止损: 100 点"_s}, {0, QString()}};
    for (const auto &c : cases) {
        TTrailingMenu *menu = trailingMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->menuAction()->isVisible());
        menu->findChild<QAction *>(u"actTrail_%1"_s.arg(c.points))->trigger();
        ASSERT_TRUE(WaitFor([&] { return distance() == c.points; }, 10000)) << c.points;
        EXPECT_EQ(stopTip(), c.tip) << c.points;
        // The menu checks the distance in force.
        EXPECT_TRUE(
            trailingMenu()->findChild<QAction *>(u"actTrail_%1"_s.arg(c.points))->isChecked());
    }
}

TEST_F(NoAlertsServerTest, AServerWithoutTheFeatureHidesTheTabsListAndTheTrailingMenu)
{
    EXPECT_FALSE(dm->Trading->ServerOffers(u"alerts"_s));
    EXPECT_EQ(window->AlertGrid(), nullptr);
    EXPECT_EQ(window->findChild<QPushButton *>(u"btnAlertAdd"_s), nullptr);
    const auto *none = window->findChild<QLabel *>(u"lblAlertsNone"_s);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->text(), u"此服务器不提供价格提醒。"_s);
    const QString billId = openPosition();
    ASSERT_TRUE(WaitFor([&] { return window->Trading()->OrderGrid()->FindRow(billId) >= 0; }));
    TTrailingMenu *menu = trailingMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->menuAction()->isVisible());
    // Asked anyway (the chart's menu), the terminal says so plainly.
    QString box;
    answerNextBox(&box);
    EXPECT_FALSE(window->AlertDialog(Gold, 0));
    EXPECT_TRUE(box.endsWith(u"|"_s + dm->Trading->ErrorText(ErrorIds::FeatureMissing)))
        << box.toStdString();
}
