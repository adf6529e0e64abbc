// The login dialog and the main window against a running qvxserver.
#include "WindowFixture.h"

#include "app/UAppDM.h"
#include "app/UExplorer.h"
#include "app/UloginX.h"
#include "foundation/UClientConfig.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/NetWait.h"
#include "net/UClientTrading.h"
#include "net/UIPTrading.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Calls act every 20 ms, in whatever event loop runs, until it returns true.
void poll(QObject *context, std::function<bool()> act)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, act] {
        if (act()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

// Answers the next information box and keeps its caption and text.
void answerNextBox(QString *text)
{
    poll(qApp, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return false;
        *text = box->windowTitle() + u"|"_s + box->text();
        box->accept();
        return true;
    });
}

} // namespace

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
    EXPECT_TRUE(window.findChild<QLabel *>(u"lblCustInfo"_s)->text().contains(u"8001"_s));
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
    ASSERT_TRUE(waitUntil(10000, [&] {
        for (const QList<QVariant> &c : std::as_const(changed)) {
            if (c[0].toModelIndex().row() == 0)
                return true;
        }
        return false;
    }));
    for (const QList<QVariant> &c : std::as_const(changed))
        EXPECT_EQ(c[0].toModelIndex().row(), c[1].toModelIndex().row()); // one row each
    EXPECT_FALSE(grid.data(grid.index(0, TKWRateGrid::ColBid), Qt::DisplayRole).toString().isEmpty());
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
    EXPECT_TRUE(waitUntil(15000, [&] { return dialogEnded && !window.isVisible(); }));
    EXPECT_EQ(terminate.size(), 1);
}
