// The account tools, the news page and the report commands, offscreen, against
// qvxserver where the server takes part.
#include "WaitFor.h"
#include "WindowFixture.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsNumbers.h"
#include "launcher/USoftDistribution.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "reports/AccountReports.h"
#include "reports/ReportTemplate.h"
#include "screens/NewsPage.h"
#include "screens/ReportDesigner.h"
#include "screens/ReportRun.h"
#include "screens/UAccountDlgX.h"
#include "screens/UAccountPwd.h"
#include "screens/UAccountRpt.h"
#include "screens/UCalcCFDDlg.h"
#include "screens/UCustFundInOut.h"
#include "screens/UFormNewsDetail.h"
#include "screens/UKWRSSNewsGrid.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"

#include <QApplication>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Runs act() on the next modal window other than besides (polling every 20 ms).
void onNextModal(const std::function<void(QWidget *)> &act, QWidget *besides = nullptr)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, act, besides] {
        if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != besides) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        }
    });
    timer->start(20);
}

void typeInto(QWidget &dialog, const QString &name, const QString &text)
{
    dialog.findChild<QLineEdit *>(name)->setText(text);
}

bool labelIsRed(QWidget &dialog, const QString &name)
{
    return dialog.findChild<QLabel *>(name)->styleSheet().contains(u"red"_s);
}

// Catches the addresses handed to the system's browser while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const QString &scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }

private:
    const QStringList Schemes = {u"http"_s, u"https"_s, u"javascript"_s};
};

} // namespace

TEST_F(WindowFixture, PasswordDialogChecksFirstThenSendsTheTrimmedDigest)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    // The session is logged in again after it ended: an account refresh is answered.
    const auto sessionBack = [this] {
        QSignalSpy customer(dm->Customer->Notifier(), &TListNotifier::listChanged);
        return WaitFor(
            [&] {
                if (dm->Trading->IsConnected() && customer.isEmpty())
                    dm->RefreshAccount();
                return !customer.isEmpty();
            },
            20000);
    };
    const QString before = dm->Customer->password;
    TfrmAccountPwd dialog(*dm);
    typeInto(dialog, u"Edit1"_s, u"wrong"_s);
    typeInto(dialog, u"Edit2"_s, u"n3w"_s);
    typeInto(dialog, u"Edit3"_s, u"n3w"_s);
    dialog.Button1Click();
    EXPECT_TRUE(labelIsRed(dialog, u"Label1"_s));
    EXPECT_EQ(dm->Customer->password, before);
    typeInto(dialog, u"Edit1"_s, u"8001"_s);
    typeInto(dialog, u"Edit3"_s, u"other"_s);
    dialog.Button1Click();
    EXPECT_FALSE(labelIsRed(dialog, u"Label1"_s));
    EXPECT_TRUE(labelIsRed(dialog, u"Label2"_s) && labelIsRed(dialog, u"Label3"_s));
    EXPECT_EQ(dm->Customer->password, before);
    // Nothing reached the server: the old password still logs in. That login takes
    // the account's one session, so the window's session is told to end, reconnects
    // and logs in again: the change below waits for it.
    QSignalSpy ended(dm->Trading.get(), &TClientTrading::OnTerminate);
    {
        TAppDM other(dir.path(), LaunchMode{true, false});
        int line = 0, number = 0;
        QString error;
        EXPECT_TRUE(other.ConnectAndLogin(u"8001"_s, u"8001"_s, 0, line, number, error))
            << error.toStdString();
    }
    ASSERT_TRUE(WaitFor([&] { return !ended.isEmpty(); }, 10000));
    ASSERT_TRUE(sessionBack());

    typeInto(dialog, u"Edit2"_s, u"  n3w "_s);
    typeInto(dialog, u"Edit3"_s, u"n3w"_s);
    QString box;
    onNextModal(
        [&box](QWidget *w) {
            auto *m = qobject_cast<QMessageBox *>(w);
            box = m ? m->text() : QString();
            w->close();
        },
        &dialog);
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.Button1Click();
        if (dialog.isVisible())
            dialog.reject(); // the check refused: end the run
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(box, dm->Resources->GetText(QString(), u"ChangePasswordSucc"_s, u"操作成功."_s));
    EXPECT_EQ(dm->Customer->password, PasswordDigest(u"n3w"_s));

    // After the server drops the line the re-login carries the new digest.
    EXPECT_EQ(server->command(u"drop"_s).left(2), u"ok"_s);
    ASSERT_TRUE(sessionBack());
    TAppDM fresh(dir.path(), LaunchMode{true, false});
    int line = 0, number = 0;
    QString error;
    EXPECT_FALSE(fresh.ConnectAndLogin(u"8001"_s, u"8001"_s, 0, line, number, error));
}

