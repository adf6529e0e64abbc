#include "charts/UAddStr.h"

#include "charts/PaintRoutines.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::StringLiterals;

TAddStr::TAddStr(quint32 colour, const QString &text, int size, QWidget *parent)
    : QDialog(parent), m_colour(colour), m_memo(new QPlainTextEdit(text, this)),
      m_swatch(new QPushButton(this)), m_size(new QSpinBox(this))
{
    setObjectName(u"TAddStr"_s);
    setWindowTitle(u"添加文字"_s);
    resize(376, 90);
    m_memo->setObjectName(u"Memo1"_s);
    m_memo->setAccessibleName(u"text"_s);
    m_swatch->setObjectName(u"btnColor"_s);
    m_swatch->setAccessibleName(u"colour"_s);
    m_swatch->setFixedSize(40, 20);
    m_size->setObjectName(u"edSize"_s);
    m_size->setAccessibleName(u"size"_s);
    m_size->setRange(4, 72);
    m_size->setValue(size > 0 ? size : 8);
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"btnOK"_s);
    ok->setDefault(true);
    auto *colourLabel = new QLabel(u"颜色"_s, this);
    colourLabel->setObjectName(u"lblColor"_s);
    auto *sizeLabel = new QLabel(u"大小"_s, this);
    sizeLabel->setObjectName(u"lblSize"_s);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_memo, 0, 0, 2, 1);
    grid->addWidget(colourLabel, 0, 1);
    grid->addWidget(m_swatch, 0, 2);
    grid->addWidget(sizeLabel, 1, 1);
    grid->addWidget(m_size, 1, 2);
    grid->addWidget(ok, 0, 3, 2, 1);
    showColour();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_swatch, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(PaintRoutines::FromBgr(m_colour), this);
        if (!chosen.isValid())
            return;
        m_colour = PaintRoutines::ToBgr(chosen);
        showColour();
    });
}

QString TAddStr::Text() const
{
    return m_memo->toPlainText();
}

int TAddStr::FontSize() const
{
    return m_size->value();
}

void TAddStr::showColour()
{
    m_swatch->setStyleSheet(u"background-color: %1; border: 1px solid gray;"_s.arg(
        PaintRoutines::FromBgr(m_colour).name()));
}
