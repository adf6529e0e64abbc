#include "formula/EditFunc.h"

#include "formula/FormulaEditing.h"
#include "formula/FormulaSamples.h"
#include "formula/gongsi.h"
#include "widgets/FlatGP.h"
#include "widgets/GListBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
namespace FE = FormulaEditing;

namespace {

const QString TechName = u"TECHNAME:"_s;
const QString TechTitle = u"TECHTITLE:"_s;
const QString DrawKKey = u"DRAWK:"_s;

} // namespace

TEditFunc1::TEditFunc1(QWidget *parent) : QDialog(parent), m_engine(std::make_unique<TGS>())
{
    setObjectName(u"TEditFunc1"_s);
    setWindowTitle(u"公式编辑器"_s);
    resize(720, 520);
    QFont font(u"WenQuanYi Zen Hei"_s);
    font.setPixelSize(12);
    setFont(font);

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setAccessibleName(u"program"_s);
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_messages = new QPlainTextEdit(this);
    m_messages->setObjectName(u"Memo2"_s);
    m_messages->setAccessibleName(u"messages"_s);
    m_messages->setReadOnly(true);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"Splitter1"_s);
    splitter->addWidget(m_memo);
    splitter->addWidget(m_messages);
    splitter->setSizes({360, 113});
    m_funcList = new TGListBox(this);
    m_funcList->setObjectName(u"FuncList"_s);
    m_funcList->setAccessibleName(u"functions"_s);
    m_funcList->setFixedWidth(103);
    QStringList names;
    m_engine->GetFunctionTable().GetNames(&names);
    for (QString &n : names)
        n = n.toUpper();
    names.sort();
    m_funcList->addItems(names);
    auto *panel3 = new QHBoxLayout;
    panel3->addWidget(splitter, 1);
    panel3->addWidget(m_funcList);

    auto *status = new QStatusBar(this);
    status->setObjectName(u"sb1"_s);
    status->setSizeGripEnabled(false);
    for (QLabel *&panel : m_status) {
        panel = new QLabel(this);
        status->addWidget(panel, &panel == &m_status[4] ? 1 : 0);
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(makeTop());
    layout->addLayout(panel3, 1);
    layout->addWidget(status);

    connect(m_memo, &QPlainTextEdit::textChanged, this, &TEditFunc1::fieldsFollowMemo);
    connect(m_memo, &QPlainTextEdit::cursorPositionChanged, this, &TEditFunc1::showCaret);
    connect(m_funcList, &QListWidget::currentRowChanged, this, &TEditFunc1::showHelp);
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString &t) { setValue(TechName, t.toUpper() + u';'); });
    connect(m_title, &QLineEdit::textEdited, this,
            [this](const QString &t) { setValue(TechTitle, t + u';'); });
    connect(m_drawk, &QCheckBox::clicked, this, [this](bool on) {
        QString value;
        const bool hasTrue = FE::HeaderValue(Program().split(u"\r\n"_s), DrawKKey, value) &&
                             value.contains(u"TRUE"_s, Qt::CaseInsensitive);
        if (hasTrue != on)
            setValue(DrawKKey, on ? u"TRUE;"_s : u"FALSE;"_s);
    });
}

TEditFunc1::~TEditFunc1() = default;

