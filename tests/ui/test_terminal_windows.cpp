// The login dialog and the main window against a running qvxserver.
#include "ModalBoxes.h"
#include "WaitFor.h"
#include "WindowFixture.h"
#include "app/ExplorerTrading.h"
#include "app/UCustRegister.h"
#include "app/UExplorer.h"
#include "app/UloginX.h"
#include "foundation/UClientConfig.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/NetWait.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "quotes/UTickContainer.h"
#include "screens/AccountLine.h"
#include "screens/UBroadcastDlg.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/UAppDM.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <functional>

using namespace Qt::StringLiterals;

TEST_F(WindowFixture, LoginFillsTheMainWindow)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    // The remembered choices are written, never the password.
    EXPECT_EQ(dm->ClientConfig->LastUser, u"8001"_s);
    TfrmExplorer window(*dm);
    window.show();
    const TKWRateGrid &grid = *window.RateGrid();
    ASSERT_GT(dm->Products->Count(), 0);
    EXPECT_EQ(grid.DataRowCount(), dm->Products->Count());
    EXPECT_EQ(window.RatePanel()->Tiles().size(), dm->Products->Count());
    EXPECT_EQ(grid.SelectedSymbol(), dm->Products->at(0)->Symbol);
    EXPECT_TRUE(window.windowTitle().endsWith(dm->Customer->FirstName));
    const auto *line = window.findChild<TAccountLine *>(u"lblCustInfo"_s);
    EXPECT_TRUE(line->text().contains(u"8001"_s)) << line->text().toStdString();
    EXPECT_EQ(line->accessibleName(), line->text());
}

TEST_F(WindowFixture, WrongPasswordShowsTheBoxAndNoMainWindow)
{
    TfrmLoginX dialog(*dm);
    QString box;
    answerNextBox(&box);
    poll(&dialog, [&] {
        if (box.isEmpty() || dialog.IsBusy())
            return false;
        dialog.reject();
        return true;
    });
    EXPECT_EQ(login(dialog, u"8001"_s, u"wrong"_s), QDialog::Rejected);
    EXPECT_TRUE(box.startsWith(u"信息|"_s)) << box.toStdString();
    EXPECT_FALSE(dm->Customer->bOnline);
}

TEST_F(WindowFixture, QuotesChangeOneRowAndOneTile)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmExplorer window(*dm);
    window.show();
    TKWRateGrid &grid = *window.RateGrid();
    const QString symbol = dm->Products->at(0)->Symbol;
    QSignalSpy changed(&grid, &QAbstractItemModel::dataChanged);
    // The start timer registers the observers and connects the quote stream.
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const QList<QVariant> &c : std::as_const(changed)) {
                if (c[0].toModelIndex().row() == 0)
                    return true;
            }
            return false;
        },
        10000));
    for (const QList<QVariant> &c : std::as_const(changed))
        EXPECT_EQ(c[0].toModelIndex().row(), c[1].toModelIndex().row()); // one row each
    EXPECT_FALSE(
        grid.data(grid.index(0, TKWRateGrid::ColBid), Qt::DisplayRole).toString().isEmpty());
    const TKWTickControl *tile = window.RatePanel()->FindTile(symbol);
    ASSERT_NE(tile, nullptr);
    EXPECT_NE(tile->State().last.Time, 0); // a quote reached the tile
    EXPECT_EQ(tile->State().last.symbolText(), symbol);
}

TEST_F(WindowFixture, AProductThatStopsShowsStopInGridAndTile)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmExplorer window(*dm);
    const QString symbol = dm->Products->at(0)->Symbol;
    // The server's product push with the product stopped.
    dm->Products->at(0)->State = 0;
    const QByteArray pushed = dm->Products->encoded();
    dm->Products->at(0)->State = 1;
    Q_EMIT dm->Trading->Channel().OnPush(2012, pushed);
    const TKWRateGrid &grid = *window.RateGrid();
    EXPECT_FALSE(grid.data(grid.index(0, 0), TKWColGrid::TradableRole).toBool());
    EXPECT_EQ(grid.RowDirection(0), TKWColGrid::Inactive);
    EXPECT_FALSE(window.RatePanel()->FindTile(symbol)->State().tradable);
    EXPECT_TRUE(grid.data(grid.index(0, 0), Qt::ToolTipRole).toString().contains(u"暂停交易"_s));
    // An order asked for it anyway says that trading is off for it.
    QString box;
    answerNextBox(&box);
    EXPECT_FALSE(window.Trading()->OrderDialog(symbol, ttBuy));
    EXPECT_TRUE(box.startsWith(u"信息|"_s) && box.contains(u"暂停交易"_s)) << box.toStdString();
}

