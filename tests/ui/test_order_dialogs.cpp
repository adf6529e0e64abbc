// The order dialogs, grids and trade actions against a running qvxserver.
#include "ModalBoxes.h"
#include "WaitFor.h"
#include "WindowFixture.h"
#include "app/ExplorerTrading.h"
#include "app/UExplorer.h"
#include "charts/ChartArea.h"
#include "foundation/ToolsNumbers.h"
#include "foundation/UClientConfig.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "screens/BillGridTexts.h"
#include "screens/PriceSpinBox.h"
#include "screens/RateGridView.h"
#include "screens/UKWOrderGridS.h"
#include "screens/UKWPendOrderGridS.h"
#include "screens/UOrderNewDlg.h"
#include "screens/UOrderReceipt.h"
#include "screens/UOrderSellDlg.h"
#include "screens/UTradePendDlg.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutexLocker>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString Gold = u"XAUUSD"_s;

template <class T> T *modal()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

// A price as a box with digits decimals holds it.
double RoundedTo(double price, int digits)
{
    const double factor = std::pow(10.0, digits);
    return std::round(price * factor) / factor;
}

void click(QWidget *dialog, const QString &button)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(button), Qt::LeftButton);
}

class OrderDialogs : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        ASSERT_TRUE(loginAs(u"8001"_s, u"8001"_s));
    }
    // The quote path as the main window's start timer sets it up.
    void startQuotes()
    {
        dm->RegisterQuoteObservers();
        dm->ConnectQuotes(true);
        dm->Trading->RequestPushStart();
        ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    }
    TProductItem product() const
    {
        TProductItem p;
        QMutexLocker locker(&dm->Products->mutex());
        if (const TProductItem *found = dm->Products->FindProduct(Gold))
            found->AssignTo(p);
        return p;
    }
    bool bill(TCustBills &list, const QString &id, TCustBillItem &out) const
    {
        QMutexLocker locker(&list.mutex());
        const TCustBillItem *b = list.FindBill(id);
        if (b)
            b->AssignTo(out);
        return b != nullptr;
    }
    // A position or pending order placed through the same rules as the dialogs.
    QString place(OrderRules::NewOrder order)
    {
        order.qtySteps = dm->Customer->DefaultQty;
        TCustBillItem record;
        EXPECT_TRUE(OrderRules::BuildNewOrder(product(), *dm->Customer, order, record).ok);
        QString text, billId;
        EXPECT_TRUE(dm->Trading->OpenBill(record, text, billId)) << text.toStdString();
        TCustBills &list = order.pending ? *dm->PendingOrders : *dm->Positions;
        EXPECT_TRUE(WaitFor([&] { return list.IndexOfBill(billId) >= 0; }));
        return billId;
    }
};

} // namespace

TEST_F(OrderDialogs, MarketBuyFromTheWindowShowsTheReceiptAndThePosition)
{
    TfrmExplorer window(*dm);
    window.show();
    ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    QString billId;
    QString receiptText;
    bool sawFour = false;
    int remainingAtClose = -1;
    poll(&window, [&] {
        auto *dialog = modal<TfrmOrderNewDlg>();
        if (!dialog)
            return false;
        click(dialog, u"AdvGlowButton2"_s); // Buy
        return true;
    });
    poll(&window, [&] {
        auto *receipt = modal<TfrmOrderReceipt>();
        if (!receipt)
            return false;
        receiptText = receipt->Text();
        sawFour |= receipt->findChild<QPushButton *>(u"btnSubmit"_s)->text() == u"关闭(4)"_s;
        remainingAtClose = receipt->Remaining();
        return false; // watch it until it closes itself
    });
    ASSERT_TRUE(window.Trading()->OrderDialog(Gold, ttBuy));
    EXPECT_TRUE(sawFour);
    EXPECT_LE(remainingAtClose, 1); // it closed itself at the end of the countdown
    const TProductItem p = product();
    ASSERT_TRUE(receiptText.startsWith(u"操作类型: 市价订单 \n单号: "_s))
        << receiptText.toStdString();
    billId = receiptText.section(u'\n', 1, 1).mid(4);
    // The server's bill is what the dialog sent: "MO", a buy, the integer default
    // quantity and the account's leverage.
    TCustBillItem made;
    ASSERT_TRUE(WaitFor([&] { return bill(*dm->Positions, billId, made); }));
    EXPECT_EQ(made.stype, u"MO"_s);
    EXPECT_EQ(made.itype, 1);
    EXPECT_EQ(made.Qty, dm->Customer->DefaultQty);
    EXPECT_EQ(made.Leverage, dm->Customer->Leverage);
    // Lots as the ticket and the grids show them, not the bill's quantity steps.
    EXPECT_TRUE(
        receiptText.contains(u"数量: %1\n"_s.arg(BillGridTexts::AmountLots(p, made.Amount))))
        << receiptText.toStdString();
    TKWOrderGridS *grid = window.Trading()->OrderGrid();
    const int row = grid->FindRow(billId);
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid->CellText(row, 2), u"买入"_s);
    EXPECT_EQ(grid->CellText(row, 4), FormatPrice(p.Digit, false, QString(), made.OpenPrice));
}

