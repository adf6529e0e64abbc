#include "charts/UChartObjs.h"

#include "formula/TIndicators.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmChartObjs::TfrmChartObjs(const QStringList &names, const TIndicators *library, QWidget *parent)
    : QDialog(parent), m_list(new QTreeWidget(this))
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
    auto *hint = new QLabel(u"勾选表示保留指标, 非勾选表示删除图表指标."_s, this);
    hint->setObjectName(u"lblHint"_s);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"确定"_s);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(u"btnOK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"取消"_s);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(u"btnCancel"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addWidget(hint);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QStringList TfrmChartObjs::Kept() const
{
    QStringList kept;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            kept.append(item->text(0));
    }
    return kept;
}