QWidget *TEditFunc1::makeTop()
{
    auto *top = new QWidget(this);
    top->setObjectName(u"Panel1"_s);
    m_name = new QLineEdit(top);
    m_name->setObjectName(u"Name"_s);
    m_name->setAccessibleName(u"formula name"_s);
    m_title = new QLineEdit(top);
    m_title->setObjectName(u"Title"_s);
    m_title->setAccessibleName(u"formula description"_s);
    m_drawk = new QCheckBox(u"显示K线"_s, top);
    m_drawk->setObjectName(u"drawk"_s);
    m_drawk->setChecked(true);
    const auto label = [top](const QString &name, const QString &text) {
        auto *l = new QLabel(text, top);
        l->setObjectName(name);
        return l;
    };
    const auto button = [top](const QString &name, const QString &text) {
        auto *b = new TFlatGP(text, top);
        b->setObjectName(name);
        b->Round = true;
        return b;
    };
    TFlatGP *upper = button(u"FlatGP3"_s, u"大写"_s);
    TFlatGP *compile = button(u"FlatGP4"_s, u"编译"_s);
    TFlatGP *ok = button(u"FlatGP2"_s, u"确定"_s);
    TFlatGP *cancel = button(u"FlatGP1"_s, u"取消"_s);
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(label(u"Label1"_s, u"公式名称:"_s));
    row->addWidget(m_name);
    row->addWidget(m_drawk);
    row->addWidget(label(u"Label2"_s, u"公式描述:"_s));
    row->addWidget(m_title, 1);
    row->addWidget(upper);
    row->addWidget(compile);
    row->addSpacing(16);
    row->addWidget(ok);
    row->addWidget(cancel);
    connect(upper, &TFlatGP::clicked, this, &TEditFunc1::upperCase);
    connect(compile, &TFlatGP::clicked, this, &TEditFunc1::TestCompile);
    connect(ok, &TFlatGP::clicked, this, &TEditFunc1::accepted);
    connect(cancel, &TFlatGP::clicked, this, &QDialog::reject);
    return top;
}

void TEditFunc1::SetProgram(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    m_memo->setPlainText(t);
}

QString TEditFunc1::Program() const
{
    return m_memo->toPlainText().split(u'\n').join(u"\r\n"_s);
}

QString TEditFunc1::StatusText(int panel) const
{
    return m_status[qBound(0, panel, 4)]->text();
}

void TEditFunc1::fieldsFollowMemo()
{
    if (m_syncing)
        return;
    const QStringList lines = m_memo->toPlainText().split(u'\n');
    QString value;
    if (FE::HeaderValue(lines, DrawKKey, value)) {
        const bool on = value.contains(u"TRUE"_s, Qt::CaseInsensitive);
        if (on != m_drawk->isChecked())
            m_drawk->setChecked(on);
    }
    if (FE::HeaderValue(lines, TechName, value) &&
        FE::FieldOf(value).compare(m_name->text(), Qt::CaseInsensitive) != 0)
        m_name->setText(FE::FieldOf(value));
    if (FE::HeaderValue(lines, TechTitle, value) &&
        FE::FieldOf(value).compare(m_title->text(), Qt::CaseInsensitive) != 0)
        m_title->setText(FE::FieldOf(value));
}

void TEditFunc1::setValue(const QString &key, const QString &value)
{
    QStringList lines = m_memo->toPlainText().split(u'\n');
    QString current;
    if (FE::HeaderValue(lines, key, current) && current.compare(value, Qt::CaseSensitive) == 0)
        return;
    FE::SetHeaderValue(lines, key, value);
    m_syncing = true;
    m_memo->setPlainText(lines.join(u'\n'));
    m_syncing = false;
}

QString TEditFunc1::TestCompile()
{
    TGS engine;
    FormulaSamples::Feed(engine, true);
    QStringList program;
    const QString result = engine.Translate(Program(), program)
                               ? u"测试通过"_s
                               : u"代码错误"_s + u'\n' + engine.ErrorText();
    m_messages->setPlainText(result);
    return result;
}

void TEditFunc1::showHelp()
{
    m_messages->clear();
    const QListWidgetItem *item = m_funcList->currentItem();
    if (item)
        m_messages->setPlainText(FE::HelpEntry(FE::FunctionHelp(), item->text()).join(u'\n'));
}

void TEditFunc1::showCaret()
{
    const QTextCursor c = m_memo->textCursor();
    m_status[0]->setText(QString::number(c.blockNumber() + 1));
    m_status[1]->setText(QString::number(c.positionInBlock() + 1));
}

void TEditFunc1::upperCase()
{
    m_memo->setPlainText(m_memo->toPlainText().toUpper());
}

void TEditFunc1::accepted()
{
    m_memo->setPlainText(FE::WithoutEmptyLines(m_memo->toPlainText().split(u'\n')).join(u'\n'));
    accept();
}