TEST_F(OrderDialogs, AStopAtItsBoundIsSentOneUnitBeyondTurnsRedAndSendsNothing)
{
    startQuotes();
    // A still market the client has seen: the dialog's price is the server's fill price.
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    const double bid = product().Bid + 1.25;
    ASSERT_TRUE(server->command(u"price XAUUSD %1"_s.arg(bid, 0, 'f', 2)).startsWith(u"ok"_s));
    ASSERT_TRUE(WaitFor([&] { return qAbs(product().Bid - bid) < 1e-9; }));
    const qsizetype before = dm->Positions->Count();
    TfrmOrderNewDlg dialog(*dm);
    ASSERT_TRUE(dialog.OpenMarket(Gold, ttBuy));
    dialog.show();
    auto *stop = dialog.findChild<TPriceSpinBox *>(u"edtStop"_s);
    dialog.findChild<QCheckBox *>(u"chbStop"_s)->setChecked(true);
    const TProductItem p = product();
    const double atBound = p.StopPips * p.dUnit;
    EXPECT_DOUBLE_EQ(stop->value(), atBound);
    stop->setValue(atBound - 0.01); // one unit of the last decimal too close
    click(&dialog, u"AdvGlowButton2"_s);
    EXPECT_TRUE(stop->IsInvalid());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QPushButton *>(u"AdvGlowButton2"_s)->isEnabled());
    stop->setValue(atBound);
    EXPECT_FALSE(stop->IsInvalid());
    click(&dialog, u"AdvGlowButton2"_s);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Its push arrives after anything sent before it: one position more, not two.
    TCustBillItem made;
    ASSERT_TRUE(WaitFor([&] { return bill(*dm->Positions, dialog.Receipt().BillId, made); }));
    EXPECT_EQ(dm->Positions->Count(), before + 1);
    EXPECT_NEAR(made.Stop, made.OpenPrice - atBound, 1e-6);
}

TEST_F(OrderDialogs, TheOrderButtonIsDisabledUntilTheAnswer)
{
    startQuotes();
    const qsizetype before = dm->Positions->Count();
    server->command(u"stall 5201 800"_s);
    TfrmOrderNewDlg dialog(*dm);
    ASSERT_TRUE(dialog.OpenMarket(Gold, ttSell));
    dialog.show();
    auto *sell = dialog.findChild<QPushButton *>(u"AdvGlowButton1"_s);
    bool disabledWhileWaiting = false;
    int clicks = 0;
    poll(&dialog, [&] {
        disabledWhileWaiting |= !sell->isEnabled();
        if (!sell->isEnabled() && clicks++ < 3)
            QTest::mouseClick(sell, Qt::LeftButton); // a trader's second click
        return !dialog.isVisible();
    });
    QTest::mouseClick(sell, Qt::LeftButton);
    EXPECT_TRUE(disabledWhileWaiting);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    server->command(u"stall 5201 0"_s);
    ASSERT_TRUE(WaitFor([&] { return dm->Positions->Count() > before; }));
    EXPECT_FALSE(WaitFor([&] { return dm->Positions->Count() > before + 1; }, 500));
}

