#include "formula/UIndicatorsCfg.h"

#include "formula/UIndContent.h"
#include "model/USYSResources.h"
#include "widgets/UiTools.h"
#include "widgets/WidgetTranslation.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

QTableWidget *makeGrid(QWidget *parent, const QString &name, const QStringList &headers,
                       std::initializer_list<int> widths)
{
    auto *grid = new QTableWidget(0, int(headers.size()), parent);
    grid->setObjectName(name);
    grid->setAccessibleName(name);
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    int column = 0;
    for (int w : widths)
        grid->setColumnWidth(column++, w);
    return grid;
}

QTableWidgetItem *cell(const QString &text, bool editable)
{
    auto *item = new QTableWidgetItem(text);
    if (!editable)
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

} // namespace

TfrmIndicatorsCfg::TfrmIndicatorsCfg(QWidget *parent, TSYSResources *resources)
    : QDialog(parent),
      m_inds(makeGrid(this, u"grdInds"_s, {u"名称"_s, u"标题"_s, u"分类"_s}, {61, 91, 81})),
      m_parms(makeGrid(this, u"grdParms"_s, {u"参数"_s, u"值"_s}, {120, 130})),
      m_remark(new QPlainTextEdit(this)), m_add(new QPushButton(u"增加"_s, this)),
      m_delete(new QPushButton(u"删除"_s, this))
{
    setObjectName(u"TfrmIndicatorsCfg"_s);
    resize(563, 392);
    m_remark->setObjectName(u"mmRemark"_s);
    m_remark->setReadOnly(true);
    m_add->setObjectName(u"Button3"_s);
    m_delete->setObjectName(u"Button1"_s);
    m_add->hide();
    m_delete->hide();
    auto *ok = new QPushButton(u"确定"_s, this);
    ok->setObjectName(u"Button5"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"取消"_s, this);
    cancel->setObjectName(u"Button6"_s);
    const auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *grid = new QGridLayout(this);
    grid->addWidget(label(u"Label1"_s, u"技术指标"_s), 0, 0);
    grid->addWidget(m_inds, 1, 0, 3, 1);
    grid->addWidget(label(u"Label2"_s, u"参数"_s), 0, 1);
    grid->addWidget(m_parms, 1, 1);
    grid->addWidget(label(u"Label3"_s, u"说明"_s), 2, 1);
    grid->addWidget(m_remark, 3, 1);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_inds, &QTableWidget::cellClicked, this, [this](int row) {
        showDetails(QString());
        if (const QTableWidgetItem *item = m_inds->item(row, 0))
            showDetails(item->text());
    });
    connect(m_inds, &QTableWidget::cellDoubleClicked, this, &TfrmIndicatorsCfg::editDefinition);
    connect(m_inds, &QTableWidget::cellChanged, this, &TfrmIndicatorsCfg::indicatorEdited);
    connect(m_parms, &QTableWidget::cellChanged, this, &TfrmIndicatorsCfg::parameterEdited);
    connect(m_add, &QPushButton::clicked, this, [this] {
        bool ok = false;
        const QString name = QInputDialog::getText(this, u"指标"_s, u"请输入名称:"_s,
                                                   QLineEdit::Normal, QString(), &ok);
        if (ok)
            AddIndicator(name);
    });
    connect(m_delete, &QPushButton::clicked, this, [this] {
        const int row = m_inds->currentRow();
        if (row >= 0 && AskYesNo(this, u"是否确定要删除该指标？"_s))
            DeleteRow(row);
        fillGrid();
    });
    m_resources = resources;
    if (resources)
        TranslateWidgets(*resources, this);
}

bool TfrmIndicatorsCfg::EditIndicators(TIndicators &library, bool allowEdit, QWidget *parent,
                                       TSYSResources *resources)
{
    TfrmIndicatorsCfg dialog(parent, resources);
    dialog.Fill(library, allowEdit);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    library.Assign(dialog.m_working);
    return true;
}

void TfrmIndicatorsCfg::Fill(const TIndicators &library, bool allowEdit)
{
    m_working.Assign(library);
    m_allowEdit = allowEdit;
    m_add->setVisible(allowEdit);
    m_delete->setVisible(allowEdit);
    fillGrid();
}

