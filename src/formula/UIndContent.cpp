#include "formula/UIndContent.h"

#include "formula/FormulaSamples.h"
#include "formula/gongsi.h"
#include "widgets/WidgetTranslation.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmIndContent::TfrmIndContent(QWidget *parent) : QDialog(parent), m_memo(new QPlainTextEdit(this))
{
    setObjectName(u"TfrmIndContent"_s);
    resize(379, 301);
    m_memo->setObjectName(u"mmConent"_s);
    m_memo->setAccessibleName(u"definition"_s);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton *compile = button(u"Button1"_s, u"编译"_s);
    QPushButton *ok = button(u"Button5"_s, u"确定"_s);
    QPushButton *cancel = button(u"Button6"_s, u"取消"_s);
    ok->setDefault(true);
    auto *row = new QHBoxLayout;
    row->addWidget(compile);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(compile, &QPushButton::clicked, this, [this] {
        auto *box = new QMessageBox(QMessageBox::Information, u"信息"_s,
                                    TestCompile(m_memo->toPlainText()), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });
}

bool TfrmIndContent::EditContent(const QString &caption, QString &text, QWidget *parent,
                                 TSYSResources *resources)
{
    TfrmIndContent dialog(parent);
    if (resources)
        TranslateWidgets(*resources, &dialog);
    dialog.setWindowTitle(caption);
    dialog.m_memo->setPlainText(text);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.m_memo->toPlainText().split(u'\n').join(u"\r\n"_s);
    return true;
}

QString TfrmIndContent::TestCompile(const QString &text)
{
    TGS engine;
    FormulaSamples::Feed(engine, false);
    QStringList program;
    return engine.Translate(text, program) ? u"编译通过"_s : u"代码错误"_s;
}