TEST_F(OrderDialogs, DoubleClickOnAPositionClosesItWithTheExactQuantity)
{
    TfrmExplorer window(*dm);
    window.show();
    ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    OrderRules::NewOrder order;
    order.side = 0;
    const QString billId = place(order);
    TCustBillItem position;
    ASSERT_TRUE(bill(*dm->Positions, billId, position));
    TKWOrderGridS *grid = window.Trading()->OrderGrid();
    ASSERT_TRUE(WaitFor([&] { return grid->FindRow(billId) >= 0; }));
    auto *view = window.findChild<TKWGridView *>(u"TKWOrderGridS"_s);
    const QModelIndex cell = grid->index(grid->FindRow(billId), 3);
    // The chosen position's row in the positions grid's own selection colour.
    view->selectRow(cell.row());
    const QRect rect = view->visualRect(cell);
    const QImage shown = view->viewport()->grab(rect).toImage();
    EXPECT_EQ(shown.pixelColor(2, 2), QColor(189, 219, 227));
    QString caption;
    poll(&window, [&] {
        auto *dialog = modal<TfrmOrderSellDlg>();
        if (!dialog)
            return false;
        caption = dialog->windowTitle();
        click(dialog, u"btnSubmit"_s);
        return true;
    });
    poll(&window, [&] {
        auto *receipt = modal<TfrmOrderReceipt>();
        if (receipt)
            click(receipt, u"btnSubmit"_s);
        return receipt != nullptr;
    });
    const qsizetype histories = dm->Histories->Count();
    // A double click is a press and release, then the second press.
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(caption, u"订单 # "_s + billId);
    ASSERT_TRUE(WaitFor([&] { return dm->Positions->IndexOfBill(billId) < 0; }));
    ASSERT_TRUE(WaitFor([&] { return dm->Histories->Count() > histories; }));
    QMutexLocker locker(&dm->Histories->mutex());
    const TCustHistoryItem &closed = *dm->Histories->at(dm->Histories->Count() - 1);
    EXPECT_EQ(closed.OPENBILLID, billId); // RefBillId named this position
    EXPECT_EQ(closed.QTY, position.Qty);
    EXPECT_EQ(closed.ITYPE, 0);
    EXPECT_EQ(grid->FindRow(billId), -1);
}

TEST_F(OrderDialogs, BuyESIsSentAsESAndARefusedChangeLeavesTheStop)
{
    startQuotes();
    server->command(u"pause"_s);
    TfrmOrderNewDlg dialog(*dm);
    ASSERT_TRUE(dialog.OpenPending(Gold, 1));
    dialog.findChild<QComboBox *>(u"cmbBS2"_s)->setCurrentIndex(3); // BuyES
    dialog.show();
    auto *entry = dialog.findChild<TPriceSpinBox *>(u"edtStopLimit"_s);
    const TProductItem p = product();
    const double bound = p.Ask + p.HangPips * p.dUnit;
    EXPECT_NEAR(entry->value(), bound, 1e-9); // an empty box takes the bound
    click(&dialog, u"AdvGlowButton4"_s);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    TCustBillItem order;
    const QString billId = dialog.Receipt().BillId;
    ASSERT_TRUE(WaitFor([&] { return bill(*dm->PendingOrders, billId, order); }));
    EXPECT_EQ(order.stype, u"ES"_s);
    EXPECT_EQ(order.itype, 1);
    EXPECT_EQ(order.Stop, 0);

    // The market comes within the entry distance: the server refuses any change.
    const double spread = p.Ask - p.Bid;
    const double bid = order.OpenPrice - 1.0 - spread;
    ASSERT_TRUE(server->command(u"price XAUUSD %1"_s.arg(bid, 0, 'f', 2)).startsWith(u"ok"_s));
    ASSERT_TRUE(WaitFor([&] { return qAbs(product().Bid - bid) < 1e-6; }));
    TKWPendOrderGridS grid;
    grid.Products = dm->Products.get();
    grid.SetBills(dm->PendingOrders.get());
    QObject::connect(dm->PendingOrders.get(), &TListNotifier::listChanged, &grid,
                     &TKWPendOrderGridS::Refresh);
    TfrmTradePendDlg change(*dm);
    ASSERT_TRUE(change.Open(billId));
    change.show();
    auto *stop = change.findChild<TPriceSpinBox *>(u"edtStop2"_s);
    EXPECT_EQ(stop->value(), 0);
    QTest::keyClick(stop, Qt::Key_Up); // from none the arrow jumps to the bound
    const double stopBound = order.OpenPrice - p.StopPips * 0.01;
    EXPECT_NEAR(stop->value(), stopBound, 1e-9);
    QString box;
    answerNextBox(&box);
    click(&change, u"btnSubmit6"_s);
    EXPECT_TRUE(box.startsWith(u"信息|"_s)) << box.toStdString();
    EXPECT_TRUE(change.isVisible());
    TCustBillItem after;
    ASSERT_TRUE(bill(*dm->PendingOrders, billId, after));
    EXPECT_EQ(after.Stop, 0);
    EXPECT_EQ(grid.CellText(grid.FindRow(billId), 6), QString());

    // One unit beyond the pending order's bound: red, nothing sent.
    stop->setValue(stopBound + 0.01);
    click(&change, u"btnSubmit6"_s);
    EXPECT_TRUE(stop->IsInvalid());

    // Delete sends 5203: the order leaves the list.
    click(&change, u"btnSubmit2"_s);
    EXPECT_EQ(change.result(), QDialog::Accepted);
    EXPECT_EQ(change.Receipt().Title, u"取消委托订单"_s);
    EXPECT_TRUE(WaitFor([&] { return dm->PendingOrders->IndexOfBill(billId) < 0; }));
    server->command(u"resume"_s);
}

