#include "app/UCustRegister.h"

#include "foundation/ToolsText.h"
#include "model/USYSResources.h"
#include "session/Registration.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Field key, edit name, label name, label text, maximum length (0: read-only).
struct FieldSpec
{
    const char16_t *key;
    const char16_t *edit;
    const char16_t *label;
    const char16_t *text;
    int maxLength;
};

constexpr FieldSpec Fields[] = {
    {u"name", u"Edit1", u"Label1", u"名称:", 15},
    {u"idcard", u"Edit2", u"Label2", u"身份证号:", 18},
    {u"area", u"Edit3", u"Label3", u"地区:", 20},
    {u"address", u"Edit7", u"Label7", u"地址:", 100},
    {u"tel", u"Edit4", u"Label4", u"电话:", 20},
    {u"mobile", u"Edit5", u"Label5", u"手机：", 20},
    {u"email", u"Edit6", u"Label6", u"E-mail:", 30},
    {u"id", u"Edit8", u"Label8", u"帐号ID", 0},
    {u"password", u"Edit9", u"Label9", u"密码", 0},
};

} // namespace

TfrmCustRegister::TfrmCustRegister(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmCustRegister"_s, parent)
{
    setWindowTitle(u"客户注册"_s);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QLabel(u"个人资料"_s);
    header->setObjectName(u"lblHeader"_s);
    header->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    auto *hint = new QLabel(u"请填写下列所有字段以开设账户"_s);
    hint->setObjectName(u"lblHint"_s);
    layout->addWidget(header);
    layout->addWidget(hint);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const FieldSpec &f : Fields) {
        QLineEdit *edit =
            addField(grid, row++, QString::fromUtf16(f.edit), QString::fromUtf16(f.label),
                     QString::fromUtf16(f.text), f.maxLength);
        m_edits.insert(QString::fromUtf16(f.key), edit);
    }
    TSYSResources &r = *dm.Resources;
    SetHint(*m_edits[u"idcard"_s],
            r.GetText(u"TfrmCustRegister"_s, u"HintIdCard"_s, u"18位身份证号码"_s));
    SetHint(*m_edits[u"tel"_s], r.GetText(u"TfrmCustRegister"_s, u"HintTel"_s, u"电话号码"_s));
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_submit = new QPushButton(u"提交"_s);
    m_submit->setObjectName(u"AdvGlowButton1"_s);
    m_submit->setDefault(true);
    auto *close = new QPushButton(u"关闭"_s);
    close->setObjectName(u"AdvGlowButton2"_s);
    buttons->addWidget(m_submit);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(m_submit, &QPushButton::clicked, this, &TfrmCustRegister::AdvGlowButton1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FinishCreate();
}

QLineEdit *TfrmCustRegister::addField(QGridLayout *grid, int row, const QString &editName,
                                      const QString &labelName, const QString &labelText,
                                      int maxLength)
{
    auto *label = new QLabel(labelText);
    label->setObjectName(labelName);
    auto *edit = new QLineEdit;
    edit->setObjectName(editName);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    else
        edit->setReadOnly(true);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0, Qt::AlignRight);
    grid->addWidget(edit, row, 1);
    m_labels.insert(editName, label);
    return edit;
}

bool TfrmCustRegister::Execute(TAppDM &dm, QWidget *parent, QString &newId)
{
    TfrmCustRegister dialog(dm, parent);
    dialog.exec();
    newId = TrimText(dialog.m_edits[u"id"_s]->text());
    return !newId.isEmpty();
}

void TfrmCustRegister::AdvGlowButton1Click()
{
    for (QLabel *label : std::as_const(m_labels))
        label->setStyleSheet(QString());
    RegistrationFields fields{m_edits[u"name"_s]->text(), m_edits[u"idcard"_s]->text(),
                              m_edits[u"area"_s]->text(), m_edits[u"address"_s]->text(),
                              m_edits[u"tel"_s]->text(),  m_edits[u"mobile"_s]->text(),
                              m_edits[u"email"_s]->text()};
    const QString invalid = FirstInvalidRegistrationField(fields);
    if (!invalid.isEmpty()) {
        QLineEdit *edit = m_edits[invalid];
        m_labels[edit->objectName()]->setStyleSheet(u"color: #FF0000;"_s);
        edit->setFocus();
        return;
    }
    // Disabled from the click on, so a double click opens one account.
    m_submit->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString newId, text;
    const bool ok = RegisterPracticeAccount(DataModule(), fields, newId, text);
    QApplication::restoreOverrideCursor();
    if (!ok) {
        m_submit->setEnabled(true);
        ShowInfo(this, text);
        return;
    }
    m_newId = newId;
    m_edits[u"id"_s]->setText(newId);
    m_edits[u"password"_s]->setText(newId);
    ShowInfo(this, text);
    accept();
}
