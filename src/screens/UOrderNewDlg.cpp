#include "screens/UOrderNewDlg.h"

#include "foundation/UClientConfig.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "screens/BillGridTexts.h"
#include "screens/PriceSpinBox.h"
#include "session/DisplayTexts.h"
#include "session/OrderDialogRules.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

using namespace Qt::StringLiterals;

TfrmOrderNewDlg::TfrmOrderNewDlg(TAppDM &dm, QWidget *parent)
    : TfrmTradeBaseDlg(dm, u"TfrmOrderNewDlg"_s, parent)
{
    setWindowTitle(u"订单"_s);
    PageControl1->addWidget(createMarketPage());
    PageControl1->addWidget(createPendingPage());
    FinishCreate();
    const int wanted = Customer().DefaultQty;
    FillQty(cmbQty, 0, wanted);
    FillQty(cmbQty2, 0, wanted);
    connect(cmbType, &QComboBox::currentIndexChanged, PageControl1,
            &QStackedWidget::setCurrentIndex);
}

QWidget *TfrmOrderNewDlg::createMarketPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsMarket"_s);
    cmbQty = NamedCombo(u"cmbQty"_s, u"手数"_s);
    edtAmount = ReadOnlyEdit(u"edtAmount"_s);
    chbStop = new QCheckBox(u"止损："_s);
    chbStop->setObjectName(u"chbStop"_s);
    chbLimit = new QCheckBox(u"止盈："_s);
    chbLimit->setObjectName(u"chbLimit"_s);
    edtStop = NamedPriceBox(u"edtStop"_s, u"止损"_s);
    edtLimit = NamedPriceBox(u"edtLimit"_s, u"止盈"_s);
    edtStop->setEnabled(false);
    edtLimit->setEnabled(false);
    edtStopHint = ReadOnlyEdit(u"edtStopHint"_s);
    edtLimitHint = ReadOnlyEdit(u"edtLimitHint"_s);
    btnSell = NamedButton(u"AdvGlowButton1"_s, u"卖出"_s);
    btnBuy = NamedButton(u"AdvGlowButton2"_s, u"买入"_s);
    QPushButton *cancel = NamedButton(u"AdvGlowButton3"_s, u"取消"_s);
    auto *grid = new QGridLayout(page);
    grid->addWidget(NamedLabel(u"lblQty"_s, u"手数："_s), 0, 0);
    grid->addWidget(cmbQty, 0, 1);
    grid->addWidget(NamedLabel(u"lblAmount"_s, u"交易量："_s), 0, 2);
    grid->addWidget(edtAmount, 0, 3);
    grid->addWidget(chbStop, 1, 0);
    grid->addWidget(edtStop, 1, 1);
    grid->addWidget(edtStopHint, 1, 2, 1, 2);
    grid->addWidget(chbLimit, 2, 0);
    grid->addWidget(edtLimit, 2, 1);
    grid->addWidget(edtLimitHint, 2, 2, 1, 2);
    chbMarketPrices = new QCheckBox(u"按价格"_s);
    chbMarketPrices->setObjectName(u"chbMarketPrices"_s);
    chbMarketPrices->setChecked(DataModule().ClientConfig->MarketLevelsAsPrices != 0);
    grid->addWidget(chbMarketPrices, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnSell);
    buttons->addWidget(btnBuy);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 4, 0, 1, 4);
    grid->setRowStretch(5, 1);
    connect(chbMarketPrices, &QCheckBox::toggled, this, [this](bool prices) {
        DataModule().ClientConfig->MarketLevelsAsPrices = prices ? 1 : 0;
        RememberLevelChoice();
        SetUpMarketLevels();
    });
    connect(chbStop, &QCheckBox::toggled, edtStop, &QWidget::setEnabled);
    connect(chbLimit, &QCheckBox::toggled, edtLimit, &QWidget::setEnabled);
    connect(cmbQty, &QComboBox::currentIndexChanged, this,
            [this] { edtAmount->setText(AmountText(cmbQty)); });
    connect(btnSell, &QPushButton::clicked, this, [this] { btnSideClick(0); });
    connect(btnBuy, &QPushButton::clicked, this, [this] { btnSideClick(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget *TfrmOrderNewDlg::createPendingPage()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsPending"_s);
    cmbBS2 = NamedCombo(u"cmbBS2"_s, u"类别"_s);
    cmbQty2 = NamedCombo(u"cmbQty2"_s, u"手数"_s);
    edtAmount2 = ReadOnlyEdit(u"edtAmount2"_s);
    edtStopLimit = NamedPriceBox(u"edtStopLimit"_s, u"价格"_s);
    edtStopLimitHint = ReadOnlyEdit(u"edtStopLimitHint"_s);
    edtStop2 = NamedPriceBox(u"edtStop2"_s, u"止损"_s);
    edtLimit2 = NamedPriceBox(u"edtLimit2"_s, u"止盈"_s);
    edtStopHint2 = ReadOnlyEdit(u"edtStopHint2"_s);
    edtLimitHint2 = ReadOnlyEdit(u"edtLimitHint2"_s);
    btnPendingSubmit = NamedButton(u"AdvGlowButton4"_s, u"提交"_s);
    QPushButton *cancel = NamedButton(u"AdvGlowButton5"_s, u"取消"_s);
    auto *grid = new QGridLayout(page);
    grid->addWidget(NamedLabel(u"lblBS2"_s, u"类别："_s), 0, 0);
    grid->addWidget(cmbBS2, 0, 1);
    grid->addWidget(NamedLabel(u"lblQty2"_s, u"手数："_s), 1, 0);
    grid->addWidget(cmbQty2, 1, 1);
    grid->addWidget(NamedLabel(u"lblAmount2"_s, u"交易量："_s), 1, 2);
    grid->addWidget(edtAmount2, 1, 3);
    grid->addWidget(NamedLabel(u"lblStopLimit"_s, u"价格："_s), 2, 0);
    grid->addWidget(edtStopLimit, 2, 1);
    grid->addWidget(NamedLabel(u"lblStopLimitHint"_s, u"参考："_s), 2, 2);
    grid->addWidget(edtStopLimitHint, 2, 3);
    grid->addWidget(NamedLabel(u"lblStop2"_s, u"止损："_s), 3, 0);
    grid->addWidget(edtStop2, 3, 1);
    grid->addWidget(NamedLabel(u"lblStopHint2"_s, u"参考："_s), 3, 2);
    grid->addWidget(edtStopHint2, 3, 3);
    grid->addWidget(NamedLabel(u"lblLimit2"_s, u"止盈："_s), 4, 0);
    grid->addWidget(edtLimit2, 4, 1);
    grid->addWidget(NamedLabel(u"lblLimitHint2"_s, u"参考："_s), 4, 2);
    grid->addWidget(edtLimitHint2, 4, 3);
    grid->addWidget(PendingLevelsToggle([this] { return cmbBS2->currentIndex(); }, edtStopLimit,
                                        {edtStopHint2, edtLimitHint2, edtStop2, edtLimit2}),
                    5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPendingSubmit);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 6, 0, 1, 4);
    grid->setRowStretch(7, 1);
    connect(cmbQty2, &QComboBox::currentIndexChanged, this,
            [this] { edtAmount2->setText(AmountText(cmbQty2)); });
    connect(cmbBS2, &QComboBox::currentIndexChanged, this, &TfrmOrderNewDlg::cmbBS2Change);
    connect(edtStopLimit, &QDoubleSpinBox::valueChanged, this,
            &TfrmOrderNewDlg::UpdatePendingLevelBounds);
    connect(btnPendingSubmit, &QPushButton::clicked, this, &TfrmOrderNewDlg::btnSubmitPendingClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

void TfrmOrderNewDlg::InitDialog()
{
    cmbType->addItems(
        {GlobalText(u"MarketBill"_s, u"市价订单"_s), GlobalText(u"PendingBill"_s, u"挂单"_s)});
    for (int k = 0; k < 4; ++k) {
        const auto kind = OrderRules::PendingKind(k);
        cmbBS2->addItem(
            GlobalText(OrderRules::KindTextId(kind), OrderRules::KindDefaultText(kind)));
    }
    cmbType->setCurrentIndex(0);
    cmbBS2->setCurrentIndex(0);
}

bool TfrmOrderNewDlg::OpenMarket(const QString &symbol, TTradeType)
{
    const bool found = SelectSymbol(symbol);
    cmbType->setCurrentIndex(0);
    PageControl1->setCurrentIndex(0);
    return found;
}

bool TfrmOrderNewDlg::OpenPending(const QString &symbol, int preset)
{
    const bool found = SelectSymbol(symbol);
    showPendingPage(preset != 0 ? OrderRules::PendingKind::SellES
                                : OrderRules::PendingKind::SellEL);
    return found;
}

bool TfrmOrderNewDlg::OpenPendingAt(const QString &symbol, double entry)
{
    TProductItem p;
    if (!SelectSymbol(symbol) || !CurrentProduct(p))
        return false;
    showPendingPage(OrderRules::KindForEntry(p, entry));
    edtStopLimit->setValue(entry); // rounded to the product's decimals by the box
    return true;
}

void TfrmOrderNewDlg::showPendingPage(OrderRules::PendingKind kind)
{
    cmbType->setCurrentIndex(1);
    PageControl1->setCurrentIndex(1);
    const QSignalBlocker blocker(cmbBS2);
    cmbBS2->setCurrentIndex(int(kind));
    cmbBS2Change();
}

void TfrmOrderNewDlg::ProductChanged()
{
    TfrmTradeBaseDlg::ProductChanged();
    edtAmount->setText(AmountText(cmbQty));
    edtAmount2->setText(AmountText(cmbQty2));
    TProductItem p;
    if (!CurrentProduct(p))
        return;
    SetUpMarketLevels();
    for (TPriceSpinBox *box : {edtStopLimit, edtStop2, edtLimit2}) {
        box->SetDigits(p.Digit);
        box->SetLimits(0, 0);
        box->setValue(0);
    }
    UpdatePendingBound();
}

void TfrmOrderNewDlg::SetUpMarketLevels()
{
    TProductItem p;
    if (!CurrentProduct(p))
        return;
    const bool prices = chbMarketPrices->isChecked();
    const QString prefix = Text(u"OffsetHint"_s, u"偏移当前价格 "_s);
    for (const bool stop : {true, false}) {
        TPriceSpinBox *box = stop ? edtStop : edtLimit;
        const OrderRules::SpinLimits limits = OrderRules::MarketOffsetLimits(p, stop);
        box->SetDigits(p.Digit);
        // As prices the levels start at the bid: the side is known only at the click.
        box->ApplyBound({}, false);
        if (!prices)
            box->setSingleStep(limits.step);
        box->SetLimits(prices ? 0 : limits.lower, prices ? 0 : limits.upper);
        box->setValue(prices ? p.Bid : limits.value);
        if (!prices)
            (stop ? edtStopHint : edtLimitHint)->setText(OrderRules::OffsetHint(p, stop, prefix));
    }
    ShowMarketLevelHints();
}

void TfrmOrderNewDlg::ShowMarketLevelHints()
{
    TProductItem p;
    if (!chbMarketPrices->isChecked() || !CurrentProduct(p))
        return;
    const QString format = Text(u"LevelBySide"_s, u"买 %s / 卖 %s"_s);
    for (const bool stop : {true, false}) {
        QLineEdit *hint = stop ? edtStopHint : edtLimitHint;
        hint->setText(FillPlaceholders(
            format, {OrderRules::BoundHint(NewOrderStopLimitBound(p, false, stop), p.Digit),
                     OrderRules::BoundHint(NewOrderStopLimitBound(p, true, stop), p.Digit)}));
        // Both sides' bounds are longer than an offset's hint: the box grows to show them.
        hint->setMinimumWidth(
            qMax(hint->minimumWidth(), hint->fontMetrics().horizontalAdvance(hint->text()) + 12));
    }
}

void TfrmOrderNewDlg::TickUpdate(const TTickData &tick)
{
    TfrmTradeBaseDlg::TickUpdate(tick);
    if (!IsOwnTick(tick))
        return;
    UpdatePendingBound();
    ShowMarketLevelHints();
}

void TfrmOrderNewDlg::cmbBS2Change()
{
    edtStopLimit->SetLimits(0, 0);
    edtStopLimit->setValue(0);
    UpdatePendingBound();
}

void TfrmOrderNewDlg::UpdatePendingBound()
{
    TProductItem p;
    if (!CurrentProduct(p) || cmbBS2->currentIndex() < 0)
        return;
    const PriceBound bound =
        OrderRules::KindEntryBound(p, OrderRules::PendingKind(cmbBS2->currentIndex()));
    edtStopLimitHint->setText(OrderRules::BoundHint(bound, p.Digit));
    edtStopLimit->ApplyBound(bound, true);
    if (edtStopLimit->value() == 0) {
        const QSignalBlocker blocker(edtStopLimit);
        edtStopLimit->setValue(bound.Price);
    }
    UpdatePendingLevelBounds();
}

void TfrmOrderNewDlg::UpdatePendingLevelBounds()
{
    ApplyPendingLevelBounds(cmbBS2->currentIndex(), edtStopLimit->value(),
                            {edtStopHint2, edtLimitHint2, edtStop2, edtLimit2});
}

void TfrmOrderNewDlg::btnSideClick(int side)
{
    Submit(side == 0 ? btnSell : btnBuy, false, side);
}

void TfrmOrderNewDlg::btnSubmitPendingClick()
{
    Submit(btnPendingSubmit, true, 0);
}

bool TfrmOrderNewDlg::Submit(QPushButton *button, bool pending, int side)
{
    for (TPriceSpinBox *box : {edtStop, edtLimit, edtStopLimit, edtStop2, edtLimit2})
        box->SetInvalid(false);
    TProductItem product;
    if (!CurrentProduct(product))
        return false;
    OrderRules::NewOrder order;
    order.pending = pending;
    order.side = side;
    order.kind = OrderRules::PendingKind(qMax(0, cmbBS2->currentIndex()));
    order.qtySteps = SelectedSteps(pending ? cmbQty2 : cmbQty);
    if (!pending) {
        const double stop = chbStop->isChecked() ? edtStop->value() : 0;
        const double limit = chbLimit->isChecked() ? edtLimit->value() : 0;
        (chbMarketPrices->isChecked() ? order.stopPrice : order.stopOffset) = stop;
        (chbMarketPrices->isChecked() ? order.limitPrice : order.limitOffset) = limit;
    } else {
        const int kind = cmbBS2->currentIndex();
        order.entryPrice = edtStopLimit->value();
        order.stopPrice = PendingLevel(kind, order.entryPrice, edtStop2, true);
        order.limitPrice = PendingLevel(kind, order.entryPrice, edtLimit2, false);
    }
    TCustBillItem bill;
    const OrderRules::Result rules =
        OrderRules::BuildNewOrder(product, Customer(), order, bill, DataModule().Resources.get());
    if (!rules.ok) {
        TPriceSpinBox *box = rules.field == u"Stop"_s        ? (pending ? edtStop2 : edtStop)
                             : rules.field == u"Limit"_s     ? (pending ? edtLimit2 : edtLimit)
                             : rules.field == u"OpenPrice"_s ? edtStopLimit
                                                             : nullptr;
        if (box) {
            box->SetInvalid(true);
            box->setToolTip(rules.text);
        } else {
            ShowInfo(this, rules.text);
        }
        return false;
    }
    QString billId;
    if (!SendGuarded(button, [&](QString &text) { return Trading().OpenBill(bill, text, billId); }))
        return false;
    const bool market = bill.stype == u"MO"_s;
    m_receipt = {market ? Text(u"TitleMarketOrder"_s, u"市价订单"_s)
                        : Text(u"TitlePendingOrder"_s, u"委托订单"_s),
                 billId,
                 bill.stype,
                 bill.Qty,
                 bill.OpenPrice,
                 product.Digit,
                 BillGridTexts::AmountLots(product, bill.Amount),
                 bill.Stop,
                 bill.Limit,
                 {}};
    accept();
    return true;
}
