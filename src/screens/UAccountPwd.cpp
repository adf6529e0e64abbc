#include "screens/UAccountPwd.h"

#include "model/UCustomers.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "screens/AccountTools.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmAccountPwd::TfrmAccountPwd(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmAccountPwd"_s, parent)
{
    setWindowTitle(u"设置密码"_s);
    const char16_t *captions[] = {u"旧密码：", u"新密码：", u"确认密码："};
    auto *form = new QFormLayout;
    for (int i = 0; i < 3; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf16(captions[i]));
        m_labels[i]->setObjectName(u"Label%1"_s.arg(i + 1));
        m_edits[i] = new QLineEdit;
        m_edits[i]->setObjectName(u"Edit%1"_s.arg(i + 1));
        m_edits[i]->setEchoMode(QLineEdit::Password);
        m_edits[i]->setAccessibleName(QString::fromUtf16(captions[i]).chopped(1));
        m_labels[i]->setBuddy(m_edits[i]);
        form->addRow(m_labels[i], m_edits[i]);
    }
    m_ok = new QPushButton(u"确定"_s);
    m_ok->setObjectName(u"Button1"_s);
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"Button2"_s);
    auto *buttons = new QDialogButtonBox;
    buttons->addButton(m_ok, QDialogButtonBox::ActionRole);
    buttons->addButton(cancel, QDialogButtonBox::RejectRole);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TfrmAccountPwd::Button1Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(310, 140);
    FinishCreate();
}

void TfrmAccountPwd::paintLabel(QLabel *label, bool wrong)
{
    label->setStyleSheet(wrong ? u"color: red;"_s : QString());
}

void TfrmAccountPwd::Button1Click()
{
    for (QLabel *label : m_labels)
        paintLabel(label, false);
    QString digest;
    switch (CheckPasswordChange(Customer().password, m_edits[0]->text(), m_edits[1]->text(),
                                m_edits[2]->text(), digest)) {
    case PasswordCheck::WrongOld:
        paintLabel(m_labels[0], true);
        return;
    case PasswordCheck::Mismatch:
        paintLabel(m_labels[1], true);
        paintLabel(m_labels[2], true);
        return;
    case PasswordCheck::Ok:
        break;
    }
    // One request per click: the button stays disabled until the answer.
    m_ok->setEnabled(false);
    const QString custId = Customer().CustId;
    QString text;
    const QPointer<TfrmAccountPwd> alive(this);
    const bool ok = Trading().ChangePassword(custId, 0, digest, text);
    if (!alive)
        return;
    m_ok->setEnabled(true);
    if (!ok) {
        ShowInfo(this, text);
        return;
    }
    ShowInfo(this,
             DataModule().Resources->GetText(QString(), u"ChangePasswordSucc"_s, u"操作成功."_s));
    accept();
}
