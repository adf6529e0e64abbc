#include "screens/UAlertDlg.h"

#include "foundation/ToolsTime.h"
#include "model/TAlerts.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "session/UAppDM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

TfrmAlertDlg::TfrmAlertDlg(TAppDM &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_symbol(new QComboBox), m_field(new QComboBox),
      m_direction(new QComboBox), m_price(new QDoubleSpinBox), m_expires(new QCheckBox),
      m_expiry(new QDateEdit), m_note(new QLineEdit), m_message(new QLabel)
{
    setObjectName(u"TfrmAlertDlg"_s);
    const auto text = [this](const char16_t *id, const char16_t *fallback) {
        return m_dm.Resources->GetText(objectName(), QString::fromUtf16(id),
                                       QString::fromUtf16(fallback));
    };
    setWindowTitle(text(u"Caption", u"新建价格提醒"));
    {
        QMutexLocker locker(&m_dm.Products->mutex());
        for (qsizetype i = 0; i < m_dm.Products->Count(); ++i)
            m_symbol->addItem(m_dm.Products->at(i)->Symbol);
    }
    m_field->addItem(text(u"Bid", u"买价"), u"bid"_s);
    m_field->addItem(text(u"Ask", u"卖价"), u"ask"_s);
    m_direction->addItem(text(u"Above", u"高于或等于"), u"above"_s);
    m_direction->addItem(text(u"Below", u"低于或等于"), u"below"_s);
    m_price->setRange(0, 1e9);
    m_expiry->setCalendarPopup(true);
    m_expiry->setDate(QDate::currentDate().addDays(7));
    m_expiry->setMinimumDate(QDate::currentDate().addDays(1));
    m_expiry->setEnabled(false);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setObjectName(u"lblMessage"_s);
    const std::pair<QWidget *, const char16_t *> names[] = {
        {m_symbol, u"cmbSymbol"}, {m_field, u"cmbField"},     {m_direction, u"cmbDirection"},
        {m_price, u"edtPrice"},   {m_expires, u"chkExpires"}, {m_expiry, u"edtExpiry"},
        {m_note, u"edtNote"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(QString::fromUtf16(name));
    auto *form = new QFormLayout;
    const std::pair<QWidget *, QString> rows[] = {{m_symbol, text(u"Symbol", u"商品")},
                                                  {m_field, text(u"Field", u"价格类型")},
                                                  {m_direction, text(u"Direction", u"条件")},
                                                  {m_price, text(u"Price", u"价格")},
                                                  {m_note, text(u"Note", u"备注")}};
    for (const auto &[widget, label] : rows) {
        widget->setAccessibleName(label);
        form->addRow(label, widget);
    }
    m_expires->setText(text(u"Expires", u"到期日"));
    m_expiry->setAccessibleName(m_expires->text());
    form->addRow(m_expires, m_expiry);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_submit = buttons->button(QDialogButtonBox::Ok);
    m_submit->setObjectName(u"btnSubmit"_s);
    m_submit->setText(text(u"Submit", u"确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text(u"Cancel", u"取消"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    connect(m_expires, &QCheckBox::toggled, m_expiry, &QWidget::setEnabled);
    connect(m_symbol, &QComboBox::currentIndexChanged, this, &TfrmAlertDlg::symbolChanged);
    connect(m_submit, &QPushButton::clicked, this, &TfrmAlertDlg::btnSubmitClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    symbolChanged();
}

void TfrmAlertDlg::Propose(const QString &symbol, double price)
{
    const int index = m_symbol->findText(symbol, Qt::MatchFixedString);
    if (index >= 0)
        m_symbol->setCurrentIndex(index);
    if (price != 0)
        m_price->setValue(price);
}

void TfrmAlertDlg::Edit(const TAlertItem &alert)
{
    m_replaces = alert.Id;
    setWindowTitle(m_dm.Resources->GetText(objectName(), u"CaptionChange"_s, u"修改价格提醒"_s));
    Propose(alert.Symbol, alert.Price);
    m_field->setCurrentIndex(qMax(0, m_field->findData(alert.Field)));
    m_direction->setCurrentIndex(qMax(0, m_direction->findData(alert.Direction)));
    m_note->setText(alert.Note);
    m_expires->setChecked(alert.dtExpires != 0);
    if (alert.dtExpires != 0)
        m_expiry->setDate(qtFromDateTime(alert.dtExpires).date());
}

void TfrmAlertDlg::symbolChanged()
{
    QMutexLocker locker(&m_dm.Products->mutex());
    if (const TProductItem *p = m_dm.Products->FindProduct(m_symbol->currentText())) {
        m_price->setDecimals(p->Digit);
        m_price->setSingleStep(1.0 / std::pow(10.0, p->Digit));
        m_price->setValue(p->Bid);
    }
}

void TfrmAlertDlg::btnSubmitClick()
{
    TAlertItem alert;
    alert.Symbol = m_symbol->currentText();
    alert.Field = m_field->currentData().toString();
    alert.Direction = m_direction->currentData().toString();
    alert.Price = m_price->value();
    alert.Note = m_note->text();
    if (m_expires->isChecked())
        alert.dtExpires = dateTimeFromQt(m_expiry->date().startOfDay());
    m_submit->setEnabled(false);
    m_message->clear();
    QString message;
    const bool stored = m_dm.Trading->AddAlert(alert, message);
    if (stored && m_replaces != 0 && !m_dm.Trading->DeleteAlert(m_replaces, message))
        m_replaceError =
            m_dm.Resources
                ->GetText(objectName(), u"ReplaceFailed"_s, u"新的提醒已保存，原提醒未能删除：%1"_s)
                .arg(message);
    m_submit->setEnabled(true);
    if (!stored) {
        m_message->setText(message);
        return;
    }
    accept();
}