TEST_F(WindowFixture, TerminationClosesAModalDialogAndTheWindow)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmExplorer window(*dm);
    window.show();
    QSignalSpy terminate(dm.get(), &TAppDM::OnTerminate);
    bool dialogEnded = false;
    QTimer::singleShot(0, &window, [&] {
        // A modal dialog is open when the server ends the login.
        QDialog dialog(&window);
        QTimer::singleShot(300, &window, [&] { server->command(u"kick 8001"_s); });
        dialog.exec();
        dialogEnded = true;
    });
    // A box says why before the window goes; the trader closes it (else it closes
    // itself after SessionEndBoxMs).
    QMessageBox *box = nullptr;
    ASSERT_TRUE(WaitFor(
        [&] {
            box = window.findChild<QMessageBox *>(u"SessionEndBox"_s);
            return dialogEnded && box && box->isVisible();
        },
        15000));
    EXPECT_TRUE(box->text().startsWith(u"服务器结束了本次登录"_s)) << box->text().toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(terminate.size(), 1);
    box->button(QMessageBox::Ok)->click();
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }, 5000));
    // The line is not re-established behind the session that replaced this one.
    EXPECT_FALSE(dm->Trading->Channel().AutoReconnect);
}

TEST_F(WindowFixture, CancelWhileTheLoginWaitsEndsTheWait)
{
    // The server holds the login answer far beyond the test.
    ASSERT_EQ(server->command(u"stall 306 60000"_s), u"ok"_s);
    TfrmLoginX dialog(*dm);
    bool cancelled = false;
    poll(&dialog, [&] {
        if (!dialog.IsBusy())
            return false;
        dialog.reject(); // the close picture or Escape while the request waits
        cancelled = true;
        return true;
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(login(dialog, u"8001"_s, u"8001"_s), QDialog::Rejected);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(dialog.IsBusy());
    // Three tries of 25 s each would have run without the cancel.
    EXPECT_LT(clock.elapsed(), 20000);
}

TEST_F(WindowFixture, DialogObserverStartsLateAndStopsOnClose)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    const auto observers = [&] { return dm->Ticks->Observers().size(); };
    const qsizetype before = observers();
    {
        TfrmBroadcastDlg dialog(*dm);
        dialog.StartObserving();
        EXPECT_FALSE(dialog.IsObserving()); // registered after 1000 ms, not at once
        ASSERT_TRUE(WaitFor([&] { return dialog.IsObserving(); }, 5000));
        EXPECT_EQ(observers(), before + 1);
        dialog.StartObserving();
        dialog.reject();
        EXPECT_FALSE(dialog.IsObserving());
        EXPECT_EQ(observers(), before);
        // A timer started before the close never registers afterwards.
        WaitFor([] { return false; }, 1500);
        EXPECT_EQ(observers(), before);
        dialog.StartObserving();
        ASSERT_TRUE(WaitFor([&] { return dialog.IsObserving(); }, 5000));
    }
    // The destructor removes an observer that is still registered.
    EXPECT_EQ(observers(), before);
}

TEST_F(WindowFixture, RegistrationChecksFieldsThenFillsTheLoginWithTheNewId)
{
    TfrmLoginX dialog(*dm);
    QString box;
    bool registered = false;
    poll(&dialog, [&] {
        auto *form = qobject_cast<TfrmCustRegister *>(QApplication::activeModalWidget());
        if (!form)
            return false;
        const auto edit = [form](const char16_t *name) {
            return form->findChild<QLineEdit *>(QString::fromUtf16(name));
        };
        auto *submit = form->findChild<QPushButton *>(u"AdvGlowButton1"_s);
        edit(u"Edit1")->setText(u"张三"_s);
        submit->click(); // the area is checked next and is empty
        EXPECT_TRUE(edit(u"Edit3")->hasFocus() || QApplication::focusWidget() == nullptr);
        EXPECT_FALSE(form->findChild<QLabel *>(u"Label3"_s)->styleSheet().isEmpty());
        EXPECT_TRUE(form->findChild<QLabel *>(u"Label1"_s)->styleSheet().isEmpty());
        edit(u"Edit3")->setText(u"上海"_s);
        edit(u"Edit2")->setText(u"11010519491231002x"_s);
        edit(u"Edit6")->setText(u"z@example.com"_s);
        edit(u"Edit7")->setText(u"南京路 1 号"_s);
        edit(u"Edit4")->setText(u"021-1234567"_s);
        edit(u"Edit5")->setText(u"13800000000"_s);
        answerNextBox(&box);
        submit->click();
        registered = true;
        return true;
    });
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.findChild<QPushButton *>(u"Label4"_s)->click();
        dialog.reject();
    });
    dialog.exec();
    ASSERT_TRUE(registered);
    const QString id = dialog.findChild<QComboBox *>(u"cmbUser"_s)->currentText();
    EXPECT_FALSE(id.isEmpty());
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"edtPwd"_s)->text(), id);
    EXPECT_EQ(dialog.findChild<QComboBox *>(u"cmbtype"_s)->currentIndex(), 0);
    EXPECT_TRUE(box.contains(id)) << box.toStdString();
}