TEST_F(WindowFixture, AccountDialogFollowsAPriceChange)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    dm->RegisterQuoteObservers();
    dm->ConnectQuotes(true);
    dm->Trading->RequestPushStart();
    const QString symbol = u"XAUUSD"_s;
    ASSERT_TRUE(WaitFor(
        [&] {
            const TProductItem *p = dm->Products->FindProduct(symbol);
            return p && p->Bid > 0;
        },
        10000));
    TCustBillItem bill;
    OrderRules::NewOrder order;
    order.qtySteps = 1;
    ASSERT_TRUE(
        OrderRules::BuildNewOrder(*dm->Products->FindProduct(symbol), *dm->Customer, order, bill)
            .ok);
    QString text, billId;
    ASSERT_TRUE(dm->Trading->OpenBill(bill, text, billId)) << text.toStdString();
    ASSERT_TRUE(WaitFor([&] { return dm->Positions->FindBill(billId) != nullptr; }, 10000));
    ASSERT_EQ(server->command(u"pause"_s).left(2), u"ok"_s);

    TfrmAccountDlgX dialog(*dm);
    dialog.show();
    EXPECT_EQ(dialog.Box(u"edtAccount"_s)->text(), u"8001"_s);
    ASSERT_TRUE(WaitFor([&] { return dialog.IsObserving(); }, 5000));
    const QString floating = dialog.Box(u"edtMt"_s)->text();
    const QString equity = dialog.Box(u"edtEquity"_s)->text();
    const double bid = dm->Products->FindProduct(symbol)->Bid;
    ASSERT_EQ(server->command(u"price %1 %2"_s.arg(symbol).arg(bid + 7.5, 0, 'f', 2)).left(2),
              u"ok"_s);
    EXPECT_TRUE(WaitFor([&] { return dialog.Box(u"edtMt"_s)->text() != floating; }, 10000));
    EXPECT_NE(dialog.Box(u"edtEquity"_s)->text(), equity);
    EXPECT_EQ(dialog.Box(u"edtMt"_s)->text(),
              FormatAmount(2, true, QString(), dm->Customer->MTMpl));
    server->command(u"resume"_s);
}

TEST_F(WindowFixture, CalculatorRowsAndABadRate)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmCalcCFDDlg dialog(*dm);
    auto *rate = dialog.findChild<QLineEdit *>(u"Edit1"_s);
    EXPECT_EQ(rate->text(), u"6.17"_s);
    dialog.findChild<QDoubleSpinBox *>(u"AdvSpinEdit5"_s)->setValue(1900);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"Button3"_s), Qt::LeftButton);
    const double perKilo = dialog.findChild<QDoubleSpinBox *>(u"AdvSpinEdit7"_s)->value();
    EXPECT_DOUBLE_EQ(perKilo, 376908.98);
    dialog.findChild<QDoubleSpinBox *>(u"AdvSpinEdit6"_s)->setValue(perKilo);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"Button4"_s), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox *>(u"AdvSpinEdit8"_s)->value(), 1900.0);
    rate->setText(u"NaN"_s);
    QTest::mouseClick(dialog.findChild<QPushButton *>(u"Button3"_s), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox *>(u"AdvSpinEdit7"_s)->value(), perKilo);
}

