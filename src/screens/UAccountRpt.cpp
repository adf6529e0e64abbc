#include "screens/UAccountRpt.h"

#include "foundation/ToolsTime.h"
#include "model/UCustomers.h"
#include "model/USYSParams.h"
#include "session/UAppDM.h"

#include <QDateEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QDateEdit *datePicker(const QString &name, const QDate &date)
{
    auto *picker = new QDateEdit(date);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(u"yyyy-MM-dd"_s);
    return picker;
}

QLineEdit *readOnlyBox(const QString &name, const QString &text)
{
    auto *box = new QLineEdit(text);
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

} // namespace

TfrmAccountRpt::TfrmAccountRpt(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmAccountRpt"_s, parent)
{
    setWindowTitle(u"客户报表"_s);
    const QDate today = qtFromDateTime(dm.SysParams->ServerNow()).date();
    m_start = datePicker(u"DateTimePicker1"_s, QDate(today.year(), today.month(), 1));
    m_end = datePicker(u"DateTimePicker2"_s, today);
    auto *form = new QFormLayout;
    const auto row = [form](const QString &name, const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption);
        label->setObjectName(name);
        label->setBuddy(field);
        field->setAccessibleName(caption.chopped(1));
        form->addRow(label, field);
    };
    row(u"lblAccount"_s, u"账户："_s, readOnlyBox(u"edtAccount"_s, dm.Customer->CustId));
    row(u"lblName"_s, u"客户名称："_s, readOnlyBox(u"edtName"_s, dm.Customer->FirstName));
    row(u"lblStart"_s, u"起始日期："_s, m_start);
    row(u"lblEnd"_s, u"截止日期："_s, m_end);
    auto *ok = new QPushButton(u"确定"_s);
    ok->setObjectName(u"Button1"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"Button2"_s);
    connect(ok, &QPushButton::clicked, this, &TfrmAccountRpt::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(370, 186);
    FinishCreate();
}

double TfrmAccountRpt::StartDate() const
{
    return dateTimeFromQt(QDateTime(m_start->date(), QTime(0, 0), Qt::UTC));
}

double TfrmAccountRpt::EndDate() const
{
    return dateTimeFromQt(QDateTime(m_end->date(), QTime(23, 59, 59), Qt::UTC));
}

void TfrmAccountRpt::Button1Click()
{
    if (m_end->date() < m_start->date())
        return;
    accept();
}
