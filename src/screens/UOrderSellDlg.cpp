#include "screens/UOrderSellDlg.h"

#include "foundation/ToolsNumbers.h"
#include "model/UCustBillItem.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "screens/BillGridTexts.h"
#include "screens/PriceSpinBox.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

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

TfrmOrderSellDlg::TfrmOrderSellDlg(TAppDM &dm, QWidget *parent)
    : TfrmTradeBaseDlg(dm, u"TfrmOrderSellDlg"_s, parent)
{
    PageControl1->addWidget(createClosePage());
    PageControl1->addWidget(createChangePage());
    cmbPro->setEnabled(false);
    FinishCreate();
    connect(cmbType, &QComboBox::currentIndexChanged, PageControl1,
            &QStackedWidget::setCurrentIndex);
}

QWidget *TfrmOrderSellDlg::createClosePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsClose"_s);
    cmbBS = NamedCombo(u"cmbBS"_s, u"方向"_s);
    cmbBS->setEnabled(false);
    cmbQty = NamedCombo(u"cmbQty"_s, u"手数"_s);
    edtAmount = ReadOnlyEdit(u"edtAmount"_s);
    edtStopView = ReadOnlyEdit(u"edtStopView"_s);
    edtLimitView = ReadOnlyEdit(u"edtLimitView"_s);
    btnSubmit = NamedButton(u"btnSubmit"_s, u"提交"_s);
    QPushButton *cancel = NamedButton(u"btnCancel"_s, u"取消"_s);
    auto *grid = new QGridLayout(page);
    grid->addWidget(NamedLabel(u"lblBS"_s, u"方向："_s), 0, 0);
    grid->addWidget(cmbBS, 0, 1);
    grid->addWidget(NamedLabel(u"lblQty"_s, u"手数："_s), 1, 0);
    grid->addWidget(cmbQty, 1, 1);
    grid->addWidget(NamedLabel(u"lblAmount"_s, u"交易量："_s), 1, 2);
    grid->addWidget(edtAmount, 1, 3);
    grid->addWidget(NamedLabel(u"lblStopView"_s, u"止损："_s), 2, 0);
    grid->addWidget(edtStopView, 2, 1);
    grid->addWidget(NamedLabel(u"lblLimitView"_s, u"止盈："_s), 2, 2);
    grid->addWidget(edtLimitView, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSubmit);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    grid->setRowStretch(4, 1);
    connect(cmbQty, &QComboBox::currentIndexChanged, this,
            [this] { edtAmount->setText(AmountText(cmbQty)); });
    connect(btnSubmit, &QPushButton::clicked, this, &TfrmOrderSellDlg::btnSubmitClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *TfrmOrderSellDlg::createChangePage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsChange"_s);
    auto *group = new QGroupBox(u"订单修改"_s);
    group->setObjectName(u"grpChange"_s);
    cmbBS2 = NamedCombo(u"cmbBS2"_s, u"方向"_s);
    cmbBS2->setEnabled(false);
    cmbQty2 = NamedCombo(u"cmbQty2"_s, u"手数"_s);
    cmbQty2->setEnabled(false);
    edtAmount2 = ReadOnlyEdit(u"edtAmount2"_s);
    edtStop = NamedPriceBox(u"edtStop"_s, u"止损"_s);
    edtLimit = NamedPriceBox(u"edtLimit"_s, u"止盈"_s);
    edtStopHint = ReadOnlyEdit(u"edtStopHint"_s);
    edtLimitHint = ReadOnlyEdit(u"edtLimitHint"_s);
    btnSubmit2 = NamedButton(u"btnSubmit2"_s, u"提交"_s);
    QPushButton *cancel = NamedButton(u"btnCancel2"_s, u"取消"_s);
    auto *grid = new QGridLayout(group);
    grid->addWidget(NamedLabel(u"lblBS2"_s, u"方向："_s), 0, 0);
    grid->addWidget(cmbBS2, 0, 1);
    grid->addWidget(NamedLabel(u"lblQty2"_s, u"手数："_s), 1, 0);
    grid->addWidget(cmbQty2, 1, 1);
    grid->addWidget(NamedLabel(u"lblAmount2"_s, u"交易量："_s), 1, 2);
    grid->addWidget(edtAmount2, 1, 3);
    grid->addWidget(NamedLabel(u"lblStop"_s, u"止损："_s), 2, 0);
    grid->addWidget(edtStop, 2, 1);
    grid->addWidget(NamedLabel(u"lblStopHint"_s, u"参考："_s), 2, 2);
    grid->addWidget(edtStopHint, 2, 3);
    grid->addWidget(NamedLabel(u"lblLimit"_s, u"止盈："_s), 3, 0);
    grid->addWidget(edtLimit, 3, 1);
    grid->addWidget(NamedLabel(u"lblLimitHint"_s, u"参考："_s), 3, 2);
    grid->addWidget(edtLimitHint, 3, 3);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnSubmit2);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(btnSubmit2, &QPushButton::clicked, this, &TfrmOrderSellDlg::btnSubmit2Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void TfrmOrderSellDlg::InitDialog()
{
    cmbType->addItems(
        {GlobalText(u"MarketClose"_s, u"市价平仓"_s), GlobalText(u"StopLimit"_s, u"止损止盈"_s)});
    const QStringList sides = {GlobalText(u"Sell"_s, u"卖出"_s), GlobalText(u"Buy"_s, u"买入"_s)};
    cmbBS->addItems(sides);
    cmbBS2->addItems(sides);
}

bool TfrmOrderSellDlg::OpenClose(const QString &billId)
{
    return Fill(billId, 0);
}

bool TfrmOrderSellDlg::OpenStopLimit(const QString &billId)
{
    return Fill(billId, 1);
}

bool TfrmOrderSellDlg::Fill(const QString &billId, int page)
{
    TCustBillItem position;
    if (!CopyBill(*DataModule().Positions, billId, position))
        return false;
    m_billId = position.BillId;
    setWindowTitle(DataModule()
                       .Resources->GetText(objectName(), u"TitleBill"_s, u"订单 # %1"_s)
                       .arg(m_billId));
    m_hasStop = position.Stop != 0;
    m_hasLimit = position.Limit != 0;
    SelectSymbol(position.Symbol);
    cmbBS->setCurrentIndex(position.isBuy() ? 1 : 0);
    cmbBS2->setCurrentIndex(position.isBuy() ? 1 : 0);
    const int open = position.Qty - position.CloseQty;
    FillQty(cmbQty, open, open);
    FillQty(cmbQty2, open, open);
    const QString amount = QString::number(qint64(position.Amount) - position.CloseAmount);
    edtAmount->setText(amount);
    edtAmount2->setText(amount);
    TProductItem p;
    CurrentProduct(p);
    const int digits = qBound(0, p.Digit, 10);
    edtStopView->setText(FormatAmount(digits, true, QString(), position.Stop));
    edtLimitView->setText(FormatAmount(digits, true, QString(), position.Limit));
    UpdateBounds();
    edtStop->setValue(position.Stop);
    edtLimit->setValue(position.Limit);
    cmbType->setCurrentIndex(page);
    PageControl1->setCurrentIndex(page);
    return true;
}

void TfrmOrderSellDlg::ProposeLevel(bool stop, double price)
{
    (stop ? edtStop : edtLimit)->setValue(price);
}

void TfrmOrderSellDlg::ProductChanged()
{
    TfrmTradeBaseDlg::ProductChanged();
    TProductItem p;
    if (!CurrentProduct(p))
        return;
    for (TPriceSpinBox *box : {edtStop, edtLimit}) {
        box->SetDigits(p.Digit);
        box->setValue(0);
    }
}

void TfrmOrderSellDlg::TickUpdate(const TTickData &tick)
{
    TfrmTradeBaseDlg::TickUpdate(tick);
    if (IsOwnTick(tick))
        UpdateBounds();
}

void TfrmOrderSellDlg::UpdateBounds()
{
    TProductItem p;
    if (!CurrentProduct(p) || cmbBS->currentIndex() < 0)
        return;
    const bool sell = cmbBS->currentIndex() == 0;
    for (const bool stop : {true, false}) {
        const PriceBound bound = PositionStopLimitBound(p, sell, stop);
        (stop ? edtStopHint : edtLimitHint)->setText(OrderRules::BoundHint(bound, p.Digit));
        // Without a level of its own the box's arrows stop at the bound.
        (stop ? edtStop : edtLimit)->ApplyBound(bound, !(stop ? m_hasStop : m_hasLimit));
    }
}

bool TfrmOrderSellDlg::CurrentPosition(TCustBillItem &position)
{
    return BillAtSubmit(
        *DataModule().Positions, m_billId, position,
        Text(u"BillGone"_s, u"订单 %1 已不存在（可能已被平仓），未发送任何请求."_s));
}

void TfrmOrderSellDlg::btnSubmitClick()
{
    TCustBillItem position;
    if (!CurrentPosition(position))
        return;
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildClose(position, SelectedSteps(cmbQty), bill, DataModule().Resources.get());
    if (!rules.ok) {
        ShowInfo(this, rules.text);
        return;
    }
    if (!SendGuarded(btnSubmit, [&](QString &text) { return Trading().CloseBill(bill, text); }))
        return;
    TProductItem p;
    CurrentProduct(p);
    // The lots closed realise their share of the floating profit at the price sent.
    const double open = double(position.Amount) - position.CloseAmount;
    m_receipt = {Text(u"TitleMarketClose"_s, u"市价平仓"_s),
                 m_billId,
                 bill.stype,
                 bill.Qty,
                 bill.ClosePrice,
                 p.Digit,
                 BillGridTexts::AmountLots(p, bill.Amount),
                 position.Stop,
                 position.Limit,
                 open > 0 ? std::optional(position.MTMpl * bill.Amount / open) : std::nullopt};
    accept();
}

void TfrmOrderSellDlg::btnSubmit2Click()
{
    edtStop->SetInvalid(false);
    edtLimit->SetInvalid(false);
    TCustBillItem position;
    if (!CurrentPosition(position))
        return;
    TProductItem p;
    if (!CurrentProduct(p))
        return;
    TCustBillItem bill;
    bool unchanged = false;
    const OrderRules::Result rules =
        OrderRules::BuildStopLimitChange(position, p, edtStop->value(), edtLimit->value(), bill,
                                         unchanged, DataModule().Resources.get());
    if (unchanged) {
        reject();
        return;
    }
    if (!rules.ok) {
        TPriceSpinBox *box = rules.field == u"Limit"_s ? edtLimit : edtStop;
        box->SetInvalid(true);
        box->setToolTip(rules.text);
        return;
    }
    if (!SendGuarded(btnSubmit2, [&](QString &text) { return Trading().ModifyBill(bill, text); }))
        return;
    m_receipt = {Text(u"TitleOrderChange"_s, u"订单修改"_s),
                 m_billId,
                 bill.stype,
                 bill.Qty,
                 bill.OpenPrice,
                 p.Digit,
                 BillGridTexts::AmountLots(p, double(bill.Amount) - bill.CloseAmount),
                 bill.Stop,
                 bill.Limit,
                 {}};
    accept();
}