void TfrmIndicatorsCfg::fillGrid()
{
    m_filling = true;
    m_inds->setRowCount(qMax<int>(1, int(m_working.Count())));
    m_inds->clearContents();
    for (int i = 0; i < m_working.Count(); ++i) {
        const TIndicator *ind = m_working.at(i);
        m_inds->setItem(i, 0, cell(ind->SName, false));
        m_inds->setItem(i, 1, cell(ind->STitle, m_allowEdit));
        m_inds->setItem(i, 2, cell(ind->GroupName, m_allowEdit));
    }
    m_filling = false;
    showDetails(m_working.Count() > 0 ? m_working.at(0)->SName : QString());
}

void TfrmIndicatorsCfg::showDetails(const QString &name)
{
    m_filling = true;
    setWindowTitle(QString());
    m_remark->clear();
    m_parms->clearContents();
    m_parms->setRowCount(1);
    m_current.clear();
    const TIndicator *ind = name.isEmpty() ? nullptr : m_working.FindIndicator(name);
    if (ind) {
        m_remark->setPlainText(ind->Remark);
        m_parms->setRowCount(qMax<int>(1, int(ind->Parameters.Count())));
        for (int i = 0; i < ind->Parameters.Count(); ++i) {
            const TIndPara *p = ind->Parameters.at(i);
            QTableWidgetItem *title = cell(p->STitle, false);
            // The edit finds its parameter by name, whatever the title shows.
            title->setData(Qt::UserRole, p->SName);
            m_parms->setItem(i, 0, title);
            m_parms->setItem(i, 1, cell(p->Value, true));
        }
        m_current = ind->SName;
        setWindowTitle(captionOf(*ind));
    }
    m_filling = false;
}

// The library name as written, the caption as the chart's menus show it.
QString TfrmIndicatorsCfg::captionOf(const TIndicator &ind) const
{
    auto text = [this](const QString &classId, const QString &id, const QString &fallback) {
        return m_resources ? m_resources->GetText(classId, id, fallback) : fallback;
    };
    return text(u"TfrmIndicatorsCfg"_s, u"Title"_s, u"%1 - %2"_s)
        .arg(ind.SName, text(u"TGP"_s, u"Indicator(%1)"_s.arg(ind.STitle), ind.STitle));
}

void TfrmIndicatorsCfg::editDefinition(int row)
{
    if (!m_allowEdit || row < 0 || row >= m_working.Count())
        return;
    TIndicator *ind = m_working.at(row);
    QString text;
    ind->GetEditText(text);
    if (!TfrmIndContent::EditContent(ind->SName, text, this, m_resources))
        return;
    ind->ParseText(text);
    m_filling = true;
    m_inds->item(row, 1)->setText(ind->STitle);
    m_inds->item(row, 2)->setText(ind->GroupName);
    m_filling = false;
    showDetails(ind->SName);
}

void TfrmIndicatorsCfg::indicatorEdited(int row, int column)
{
    if (m_filling || column == 0 || !m_inds->item(row, 0) || !m_inds->item(row, column))
        return;
    TIndicator *ind = m_working.FindIndicator(m_inds->item(row, 0)->text());
    if (!ind)
        return;
    (column == 1 ? ind->STitle : ind->GroupName) = m_inds->item(row, column)->text();
}

void TfrmIndicatorsCfg::parameterEdited(int row, int column)
{
    if (m_filling || column != 1 || m_current.isEmpty() || !m_parms->item(row, 0))
        return;
    TIndicator *ind = m_working.FindIndicator(m_current);
    const QString name = m_parms->item(row, 0)->data(Qt::UserRole).toString();
    if (TIndPara *p = ind ? TIndParas::FindParameter(ind->Parameters, name) : nullptr)
        p->Value = m_parms->item(row, 1)->text().trimmed();
}

void TfrmIndicatorsCfg::AddIndicator(const QString &name)
{
    m_working.AddIndicator(name, QString());
    const int row = int(m_working.Count()) - 1;
    m_filling = true;
    m_inds->setRowCount(row + 1);
    m_inds->setItem(row, 0, cell(name, false));
    m_inds->setItem(row, 1, cell(QString(), m_allowEdit));
    m_inds->setItem(row, 2, cell(QString(), m_allowEdit));
    m_filling = false;
}

void TfrmIndicatorsCfg::DeleteRow(int row)
{
    if (row >= 0 && row < m_working.Count())
        m_working.Delete(row);
    fillGrid();
}
