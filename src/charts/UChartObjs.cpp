#include "charts/UChartObjs.h"

#include "charts/PaintRoutines.h"
#include "formula/TIndicators.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QIcon swatch(quint32 bgr)
{
    QPixmap p(12, 12);
    p.fill(PaintRoutines::FromBgr(bgr));
    return QIcon(p);
}

} // namespace

TfrmChartObjs::TfrmChartObjs(const QStringList &names, const TIndicators *library,
                             const std::vector<XXLine> &drawings, const QStringList &drawingNames,
                             const QString &drawingKind, QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget(this)), m_style(new QComboBox(this)),
      m_drawings(drawings), m_indicators(int(names.size()))
{
    setObjectName(u"TfrmChartObjs"_s);
    setWindowTitle(u"对象列表"_s);
    resize(429, 307);
    m_list->setObjectName(u"lvObjs"_s);
    m_list->setAccessibleName(u"objects"_s);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({u"名称"_s, u"标题"_s, u"类别"_s});
    m_list->setColumnWidth(0, 80);
    m_list->setColumnWidth(1, 160);
    m_list->setColumnWidth(2, 80);
    for (const QString &name : names) {
        const TIndicator *ind = library ? library->FindIndicator(name) : nullptr;
        auto *item = new QTreeWidgetItem(m_list, {name, ind ? ind->STitle : QString(), u"指标"_s});
        item->setCheckState(0, Qt::Checked);
    }
    for (size_t i = 0; i < m_drawings.size(); ++i) {
        const XXLine &d = m_drawings[i];
        auto *item =
            new QTreeWidgetItem(m_list, {drawingNames.value(qsizetype(i)),
                                         d.text.isEmpty() ? QString() : d.text, drawingKind});
        item->setCheckState(0, Qt::Checked);
        item->setIcon(0, swatch(d.colour));
    }
    auto *hint = new QLabel(u"勾选表示保留指标, 非勾选表示删除图表指标."_s, this);
    hint->setObjectName(u"lblHint"_s);
    auto *colour = new QPushButton(u"颜色"_s, this);
    colour->setObjectName(u"btnColour"_s);
    m_style->setObjectName(u"cbStyle"_s);
    m_style->addItems({u"实线"_s, u"虚线"_s, u"点线"_s});
    colour->setEnabled(false);
    m_style->setEnabled(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"btnOK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"btnCancel"_s);
    auto *edit = new QHBoxLayout;
    edit->addWidget(colour);
    edit->addWidget(m_style);
    edit->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(edit);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this, colour](QTreeWidgetItem *item) {
        const int d = drawingOf(item);
        colour->setEnabled(d >= 0);
        m_style->setEnabled(d >= 0);
        showDrawing(d);
    });
    connect(colour, &QPushButton::clicked, this, &TfrmChartObjs::chooseColour);
    connect(m_style, &QComboBox::activated, this, [this](int style) {
        if (const int d = drawingOf(m_list->currentItem()); d >= 0)
            m_drawings[size_t(d)].penStyle = quint8(style);
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int TfrmChartObjs::drawingOf(const QTreeWidgetItem *item) const
{
    const int row = item ? m_list->indexOfTopLevelItem(const_cast<QTreeWidgetItem *>(item)) : -1;
    return row >= m_indicators ? row - m_indicators : -1;
}

void TfrmChartObjs::showDrawing(int index)
{
    if (index >= 0)
        m_style->setCurrentIndex(qBound(0, int(m_drawings[size_t(index)].penStyle), 2));
}

void TfrmChartObjs::chooseColour()
{
    QTreeWidgetItem *item = m_list->currentItem();
    const int d = drawingOf(item);
    if (d < 0)
        return;
    XXLine &line = m_drawings[size_t(d)];
    const QColor chosen = QColorDialog::getColor(PaintRoutines::FromBgr(line.colour), this);
    if (!chosen.isValid())
        return;
    line.colour = PaintRoutines::ToBgr(chosen);
    item->setIcon(0, swatch(line.colour));
}

void TfrmChartObjs::SetStyleNames(const QStringList &names)
{
    for (int i = 0; i < m_style->count() && i < names.size(); ++i)
        m_style->setItemText(i, names.at(i));
}

QStringList TfrmChartObjs::Kept() const
{
    QStringList kept;
    for (int i = 0; i < m_indicators; ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            kept.append(item->text(0));
    }
    return kept;
}

std::vector<XXLine> TfrmChartObjs::Drawings() const
{
    std::vector<XXLine> kept;
    for (size_t i = 0; i < m_drawings.size(); ++i) {
        if (m_list->topLevelItem(m_indicators + int(i))->checkState(0) == Qt::Checked)
            kept.push_back(m_drawings[i]);
    }
    return kept;
}