// The ticket's pending page takes stop and limit as prices, bound by its entry price.
TEST_F(OrderDialogs, APendingTicketsStopAndLimitKeepToItsEntryPrice)
{
    startQuotes();
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    TfrmOrderNewDlg dialog(*dm);
    ASSERT_TRUE(dialog.OpenPending(Gold, 0)); // SellEL: stop above, limit below the entry
    dialog.show();
    const TProductItem p = product();
    const double unit = std::pow(10.0, -p.Digit);
    const double entry = RoundedTo(p.Bid + p.HangPips * p.dUnit + 5, p.Digit);
    dialog.findChild<TPriceSpinBox *>(u"edtStopLimit"_s)->setValue(entry);
    const double stopBound = RoundedTo(entry + p.StopPips * unit, p.Digit);
    const double limitBound = RoundedTo(entry - p.LimitPips * unit, p.Digit);
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"edtStopHint2"_s)->text(),
              u">= "_s + FormatAmount(p.Digit, false, QString(), stopBound));
    EXPECT_EQ(dialog.findChild<QLineEdit *>(u"edtLimitHint2"_s)->text(),
              u"<= "_s + FormatAmount(p.Digit, false, QString(), limitBound));
    auto *stop = dialog.findChild<TPriceSpinBox *>(u"edtStop2"_s);
    auto *limit = dialog.findChild<TPriceSpinBox *>(u"edtLimit2"_s);
    const qsizetype before = dm->PendingOrders->Count();
    struct Case
    {
        double stop, limit;
        TPriceSpinBox *refused;
    };
    const Case refusals[] = {{stopBound - unit, 0, stop}, {stopBound, limitBound + unit, limit}};
    for (const Case &c : refusals) {
        stop->setValue(c.stop);
        limit->setValue(c.limit);
        click(&dialog, u"AdvGlowButton4"_s);
        EXPECT_TRUE(c.refused->IsInvalid()) << c.stop << " " << c.limit;
        EXPECT_TRUE(c.refused->toolTip().contains(
            FormatAmount(p.Digit, false, QString(), c.refused == stop ? stopBound : limitBound)))
            << c.refused->toolTip().toStdString();
        EXPECT_TRUE(dialog.isVisible());
    }
    EXPECT_FALSE(WaitFor([&] { return dm->PendingOrders->Count() > before; }, 300));
    stop->setValue(stopBound);
    limit->setValue(limitBound);
    click(&dialog, u"AdvGlowButton4"_s);
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    TCustBillItem order;
    ASSERT_TRUE(WaitFor([&] { return bill(*dm->PendingOrders, dialog.Receipt().BillId, order); }));
    EXPECT_NEAR(order.OpenPrice, entry, 1e-6);
    EXPECT_NEAR(order.Stop, stopBound, 1e-6);
    EXPECT_NEAR(order.Limit, limitBound, 1e-6);
    server->command(u"resume"_s);
}

