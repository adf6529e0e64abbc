#include "charts/UNotes.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TNotes::TNotes(const QStringList &notes, QWidget *parent)
    : QDialog(parent), m_memo(new QPlainTextEdit(this))
{
    setObjectName(u"TNotes"_s);
    setWindowTitle(u"指标用法"_s);
    resize(420, 300);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setAccessibleName(u"usage notes"_s);
    m_memo->setPlainText(notes.join(u'\n'));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [this, buttons](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton *save = button(u"btnSave"_s, u"保存"_s);
    QPushButton *clear = button(u"btnClear"_s, u"清除"_s);
    QPushButton *close = button(u"btnClose"_s, u"关闭"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(clear, &QPushButton::clicked, m_memo, &QPlainTextEdit::clear);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

QStringList TNotes::Lines() const
{
    return m_memo->toPlainText().split(u'\n');
}
