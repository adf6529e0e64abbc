#include "screens/UTradePendDlg.h"

#include "foundation/USysDebugLog.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "screens/BillGridTexts.h"
#include "screens/PriceSpinBox.h"
#include "session/OrderDialogRules.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmTradePendDlg::TfrmTradePendDlg(TAppDM &dm, QWidget *parent)
    : TfrmTradeBaseDlg(dm, u"TfrmTradePendDlg"_s, parent)
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsPending"_s);
    auto *group = new QGroupBox(u"未决订单"_s);
    group->setObjectName(u"grpPending"_s);
    cmbBS2 = NamedCombo(u"cmbBS2"_s, u"类别"_s);
    cmbBS2->setEnabled(false);
    cmbQty = NamedCombo(u"cmbQty"_s, u"手数"_s);
    cmbQty->setEnabled(false);
    edtAmount = ReadOnlyEdit(u"edtAmount"_s);
    edtOpenPrice = NamedPriceBox(u"edtOpenPrice"_s, u"价格"_s);
    edtOpenPriceHint = ReadOnlyEdit(u"edtOpenPriceHint"_s);
    edtStop2 = NamedPriceBox(u"edtStop2"_s, u"止损"_s);
    edtLimit2 = NamedPriceBox(u"edtLimit2"_s, u"止盈"_s);
    edtStopHint2 = ReadOnlyEdit(u"edtStopHint2"_s);
    edtLimitHint2 = ReadOnlyEdit(u"edtLimitHint2"_s);
    btnSubmit2 = NamedButton(u"btnSubmit2"_s, u"删除订单"_s);
    btnSubmit6 = NamedButton(u"btnSubmit6"_s, u"修改订单"_s);
    QPushButton *cancel = NamedButton(u"btnCancel2"_s, u"取消"_s);
    auto *grid = new QGridLayout(group);
    grid->addWidget(NamedLabel(u"lblBS2"_s, u"类别："_s), 0, 0);
    grid->addWidget(cmbBS2, 0, 1);
    grid->addWidget(NamedLabel(u"lblQty"_s, u"手数："_s), 1, 0);
    grid->addWidget(cmbQty, 1, 1);
    grid->addWidget(NamedLabel(u"lblAmount"_s, u"交易量："_s), 1, 2);
    grid->addWidget(edtAmount, 1, 3);
    grid->addWidget(NamedLabel(u"lblOpenPrice"_s, u"价格："_s), 2, 0);
    grid->addWidget(edtOpenPrice, 2, 1);
    grid->addWidget(NamedLabel(u"lblOpenPriceHint"_s, u"参考："_s), 2, 2);
    grid->addWidget(edtOpenPriceHint, 2, 3);
    grid->addWidget(NamedLabel(u"lblStop2"_s, u"止损："_s), 3, 0);
    grid->addWidget(edtStop2, 3, 1);
    grid->addWidget(NamedLabel(u"lblStopHint2"_s, u"参考："_s), 3, 2);
    grid->addWidget(edtStopHint2, 3, 3);
    grid->addWidget(NamedLabel(u"lblLimit2"_s, u"止盈："_s), 4, 0);
    grid->addWidget(edtLimit2, 4, 1);
    grid->addWidget(NamedLabel(u"lblLimitHint2"_s, u"参考："_s), 4, 2);
    grid->addWidget(edtLimitHint2, 4, 3);
    grid->addWidget(
        PendingLevelsToggle([this] { return cmbBS2->currentIndex(); }, edtOpenPrice, levelBoxes()),
        5, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSubmit2);
    buttons->addWidget(btnSubmit6);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->addStretch(1);
    PageControl1->addWidget(page);
    cmbPro->setEnabled(false);
    cmbType->setEnabled(false);
    connect(btnSubmit2, &QPushButton::clicked, this, &TfrmTradePendDlg::btnDeleteClick);
    connect(btnSubmit6, &QPushButton::clicked, this, &TfrmTradePendDlg::btnChangeClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtOpenPrice, &QDoubleSpinBox::valueChanged, this, &TfrmTradePendDlg::UpdateBounds);
    FinishCreate();
}

void TfrmTradePendDlg::InitDialog()
{
    cmbType->addItem(GlobalText(u"PendingBill"_s, u"挂单"_s));
    for (int k = 0; k < 4; ++k) {
        const auto kind = OrderRules::PendingKind(k);
        cmbBS2->addItem(
            GlobalText(OrderRules::KindTextId(kind), OrderRules::KindDefaultText(kind)));
    }
}

bool TfrmTradePendDlg::Open(const QString &billId)
{
    TCustBillItem order;
    if (!CopyBill(*DataModule().PendingOrders, billId, order)) {
        DebugLogFmt("not Found Bill: %s", billId);
        return false;
    }
    m_billId = order.BillId;
    setWindowTitle(DataModule()
                       .Resources->GetText(objectName(), u"TitleBill"_s, u"委托单 # %1"_s)
                       .arg(m_billId));
    SelectSymbol(order.Symbol);
    cmbBS2->setCurrentIndex(int(OrderRules::KindOf(order.itype, order.stype)));
    const int open = order.Qty - order.CloseQty;
    FillQty(cmbQty, open, open);
    edtAmount->setText(QString::number(qint64(order.Amount) - order.CloseAmount));
    edtOpenPrice->setValue(order.OpenPrice);
    UpdateEntryBound();
    UpdateBounds();
    SetPendingLevel(cmbBS2->currentIndex(), order.OpenPrice, edtStop2, true, order.Stop);
    SetPendingLevel(cmbBS2->currentIndex(), order.OpenPrice, edtLimit2, false, order.Limit);
    PageControl1->setCurrentIndex(0);
    return true;
}