TEST_F(OrderDialogs, AStopLineDraggedOnTheChartOpensTheChangeDialogWithItsPrice)
{
    TfrmExplorer window(*dm);
    window.show();
    ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    OrderRules::NewOrder order;
    order.side = 1;
    const QString billId = place(order);
    TCustBillItem position;
    ASSERT_TRUE(bill(*dm->Positions, billId, position));
    auto *chart = window.findChild<TChartArea *>();
    ASSERT_NE(chart, nullptr);
    const double dragged = position.OpenPrice - 7.5;
    double proposed = -1;
    int pageShown = -1;
    poll(&window, [&] {
        auto *dialog = modal<TfrmOrderSellDlg>();
        if (!dialog)
            return false;
        proposed = dialog->findChild<TPriceSpinBox *>(u"edtStop"_s)->value();
        pageShown = dialog->findChild<QStackedWidget *>()->currentIndex();
        dialog->reject(); // the trader decides: nothing is sent without the dialog
        return true;
    });
    Q_EMIT chart->ChangeOrderRequested(billId, 1, dragged);
    EXPECT_DOUBLE_EQ(proposed, dragged);
    EXPECT_EQ(pageShown, 1);
    ASSERT_TRUE(bill(*dm->Positions, billId, position));
    EXPECT_EQ(position.Stop, 0); // cancelled: unchanged

    // A pending order's entry line: its dialog proposes the entry price, and the
    // stop's bound follows the price proposed.
    const TProductItem p = product();
    OrderRules::NewOrder pending;
    pending.pending = true;
    pending.kind = OrderRules::PendingKind::SellEL;
    pending.entryPrice = p.Bid + p.HangPips * p.dUnit + 20;
    const QString pendingId = place(pending);
    const double entry = RoundedTo(pending.entryPrice + 3.5, p.Digit);
    QString stopHint;
    poll(&window, [&] {
        auto *dialog = modal<TfrmTradePendDlg>();
        if (!dialog)
            return false;
        proposed = dialog->findChild<TPriceSpinBox *>(u"edtOpenPrice"_s)->value();
        stopHint = dialog->findChild<QLineEdit *>(u"edtStopHint2"_s)->text();
        dialog->reject();
        return true;
    });
    Q_EMIT chart->ChangeOrderRequested(pendingId, 3, entry);
    EXPECT_NEAR(proposed, entry, 1e-9);
    EXPECT_EQ(stopHint, u">= "_s + FormatAmount(p.Digit, false, QString(),
                                                entry + p.StopPips * std::pow(10.0, -p.Digit)));
    TCustBillItem placed;
    ASSERT_TRUE(bill(*dm->PendingOrders, pendingId, placed));
    EXPECT_DOUBLE_EQ(placed.OpenPrice, pending.entryPrice); // cancelled: unchanged
    // An entry line names a pending order: a position's bill opens nothing.
    EXPECT_FALSE(window.Trading()->ChangeFromChart(billId, 3, dragged));
}