TEST_F(WindowFixture, FundPageOpensOnlyWebAddressesWithTheUpperCasedId)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    UrlCatcher catcher;
    dm->Customer->CustId = u"ab01"_s;
    const auto open = [&](const QString &pattern, QString *status = nullptr) {
        dm->Distribution->CustPayUrl = pattern;
        TfrmCustFundInOut dialog(*dm);
        const bool opened = dialog.OpenPage();
        if (status)
            *status = dialog.findChild<QLabel *>(u"lblStatus"_s)->text();
        return opened;
    };
    EXPECT_TRUE(open(u"https://pay.example.com/fund?id=%s&lang=zh"_s));
    ASSERT_EQ(catcher.urls.size(), 1);
    EXPECT_EQ(catcher.urls[0].toString(), u"https://pay.example.com/fund?id=AB01&lang=zh"_s);
    // "%d" is no format: it stays as it is, before the id.
    EXPECT_TRUE(open(u"https://pay.example.com/%d%s"_s));
    ASSERT_EQ(catcher.urls.size(), 2);
    EXPECT_EQ(QString::fromLatin1(catcher.urls[1].toEncoded()).toLower(),
              u"https://pay.example.com/%dab01"_s);
    QString status;
    EXPECT_FALSE(open(u"javascript:alert('http')"_s, &status));
    EXPECT_FALSE(status.isEmpty());
    EXPECT_EQ(catcher.urls.size(), 2);
}

TEST_F(WindowFixture, NewsDetailIsReusedAndFetchesNothing)
{
    TNewsPage page(*dm);
    TNewsItem a{0, true, u"<b>Gold</b>"_s, u"<p>Text <img src=\"http://127.0.0.1:1/x.png\"></p>"_s};
    TNewsItem b{0, false, u"Silver"_s, u"<p>Second</p>"_s};
    page.Grid()->Fill({a, b});
    EXPECT_EQ(page.Detail(), nullptr);
    page.RowDoubleClicked(0);
    TFormNewsDetail *detail = page.Detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_EQ(detail->size(), QSize(557, 373));
    EXPECT_TRUE(detail->windowTitle().endsWith(u"<b>Gold</b>"_s));
    page.RowDoubleClicked(1);
    EXPECT_EQ(page.Detail(), detail);
    EXPECT_EQ(detail->windowTitle(), u"  Silver"_s);
    page.RowDoubleClicked(5); // no such row: nothing changes
    EXPECT_EQ(detail->windowTitle(), u"  Silver"_s);
}

TEST_F(WindowFixture, ReportRangeNeedsEndNotBeforeStart)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    TfrmAccountRpt dialog(*dm);
    auto *start = dialog.findChild<QDateEdit *>(u"DateTimePicker1"_s);
    auto *end = dialog.findChild<QDateEdit *>(u"DateTimePicker2"_s);
    EXPECT_EQ(start->date().day(), 1);
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"edtAccount"_s)->text(), u"8001"_s);
    end->setDate(start->date().addDays(-1));
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), 0);
    end->setDate(start->date()); // equal dates run the report
    dialog.Button1Click();
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_LT(dialog.StartDate(), dialog.EndDate());
}

TEST_F(WindowFixture, DesignModeOpensTheLayoutEditorWithTheDatasets)
{
    ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    dm->Mode.DesignMode = true;
    QString layout;
    onNextModal([&layout](QWidget *w) {
        if (auto *designer = qobject_cast<TfrmReportDesigner *>(w))
            layout = designer->Layout();
        w->close();
    });
    TReportEngine engine;
    ShowAccountReport(*dm, engine, ReportKind::Activity, 46000, 46100, nullptr);
    EXPECT_TRUE(layout.contains(u"{{#each DBFundList}}"_s)); // the built-in statement
}

#include "test_account_windows.moc"