TEST_F(WindowFixture, ToolBarsWrapToANewRowRatherThanHideButtons)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmExplorer window(*dm);
    window.resize(2400, 800);
    window.show();
    const auto *first = window.findChild<QToolBar *>(u"tbAccount"_s);
    const auto *last = window.findChild<QToolBar *>(u"tbSystem"_s);
    ASSERT_TRUE(first && last);
    ASSERT_TRUE(WaitFor([&] { return last->isVisible(); }, 2000));
    EXPECT_EQ(last->y(), first->y()); // room for all in one row
    window.resize(900, 800);
    ASSERT_TRUE(WaitFor([&] { return last->y() > first->y(); }, 2000));
    for (const QToolBar *bar : window.findChildren<QToolBar *>())
        for (QAction *action : bar->actions())
            if (QWidget *button = bar->widgetForAction(action); button && !action->isSeparator()) {
                EXPECT_TRUE(button->isVisible())
                    << bar->objectName().toStdString() << " " << action->text().toStdString();
            }
}

// Every text of the login's fields has the room it asks for in each language: the
// registration link, the labels and the remember box are never cut.
TEST_F(WindowFixture, TheLoginsTextsFitInEveryLanguage)
{
    TfrmLoginX dialog(*dm);
    dialog.show();
    auto *language = dialog.findChild<QComboBox *>(u"cmblanguage"_s);
    ASSERT_NE(language, nullptr);
    ASSERT_EQ(language->count(), 3);
    const QStringList names{u"Label4"_s, u"chbRemind"_s,   u"lblType"_s, u"lblUser"_s,
                            u"lblPwd"_s, u"lblLanguage"_s, u"BitBtn4"_s, u"BitBtn1"_s};
    QStringList englishLink;
    for (int i = 0; i < language->count(); ++i) {
        language->setCurrentIndex(i);
        QApplication::processEvents();
        for (const QString &name : names) {
            const auto *w = dialog.findChild<QWidget *>(name);
            ASSERT_NE(w, nullptr) << name.toStdString();
            const QString text = w->property("text").toString();
            // A framed button's own minimum width is not its text's: the text and
            // the style's margins around it are what must fit.
            const auto *button = qobject_cast<const QPushButton *>(w);
            const int needed =
                button && !button->isFlat()
                    ? w->fontMetrics().horizontalAdvance(text) +
                          2 * w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w)
                    : w->sizeHint().width();
            EXPECT_GE(w->width(), needed)
                << language->currentText().toStdString() << " " << name.toStdString() << " \""
                << text.toStdString() << "\"";
            if (name == u"Label4"_s && i == 0)
                englishLink.append(text);
        }
    }
    EXPECT_EQ(englishLink, QStringList{u"Register a practice account"_s});
}
