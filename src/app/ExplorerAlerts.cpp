// The main window's alerts tab: the price alerts the server keeps for the
// account, read at start and after each change; an alert event updates its row.
#include "app/UExplorer.h"
#include "foundation/USysDebugLog.h"
#include "model/TAlerts.h"
#include "model/USYSResources.h"
#include "net/ErrorIds.h"
#include "net/UClientTrading.h"
#include "screens/AlertGrid.h"
#include "screens/RateGridView.h"
#include "screens/UAlertDlg.h"
#include "screens/UKWRateGrid.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

void TfrmExplorer::createAlerts()
{
    auto *page = new QWidget;
    page->setObjectName(u"tbsAlerts"_s);
    const QString caption = m_dm.Resources->GetText(objectName(), u"tbsAlerts"_s, u"价格提醒"_s);
    m_tabs->addTab(page, caption);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_dm.Trading->ServerOffers(QString::fromUtf16(ServerFeatures::Alerts))) {
        // Plainly, instead of buttons that could only be refused.
        auto *none = new QLabel(
            m_dm.Resources->GetText(objectName(), u"AlertsNone"_s, u"此服务器不提供价格提醒。"_s));
        none->setObjectName(u"lblAlertsNone"_s);
        none->setTextFormat(Qt::PlainText);
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none);
        return;
    }
    m_alertGrid = new TAlertGrid(m_dm.Resources.get(), this);
    m_alertView = new QTableView;
    m_alertView->setObjectName(u"AlertGrid"_s);
    m_alertView->setAccessibleName(caption);
    m_alertView->setModel(m_alertGrid);
    m_alertView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_alertView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_alertView->verticalHeader()->hide();
    m_alertView->horizontalHeader()->setStretchLastSection(true);
    m_alertView->setWordWrap(false);
    const int timeWidth = m_alertView->fontMetrics().horizontalAdvance(u"2027.01.02 09:08"_s) + 16;
    for (int column :
         {TAlertGrid::CreatedColumn, TAlertGrid::ExpiresColumn, TAlertGrid::FiredColumn})
        m_alertView->setColumnWidth(column, timeWidth);
    auto *add = new QPushButton(m_dm.Resources->GetText(objectName(), u"AlertAdd"_s, u"新建"_s));
    add->setObjectName(u"btnAlertAdd"_s);
    m_alertDelete =
        new QPushButton(m_dm.Resources->GetText(objectName(), u"AlertDelete"_s, u"删除"_s));
    m_alertDelete->setObjectName(u"btnAlertDelete"_s);
    auto *change =
        new QPushButton(m_dm.Resources->GetText(objectName(), u"AlertChange"_s, u"修改"_s));
    change->setObjectName(u"btnAlertChange"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(change);
    buttons->addWidget(m_alertDelete);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(m_alertView);
    connect(add, &QPushButton::clicked, this,
            [this] { AlertDialog(m_rateGrid->SelectedSymbol(), 0); });
    connect(m_alertDelete, &QPushButton::clicked, this, &TfrmExplorer::DeleteAlert);
    connect(change, &QPushButton::clicked, this, &TfrmExplorer::ChangeAlert);
    connect(m_alertView, &QAbstractItemView::doubleClicked, this, &TfrmExplorer::ChangeAlert);
    connect(m_dm.Trading.get(), &TClientTrading::OnAlertEvent, m_journal,
            &TTradeJournal::AlertEvent);
    // The push carries the alert as the server now has it: merged at once, since
    // a list request from a push would be a wait nested under whatever runs.
    connect(m_dm.Trading.get(), &TClientTrading::OnAlertEvent, m_alertGrid,
            [grid = m_alertGrid](const QByteArray &record) {
                TAlertItem alert;
                qsizetype used = 0;
                if (alert.ReadObjectFromBuf(record.constData(), record.size(), used))
                    grid->Merge(alert);
            });
    // Read while the window is made, before any dialog can sit on the wait.
    RefreshAlerts();
    createQuoteAlertMenu();
}

void TfrmExplorer::createQuoteAlertMenu()
{
    auto *menu = new QMenu(m_gridView);
    menu->setObjectName(u"pmQuoteGrid"_s);
    QAction *alert = menu->addAction(
        m_dm.Resources->GetText(objectName(), u"actAlertHere"_s, u"在此价格提醒"_s));
    alert->setObjectName(u"actAlertHere"_s);
    // The row's symbol, kept as text: the row may be gone by the time it is chosen.
    connect(alert, &QAction::triggered, this,
            [this, alert] { AlertDialog(alert->data().toString(), 0); });
    m_gridView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_gridView, &QWidget::customContextMenuRequested, menu,
            [this, menu, alert](const QPoint &at) {
                const QString symbol = m_rateGrid->SymbolAt(m_gridView->indexAt(at).row());
                if (symbol.isEmpty())
                    return;
                alert->setData(symbol);
                menu->popup(m_gridView->viewport()->mapToGlobal(at));
            });
}

void TfrmExplorer::RefreshAlerts()
{
    if (!m_alertGrid)
        return;
    TAlerts alerts;
    QString message;
    if (m_dm.Trading->GetAlerts(alerts, message))
        m_alertGrid->SetAlerts(alerts);
    else
        DebugLog(u"Alerts: "_s + message);
}

bool TfrmExplorer::AlertDialog(const QString &symbol, double price)
{
    if (!m_alertGrid) {
        ShowInfo(this, m_dm.Trading->ErrorText(ErrorIds::FeatureMissing));
        return false;
    }
    TfrmAlertDlg dialog(m_dm, this);
    dialog.Propose(symbol, price);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    RefreshAlerts();
    return true;
}

void TfrmExplorer::ChangeAlert()
{
    // A copy of the row's alert: pushes may replace the row while the dialog is open.
    TAlertItem alert;
    if (!m_alertGrid->AlertAt(m_alertView->currentIndex().row(), alert))
        return;
    TfrmAlertDlg dialog(m_dm, this);
    dialog.Edit(alert);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (!dialog.ReplaceError().isEmpty())
        ShowInfo(this, dialog.ReplaceError());
    RefreshAlerts();
}

void TfrmExplorer::DeleteAlert()
{
    const qint32 id = m_alertGrid->IdAt(m_alertView->currentIndex().row());
    if (id == 0)
        return;
    m_alertDelete->setEnabled(false);
    QString message;
    const bool deleted = m_dm.Trading->DeleteAlert(id, message);
    m_alertDelete->setEnabled(true);
    if (!deleted)
        ShowInfo(this, message);
    RefreshAlerts();
}