// The chart's "pending order at this price": the ticket's pending page proposes the
// price, a buy limit below the market and a sell limit above; sent, the order
// enters at that price.
TEST_F(OrderDialogs, APendingOrderAtAChartPriceEntersAtThatPrice)
{
    TfrmExplorer window(*dm);
    window.show();
    ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    auto *chart = window.findChild<TChartArea *>();
    ASSERT_NE(chart, nullptr);
    const TProductItem p = product();
    const double gap = p.HangPips * p.dUnit + 5;
    const struct
    {
        double entry;
        OrderRules::PendingKind kind;
    } cases[] = {{RoundedTo(p.Ask - gap, p.Digit), OrderRules::PendingKind::BuyEL},
                 {RoundedTo(p.Bid + gap, p.Digit), OrderRules::PendingKind::SellEL}};
    for (const auto &c : cases) {
        double proposed = -1;
        int kind = -1, page = -1;
        QString billId;
        poll(&window, [&] {
            auto *dialog = modal<TfrmOrderNewDlg>();
            if (!dialog)
                return false;
            proposed = dialog->findChild<TPriceSpinBox *>(u"edtStopLimit"_s)->value();
            kind = dialog->findChild<QComboBox *>(u"cmbBS2"_s)->currentIndex();
            page = dialog->findChild<QStackedWidget *>()->currentIndex();
            click(dialog, u"AdvGlowButton4"_s);
            billId = dialog->Receipt().BillId;
            return true;
        });
        poll(&window, [&] {
            auto *receipt = modal<TfrmOrderReceipt>();
            if (receipt)
                receipt->accept();
            return receipt != nullptr;
        });
        Q_EMIT chart->PendingOrderRequested(Gold, c.entry);
        EXPECT_NEAR(proposed, c.entry, 1e-9);
        EXPECT_EQ(kind, int(c.kind));
        EXPECT_EQ(page, 1);
        TCustBillItem order;
        ASSERT_TRUE(WaitFor([&] { return bill(*dm->PendingOrders, billId, order); })) << c.entry;
        EXPECT_NEAR(order.OpenPrice, c.entry, 1e-6);
        EXPECT_EQ(order.stype, u"EL"_s);
        EXPECT_EQ(order.itype, OrderRules::KindIsSell(c.kind) ? 0 : 1);
    }
    server->command(u"resume"_s);
}

TEST_F(OrderDialogs, AChangedEntryPriceIsSentAndOneBeyondItsBoundIsRefused)
{
    startQuotes();
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    const TProductItem p = product();
    const double bound = p.Bid + p.HangPips * p.dUnit; // a sell limit's entry: >= bound
    OrderRules::NewOrder pending;
    pending.pending = true;
    pending.kind = OrderRules::PendingKind::SellEL;
    pending.entryPrice = RoundedTo(bound + 10, p.Digit);
    const QString billId = place(pending);
    TfrmTradePendDlg change(*dm);
    ASSERT_TRUE(change.Open(billId));
    change.show();
    auto *entry = change.findChild<TPriceSpinBox *>(u"edtOpenPrice"_s);
    EXPECT_NEAR(entry->value(), pending.entryPrice, 1e-9);
    EXPECT_EQ(change.findChild<QLineEdit *>(u"edtOpenPriceHint"_s)->text(),
              u">= "_s + FormatAmount(p.Digit, false, QString(), bound));

    // One unit of the last decimal on the market's side of the bound: red with the
    // rules' text, nothing sent, the dialog stays.
    const double unit = std::pow(10.0, -p.Digit);
    entry->setValue(bound - unit);
    click(&change, u"btnSubmit6"_s);
    EXPECT_TRUE(entry->IsInvalid());
    EXPECT_EQ(entry->toolTip(),
              u"挂单价必须 >= "_s + FormatAmount(p.Digit, false, QString(), bound));
    EXPECT_TRUE(change.isVisible());
    EXPECT_TRUE(change.findChild<QPushButton *>(u"btnSubmit6"_s)->isEnabled());
    TCustBillItem order;
    EXPECT_FALSE(WaitFor(
        [&] {
            return bill(*dm->PendingOrders, billId, order) && order.OpenPrice != pending.entryPrice;
        },
        300));

    // At the bound, with a stop that keeps to the new entry price: sent as one change.
    entry->setValue(bound);
    const double stop = bound + p.StopPips * unit;
    change.findChild<TPriceSpinBox *>(u"edtStop2"_s)->setValue(stop);
    click(&change, u"btnSubmit6"_s);
    ASSERT_EQ(change.result(), QDialog::Accepted);
    EXPECT_EQ(change.Receipt().Title, u"修改委托订单"_s);
    EXPECT_NEAR(change.Receipt().Price, bound, 1e-9);
    ASSERT_TRUE(WaitFor([&] {
        return bill(*dm->PendingOrders, billId, order) && qAbs(order.OpenPrice - bound) < 1e-6;
    }));
    EXPECT_NEAR(order.Stop, stop, 1e-6);
    server->command(u"resume"_s);
}

