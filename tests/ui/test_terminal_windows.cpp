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
