#include "screens/UBroadcastDlg.h"

#include "model/UMails.h"
#include "widgets/SafeTextBrowser.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmBroadcastDlg::TfrmBroadcastDlg(TAppDM &dm, QWidget *parent)
    : TfrmBaseDlgEx(dm, u"TfrmBroadcastDlg"_s, parent), m_previous(new QPushButton(u"<<"_s)),
      m_next(new QPushButton(u">>"_s)), m_subject(new QLineEdit), m_from(new QLineEdit),
      m_html(new TSafeTextBrowser), m_text(new QPlainTextEdit)
{
    setWindowTitle(u"系统广播"_s);
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    resize(714, 436);
    m_previous->setObjectName(u"Button1"_s);
    m_next->setObjectName(u"Button2"_s);
    auto *close = new QPushButton(u"关闭"_s);
    close->setObjectName(u"Button3"_s);
    m_subject->setObjectName(u"Edit1"_s);
    m_subject->setReadOnly(true);
    m_subject->setPlaceholderText(u"主题"_s);
    m_subject->setAccessibleName(u"主题"_s);
    m_from->setObjectName(u"Edit2"_s);
    m_from->setReadOnly(true);
    m_from->setPlaceholderText(u"发送人"_s);
    m_from->setAccessibleName(u"发送人"_s);
    m_html->setObjectName(u"HTMLViewer1"_s);
    m_text->setObjectName(u"Memo2"_s);
    m_text->setReadOnly(true);
    m_text->hide();
    auto *top = new QGridLayout;
    top->addWidget(m_previous, 0, 0);
    top->addWidget(m_next, 0, 1);
    top->addWidget(close, 0, 2);
    auto *subjectLabel = new QLabel(u"主题"_s);
    subjectLabel->setObjectName(u"lblSubject"_s);
    auto *fromLabel = new QLabel(u"发送人"_s);
    fromLabel->setObjectName(u"lblFrom"_s);
    top->addWidget(subjectLabel, 0, 3);
    top->addWidget(m_subject, 0, 4);
    top->addWidget(fromLabel, 0, 5);
    top->addWidget(m_from, 0, 6);
    top->setColumnStretch(4, 2);
    top->setColumnStretch(6, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_html, 1);
    layout->addWidget(m_text, 1);
    connect(m_previous, &QPushButton::clicked, this, [this] { Display(m_index - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { Display(m_index + 1); });
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    FinishCreate();
    // The hints say what the translated labels say.
    for (const auto &[edit, label] :
         {std::pair{m_subject, subjectLabel}, std::pair{m_from, fromLabel}}) {
        edit->setPlaceholderText(label->text());
        edit->setAccessibleName(label->text());
    }
}

void TfrmBroadcastDlg::ShowNewest()
{
    Display(Mails ? int(Mails->Count()) - 1 : -1);
    show();
    raise();
    activateWindow();
}

void TfrmBroadcastDlg::Display(int index)
{
    const int count = Mails ? int(Mails->Count()) : 0;
    if (index >= 0 && index < count) {
        m_index = index;
        QMutexLocker locker(&Mails->mutex());
        const TMailItem &mail = *Mails->at(index);
        m_subject->setText(mail.subject);
        m_from->setText(mail.mailfrom);
        const bool plain = mail.cType != 0;
        m_html->setVisible(!plain);
        m_text->setVisible(plain);
        if (plain)
            m_text->setPlainText(mail.content);
        else
            m_html->setHtml(mail.content);
    } else if (count == 0) {
        m_index = -1;
        m_subject->clear();
        m_from->clear();
        m_html->clear();
        m_text->clear();
    }
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index >= 0 && m_index < count - 1);
}