void TfrmTradePendDlg::ProposeLevel(bool stop, double price)
{
    SetPendingLevel(cmbBS2->currentIndex(), edtOpenPrice->value(), stop ? edtStop2 : edtLimit2,
                    stop, price);
}

void TfrmTradePendDlg::ProposeEntry(double price)
{
    edtOpenPrice->setValue(price);
}

void TfrmTradePendDlg::ProductChanged()
{
    TfrmTradeBaseDlg::ProductChanged();
    TProductItem p;
    if (!CurrentProduct(p))
        return;
    for (TPriceSpinBox *box : {edtOpenPrice, edtStop2, edtLimit2}) {
        box->SetDigits(p.Digit);
        box->setValue(0);
    }
}

void TfrmTradePendDlg::TickUpdate(const TTickData &tick)
{
    TfrmTradeBaseDlg::TickUpdate(tick);
    if (IsOwnTick(tick))
        UpdateEntryBound();
}

void TfrmTradePendDlg::UpdateEntryBound()
{
    TProductItem p;
    if (!CurrentProduct(p) || cmbBS2->currentIndex() < 0)
        return;
    const PriceBound bound =
        OrderRules::KindEntryBound(p, OrderRules::PendingKind(cmbBS2->currentIndex()));
    edtOpenPriceHint->setText(OrderRules::BoundHint(bound, p.Digit));
    edtOpenPrice->ApplyBound(bound, true);
}

void TfrmTradePendDlg::UpdateBounds()
{
    // The levels' bounds follow the entry price in the box, not the one sent before.
    ApplyPendingLevelBounds(cmbBS2->currentIndex(), edtOpenPrice->value(), levelBoxes());
}

TfrmTradeBaseDlg::LevelBoxes TfrmTradePendDlg::levelBoxes() const
{
    return {edtStopHint2, edtLimitHint2, edtStop2, edtLimit2};
}

double TfrmTradePendDlg::level(bool stop) const
{
    return PendingLevel(cmbBS2->currentIndex(), edtOpenPrice->value(), stop ? edtStop2 : edtLimit2,
                        stop);
}

bool TfrmTradePendDlg::CurrentOrder(TCustBillItem &order)
{
    return BillAtSubmit(
        *DataModule().PendingOrders, m_billId, order,
        Text(u"BillGone"_s, u"订单 %1 已不存在（可能已成交或已删除），未发送任何请求."_s));
}

void TfrmTradePendDlg::btnDeleteClick()
{
    TCustBillItem order;
    if (!CurrentOrder(order))
        return;
    if (!SendGuarded(btnSubmit2, [&](QString &text) { return Trading().CancelBill(order, text); }))
        return;
    TProductItem p;
    CurrentProduct(p);
    m_receipt = {Text(u"TitleCancel"_s, u"取消委托订单"_s),
                 m_billId,
                 order.stype,
                 order.Qty,
                 order.OpenPrice,
                 p.Digit,
                 BillGridTexts::AmountLots(p, order.Amount),
                 order.Stop,
                 order.Limit,
                 {}};
    accept();
}

void TfrmTradePendDlg::btnChangeClick()
{
    for (TPriceSpinBox *box : {edtOpenPrice, edtStop2, edtLimit2})
        box->SetInvalid(false);
    TCustBillItem order;
    TProductItem p;
    if (!CurrentOrder(order) || !CurrentProduct(p))
        return;
    TCustBillItem bill; // a copy: a refusal leaves the shared record as the server sent it
    const OrderRules::Result rules =
        OrderRules::BuildPendingChange(order, p, edtOpenPrice->value(), level(true), level(false),
                                       bill, DataModule().Resources.get());
    if (!rules.ok) {
        TPriceSpinBox *box = rules.field == u"Limit"_s       ? edtLimit2
                             : rules.field == u"OpenPrice"_s ? edtOpenPrice
                             : rules.field == u"Stop"_s      ? edtStop2
                                                             : nullptr;
        if (!box) {
            ShowInfo(this, rules.text);
            return;
        }
        box->SetInvalid(true);
        box->setToolTip(rules.text);
        return;
    }
    if (!SendGuarded(btnSubmit6, [&](QString &text) { return Trading().ModifyBill(bill, text); }))
        return;
    m_receipt = {Text(u"TitleChange"_s, u"修改委托订单"_s),
                 m_billId,
                 bill.stype,
                 bill.Qty,
                 bill.OpenPrice,
                 p.Digit,
                 BillGridTexts::AmountLots(p, bill.Amount),
                 bill.Stop,
                 bill.Limit,
                 {}};
    accept();
}