TEST_F(OrderDialogs, APositionClosedWhileItsDialogIsOpenSendsNothing)
{
    startQuotes();
    OrderRules::NewOrder order;
    order.side = 1;
    const QString billId = place(order);
    TfrmOrderSellDlg dialog(*dm);
    ASSERT_TRUE(dialog.OpenClose(billId));
    dialog.show();
    // The position goes elsewhere (another terminal, a stop) while the dialog is open.
    TCustBillItem position, close;
    ASSERT_TRUE(bill(*dm->Positions, billId, position));
    ASSERT_TRUE(OrderRules::BuildClose(position, position.Qty, close).ok);
    QString text;
    ASSERT_TRUE(dm->Trading->CloseBill(close, text));
    ASSERT_TRUE(WaitFor([&] { return dm->Positions->IndexOfBill(billId) < 0; }));
    const qsizetype histories = dm->Histories->Count();
    QString box;
    answerNextBox(&box);
    click(&dialog, u"btnSubmit"_s);
    EXPECT_TRUE(box.contains(billId)) << box.toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(WaitFor([&] { return dm->Histories->Count() > histories; }, 300));
    // A pending order that is not there opens no dialog.
    TfrmTradePendDlg pending(*dm);
    EXPECT_FALSE(pending.Open(u"NOSUCHBILL"_s));
}

TEST_F(OrderDialogs, CloseAndChangeActionsTakeTheChosenBillElseTheFirst)
{
    TfrmExplorer window(*dm);
    window.show();
    TExplorerTrading &trading = *window.Trading();
    auto *close = window.findChild<QAction *>(u"actTrade_Close"_s);
    ASSERT_TRUE(close->isEnabled());
    // No position: nothing opens.
    QString opened;
    poll(&window, [&] {
        if (auto *dialog = modal<TfrmOrderSellDlg>()) {
            opened = dialog->windowTitle();
            dialog->reject();
        }
        return false;
    });
    close->trigger();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_TRUE(WaitFor([this] { return product().Bid > 0; }));
    OrderRules::NewOrder order;
    const QString first = place(order);
    const QString second = place(order);
    ASSERT_TRUE(WaitFor([&] { return trading.OrderGrid()->FindRow(second) >= 0; }));
    // Nothing chosen by hand: the grid offered the first bill.
    close->trigger();
    EXPECT_EQ(opened, u"订单 # "_s + first);
    trading.OrderGrid()->RowSelected(trading.OrderGrid()->FindRow(second));
    window.findChild<QAction *>(u"actTrade_StopLimitDel"_s)->trigger();
    EXPECT_EQ(opened, u"订单 # "_s + second);
    // The chosen bill is closed elsewhere: the actions do nothing rather than
    // offer another bill.
    TCustBillItem position, record;
    ASSERT_TRUE(bill(*dm->Positions, second, position));
    ASSERT_TRUE(OrderRules::BuildClose(position, position.Qty, record).ok);
    QString text;
    ASSERT_TRUE(dm->Trading->CloseBill(record, text));
    ASSERT_TRUE(WaitFor([&] { return trading.OrderGrid()->FindRow(second) < 0; }));
    opened.clear();
    close->trigger();
    EXPECT_TRUE(opened.isEmpty());
}

