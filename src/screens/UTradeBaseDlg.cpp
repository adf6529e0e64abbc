#include "screens/UTradeBaseDlg.h"

#include "foundation/ToolsNumbers.h"
#include "model/UCompanys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "quotes/TTickData.h"
#include "screens/PriceSpinBox.h"
#include "session/OrderDialogRules.h"
#include "session/OrderRules.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QLabel *NamedLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    return label;
}

QComboBox *NamedCombo(const QString &name, const QString &accessibleName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setAccessibleName(accessibleName);
    return combo;
}

QLineEdit *ReadOnlyEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QPushButton *NamedButton(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

TfrmTradeBaseDlg::TfrmTradeBaseDlg(TAppDM &dm, const QString &name, QWidget *parent)
    : TfrmBaseDlgEx(dm, name, parent), cmbPro(new QComboBox), cmbType(new QComboBox),
      lblTickCaption(new QLabel), PageControl1(new QStackedWidget)
{
    cmbPro->setObjectName(u"cmbPro"_s);
    cmbPro->setAccessibleName(u"商品"_s);
    cmbType->setObjectName(u"cmbType"_s);
    cmbType->setAccessibleName(u"类型"_s);
    lblTickCaption->setObjectName(u"lblTickCaption"_s);
    lblTickCaption->setTextFormat(Qt::PlainText);
    lblTickCaption->setProperty("tag", 99);
    QFont big = lblTickCaption->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    lblTickCaption->setFont(big);
    PageControl1->setObjectName(u"PageControl1"_s);
    auto *top = new QGridLayout;
    top->addWidget(NamedLabel(u"lblPro"_s, u"商品："_s), 0, 0);
    top->addWidget(cmbPro, 0, 1);
    top->addWidget(lblTickCaption, 0, 2, 2, 1, Qt::AlignCenter);
    top->addWidget(NamedLabel(u"lblType"_s, u"类型："_s), 1, 0);
    top->addWidget(cmbType, 1, 1);
    top->setColumnStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(PageControl1, 1);
    {
        QMutexLocker locker(&Products().mutex());
        for (qsizetype i = 0; i < Products().Count(); ++i) {
            const TProductItem &p = *Products().at(i);
            if (p.State != 1)
                continue;
            // The code beside the name, unless the name is the code.
            const QString name = Products().NameOf(p);
            cmbPro->addItem(name == p.Symbol ? name : u"%1 (%2)"_s.arg(name, p.Symbol));
            m_symbols << p.Symbol;
        }
    }
    // Attached only now: filling the list is not a product change.
    connect(cmbPro, &QComboBox::currentIndexChanged, this, &TfrmTradeBaseDlg::cmbProChange);
    StartObserving();
}

bool TfrmTradeBaseDlg::SelectSymbol(const QString &symbol)
{
    for (qsizetype i = 0; i < m_symbols.size(); ++i) {
        if (m_symbols[i].compare(symbol, Qt::CaseInsensitive) != 0)
            continue;
        const QSignalBlocker blocker(cmbPro);
        cmbPro->setCurrentIndex(int(i));
        cmbProChange(int(i));
        return true;
    }
    // Not tradable (or unknown): no product is shown as selected.
    const QSignalBlocker blocker(cmbPro);
    cmbPro->setCurrentIndex(-1);
    cmbProChange(-1);
    return false;
}

void TfrmTradeBaseDlg::cmbProChange(int index)
{
    m_symbol = index >= 0 && index < m_symbols.size() ? m_symbols[index] : QString();
    ProductChanged();
}

bool TfrmTradeBaseDlg::CurrentProduct(TProductItem &product) const
{
    QMutexLocker locker(&Products().mutex());
    const TProductItem *p = m_symbol.isEmpty() ? nullptr : Products().FindProduct(m_symbol);
    if (!p)
        return false;
    p->AssignTo(product);
    return true;
}

void TfrmTradeBaseDlg::ProductChanged()
{
    UpdateTickCaption();
}

void TfrmTradeBaseDlg::UpdateTickCaption()
{
    TProductItem p;
    if (!CurrentProduct(p)) {
        lblTickCaption->clear();
        return;
    }
    const int digits = qBound(0, p.Digit, 10);
    lblTickCaption->setText(u" %1 / %2"_s.arg(FormatPrice(digits, false, QString(), p.Bid),
                                              FormatPrice(digits, false, QString(), p.Ask)));
}

void TfrmTradeBaseDlg::TickUpdate(const TTickData &tick)
{
    if (IsOwnTick(tick))
        UpdateTickCaption();
}

bool TfrmTradeBaseDlg::IsOwnTick(const TTickData &tick) const
{
    return !m_symbol.isEmpty() && tick.symbolText().compare(m_symbol, Qt::CaseInsensitive) == 0;
}

void TfrmTradeBaseDlg::FillQty(QComboBox *combo, int maximum, int wantedSteps)
{
    const QString qtyList = DataModule().Company ? DataModule().Company->QtyList : QString();
    const QList<OrderRules::QtyChoice> choices =
        OrderRules::QuantityChoices(qtyList, OrderRules::LotFactor(Customer()), maximum);
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const OrderRules::QtyChoice &choice : choices)
        combo->addItem(choice.text, choice.steps);
    combo->setCurrentIndex(int(OrderRules::DefaultChoice(choices, wantedSteps)));
}

int TfrmTradeBaseDlg::SelectedSteps(const QComboBox *combo)
{
    return combo->currentIndex() < 0 ? 0 : combo->currentData().toInt();
}

QString TfrmTradeBaseDlg::AmountText(const QComboBox *combo) const
{
    TProductItem p;
    if (!CurrentProduct(p))
        return u"0"_s;
    // steps x UnitSize / 100000 lots of DAmount each, in integers: no rounding drift.
    const qint64 amount = qint64(SelectedSteps(combo)) * Customer().UnitSize * p.DAmount / 100000;
    return QString::number(amount);
}

QString TfrmTradeBaseDlg::GlobalText(const QString &id, const QString &fallback) const
{
    TSYSResources *texts = DataModule().Resources.get();
    return texts ? texts->GetText(QString(), id, fallback) : fallback;
}

bool TfrmTradeBaseDlg::CopyBill(const TCustBills &list, const QString &billId, TCustBillItem &bill)
{
    QMutexLocker locker(&list.mutex());
    const TCustBillItem *found = list.FindBill(billId);
    if (found)
        found->AssignTo(bill);
    return found != nullptr;
}

bool TfrmTradeBaseDlg::BillAtSubmit(const TCustBills &list, const QString &billId,
                                    TCustBillItem &bill, const QString &goneText)
{
    if (CopyBill(list, billId, bill))
        return true;
    ShowInfo(this, goneText.arg(billId));
    reject();
    return false;
}

bool TfrmTradeBaseDlg::SendGuarded(QPushButton *button, const std::function<bool(QString &)> &send)
{
    QPointer<QPushButton> guard(button);
    button->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QString text;
    const bool ok = send(text);
    QApplication::restoreOverrideCursor();
    if (guard)
        guard->setEnabled(true);
    // Closed during the wait (the session ended): no box, and no receipt either.
    if (!isVisible())
        return false;
    if (!ok)
        ShowInfo(this, text);
    return ok;
}