// The market ticket takes stop and limit as prices once its toggle says so, checked
// against the side clicked; the choice is written to user.cfg and the next ticket
// opens with it.
TEST_F(OrderDialogs, TheMarketTicketTakesPricesWhenToldAndRemembersIt)
{
    startQuotes();
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    const TProductItem p = product();
    const double stop = RoundedTo(NewOrderStopLimitBound(p, false, true).Price - 1.5, p.Digit);
    const double limit = RoundedTo(NewOrderStopLimitBound(p, false, false).Price + 2.5, p.Digit);
    {
        TfrmOrderNewDlg dialog(*dm);
        ASSERT_TRUE(dialog.OpenMarket(Gold, ttBuy));
        dialog.show();
        dialog.findChild<QCheckBox *>(u"chbMarketPrices"_s)->setChecked(true);
        auto *stopBox = dialog.findChild<TPriceSpinBox *>(u"edtStop"_s);
        EXPECT_DOUBLE_EQ(stopBox->value(), p.Bid); // prices start at the bid
        EXPECT_TRUE(
            dialog.findChild<QLineEdit *>(u"edtStopHint"_s)->text().startsWith(u"买 <= "_s));
        dialog.findChild<QCheckBox *>(u"chbStop"_s)->setChecked(true);
        dialog.findChild<QCheckBox *>(u"chbLimit"_s)->setChecked(true);
        stopBox->setValue(stop);
        dialog.findChild<TPriceSpinBox *>(u"edtLimit"_s)->setValue(limit);
        click(&dialog, u"AdvGlowButton2"_s); // Buy
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        TCustBillItem made;
        ASSERT_TRUE(WaitFor([&] { return bill(*dm->Positions, dialog.Receipt().BillId, made); }));
        EXPECT_NEAR(made.Stop, stop, 1e-6);
        EXPECT_NEAR(made.Limit, limit, 1e-6);
    }
    TClientConfig saved;
    saved.Load(false, dm->AppDir);
    EXPECT_EQ(saved.MarketLevelsAsPrices, 1);
    TfrmOrderNewDlg next(*dm);
    ASSERT_TRUE(next.OpenMarket(Gold, ttBuy));
    EXPECT_TRUE(next.findChild<QCheckBox *>(u"chbMarketPrices"_s)->isChecked());
    server->command(u"resume"_s);
}

// A pending order's stop and limit typed as offsets from its entry price: the
// dialog shows the order's levels as offsets and sends the levels they stand for.
TEST_F(OrderDialogs, APendingOrdersLevelsCanBeTypedAsOffsetsFromItsEntry)
{
    startQuotes();
    ASSERT_TRUE(server->command(u"pause"_s).startsWith(u"ok"_s));
    const TProductItem p = product();
    const double unit = std::pow(10.0, -p.Digit);
    OrderRules::NewOrder pending;
    pending.pending = true;
    pending.kind = OrderRules::PendingKind::SellEL; // stop above, limit below the entry
    pending.entryPrice = RoundedTo(p.Bid + p.HangPips * p.dUnit + 10, p.Digit);
    pending.stopPrice = RoundedTo(pending.entryPrice + p.StopPips * unit + 3, p.Digit);
    pending.limitPrice = RoundedTo(pending.entryPrice - p.LimitPips * unit - 4, p.Digit);
    const QString billId = place(pending);
    TfrmTradePendDlg change(*dm);
    ASSERT_TRUE(change.Open(billId));
    change.show();
    change.findChild<QCheckBox *>(u"chbPendingPrices"_s)->setChecked(false);
    auto *stop = change.findChild<TPriceSpinBox *>(u"edtStop2"_s);
    auto *limit = change.findChild<TPriceSpinBox *>(u"edtLimit2"_s);
    EXPECT_NEAR(stop->value(), pending.stopPrice - pending.entryPrice, 1e-6);
    EXPECT_NEAR(limit->value(), pending.entryPrice - pending.limitPrice, 1e-6);
    EXPECT_EQ(change.findChild<QLineEdit *>(u"edtStopHint2"_s)->text(),
              u">= "_s + FormatAmount(p.Digit, false, QString(), p.StopPips * unit));
    stop->setValue(stop->value() + 1);
    click(&change, u"btnSubmit6"_s);
    ASSERT_EQ(change.result(), QDialog::Accepted);
    TCustBillItem order;
    ASSERT_TRUE(WaitFor([&] {
        return bill(*dm->PendingOrders, billId, order) &&
               qAbs(order.Stop - (pending.stopPrice + 1)) < 1e-6;
    }));
    EXPECT_NEAR(order.Limit, pending.limitPrice, 1e-6);
    EXPECT_EQ(dm->ClientConfig->PendingLevelsAsPrices, 0);
    TfrmOrderNewDlg ticket(*dm);
    EXPECT_FALSE(ticket.findChild<QCheckBox *>(u"chbPendingPrices"_s)->isChecked());
    server->command(u"resume"_s);
}
