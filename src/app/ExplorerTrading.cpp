#include "app/ExplorerTrading.h"

#include "app/TrailingMenu.h"
#include "model/TCustHistorys.h"
#include "model/UCustBillItem.h"
#include "model/UCustomers.h"
#include "model/UProducts.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "screens/RateGridView.h"
#include "screens/UKWAccountInfoGrid.h"
#include "screens/UKWHistOrderGrid.h"
#include "screens/UKWOrderGridS.h"
#include "screens/UKWPendOrderGridS.h"
#include "screens/UKWRateGrid.h"
#include "screens/UOrderNewDlg.h"
#include "screens/UOrderReceipt.h"
#include "screens/UOrderSellDlg.h"
#include "screens/UTradePendDlg.h"
#include "session/ConnectionState.h"
#include "session/DisplayTexts.h"
#include "session/UAppDM.h"
#include "widgets/UiTools.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMutexLocker>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The grid's view filling page with the default column widths, all widened in
// proportion when the font needs more room for the time stamp of timeColumn.
TKWGridView *placeGrid(QWidget *page, TKWColGrid *grid, const QList<int> &widths,
                       int timeColumn = -1, const QString &timeSample = QString())
{
    auto *view = new TKWGridView;
    view->setObjectName(grid->className());
    if (auto *tabs = qobject_cast<QTabWidget *>(page->parentWidget()->parentWidget()))
        view->setAccessibleName(tabs->tabText(tabs->indexOf(page)));
    view->SetGrid(grid);
    const double scale = timeColumn < 0
                             ? 1.0
                             : qMax(1.0, (view->fontMetrics().horizontalAdvance(timeSample) + 12) /
                                             double(widths[timeColumn]));
    // A title the language makes longer than its column widens the column.
    const QFontMetrics titles = view->horizontalHeader()->fontMetrics();
    for (int column = 0; column < widths.size(); ++column) {
        const QString title = grid->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        view->setColumnWidth(
            column, qMax(qRound(widths[column] * scale), titles.horizontalAdvance(title) + 12));
    }
    view->FitColumns();
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

} // namespace

TExplorerTrading::TExplorerTrading(TAppDM &dm, QWidget &window, const TKWRateGrid &rateGrid)
    : QObject(&window), m_dm(dm), m_window(window), m_rateGrid(rateGrid),
      m_orders(new TKWOrderGridS(this)), m_pending(new TKWPendOrderGridS(this)),
      m_history(new TKWHistOrderGrid(this)), m_account(new TKWAccountInfoGrid(this))
{
    createActions();
    createGrids();
    attachNotifications();
}

void TExplorerTrading::createGrids()
{
    for (TKWBillGrid *grid : std::initializer_list<TKWBillGrid *>{m_orders, m_pending, m_history}) {
        grid->Resources = m_dm.Resources.get();
        grid->Products = m_dm.Products.get();
        grid->SetupTitles();
    }
    m_orders->SelectionColour = 14932925;
    m_account->Resources = m_dm.Resources.get();
    m_account->SetupTitles();
    const auto page = [this](const char16_t *name) {
        return m_window.findChild<QWidget *>(QString::fromUtf16(name));
    };
    const QString seconds = u"2026.12.15 09:08:29"_s;
    TKWGridView *orders =
        placeGrid(page(u"tbsTrade"), m_orders,
                  {80, 60, 40, 50, 55, 55, 55, 55, 50, 50, 55, 55, 130}, 12, seconds);
    placeGrid(page(u"tbsPendTrade"), m_pending,
              {80, 60, 50, 50, 55, 55, 55, 55, 50, 50, 55, 55, 120}, 12, seconds);
    // The order column is wider than the others' 80: it holds the arrow too.
    placeGrid(page(u"tbsHist"), m_history,
              {100, 60, 40, 50, 100, 55, 55, 55, 100, 50, 83, 50, 50, 50}, 4,
              u"2026.12.15 09:08"_s);
    TKWGridView *account = placeGrid(page(u"tblAccount"), m_account, {105, 110});
    account->horizontalHeader()->hide();
    account->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    account->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    account->setSelectionMode(QAbstractItemView::NoSelection);

    m_orders->SetBills(m_dm.Positions.get());
    m_orders->SetCustomer(m_dm.Customer.get());
    m_pending->SetBills(m_dm.PendingOrders.get());
    m_history->SetHistories(m_dm.Histories.get());
    m_account->SetCustomer(m_dm.Customer.get());

    auto *menu = new QMenu(orders);
    menu->setObjectName(u"pmOrderGrid"_s);
    menu->addActions({m_newOrder, m_close, m_stopLimit});
    new TTrailingMenu(m_dm, m_window, *m_orders, *menu);
    orders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(orders, &QWidget::customContextMenuRequested, menu,
            [menu, orders](const QPoint &at) { menu->popup(orders->viewport()->mapToGlobal(at)); });
}

void TExplorerTrading::createActions()
{
    const auto action = [this](const char16_t *name, const char16_t *caption, auto slot) {
        auto *a = new QAction(QString::fromUtf16(caption), this);
        a->setObjectName(QString::fromUtf16(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    m_newOrder = action(u"actTrade_New", u"市价订单",
                        [this] { OrderDialog(m_rateGrid.SelectedSymbol(), ttAll); });
    m_newOrder->setShortcut(Qt::Key_F9);
    m_newOrder->setShortcutContext(Qt::ApplicationShortcut);
    m_pendingOrder =
        action(u"actTradePend_New", u"委托订单", [this] { PendingOrderDialog(m_selectedSymbol); });
    m_close = action(u"actTrade_Close", u"平仓", [this] { actTrade_CloseExecute(); });
    m_stopLimit = action(u"actTrade_StopLimitDel", u"修改或删除订单",
                         [this] { actTrade_StopLimitDelExecute(); });
}

void TExplorerTrading::attachNotifications()
{
    // The grids follow their lists, which announce every change the service wrote.
    connect(m_dm.Positions.get(), &TListNotifier::listChanged, m_orders,
            &TKWOrderGridS::ApplyChange);
    connect(m_dm.PendingOrders.get(), &TListNotifier::listChanged, m_pending,
            &TKWPendOrderGridS::ApplyChange);
    connect(m_dm.Histories.get(), &TListNotifier::listChanged, m_history,
            &TKWHistOrderGrid::Refresh);
    connect(m_dm.Customer->Notifier(), &TListNotifier::listChanged, m_account,
            &TKWAccountInfoGrid::RefreshAll);
    // The bill last chosen in either list is the one the actions work on.
    const auto remember = [this](const QString &billId, const QString &stype) {
        m_selectedBill = billId;
        m_selectedStype = stype;
    };
    connect(m_orders, &TKWOrderGridS::OnBillSelected, this, remember);
    connect(m_pending, &TKWPendOrderGridS::OnBillSelected, this, remember);
    connect(m_orders, &TKWOrderGridS::OnBillCloseTradeEvent, this, &TExplorerTrading::CloseDialog);
    connect(m_orders, &TKWOrderGridS::OnBillStopLimit, this,
            [this](const QString &billId) { StopLimitDialog(billId); });
    connect(m_pending, &TKWPendOrderGridS::OnBillPendViewEvent, this,
            &TExplorerTrading::PendDialog);
    // The account's figures change with the quotes once the data module recomputed them.
    connect(&m_dm, &TAppDM::accountChanged, m_account, &TKWAccountInfoGrid::RefreshValues);
}

void TExplorerTrading::ObserveQuotes()
{
    m_orders->ObserveQuotes(m_dm.Ticks.get());
}

void TExplorerTrading::SetTradingEnabled(bool enabled, const QString &reason)
{
    for (QAction *a : {m_newOrder, m_pendingOrder, m_close, m_stopLimit}) {
        a->setEnabled(enabled);
        a->setToolTip(enabled ? a->text() : reason);
    }
}

bool TExplorerTrading::lineUp()
{
    const QString reason = TradingOffReason(*m_dm.Connection, m_dm.Resources.get());
    if (reason.isEmpty())
        return true;
    ShowInfo(&m_window, reason);
    return false;
}

bool TExplorerTrading::tradable(const QString &symbol)
{
    QString name;
    {
        QMutexLocker locker(&m_dm.Products->mutex());
        const TProductItem *p = m_dm.Products->FindProduct(symbol);
        if (!p)
            return false;
        if (p->State == 1)
            return true;
        name = p->sName;
    }
    ShowInfo(&m_window, FillPlaceholders(m_dm.Resources->GetText(u"TKWRateGrid"_s, u"TradingOff"_s,
                                                                 u"%s 暂停交易"_s),
                                         {name}));
    return false;
}

bool TExplorerTrading::OrderDialog(const QString &symbol, TTradeType side)
{
    if (!tradable(symbol))
        return false;
    if (!lineUp())
        return false;
    TfrmOrderNewDlg dialog(m_dm, &m_window);
    if (!dialog.OpenMarket(symbol, side) || dialog.exec() != QDialog::Accepted)
        return false;
    ShowReceipt(dialog.Receipt());
    return true;
}

bool TExplorerTrading::PendingOrderDialog(const QString &symbol, double entry)
{
    if (!tradable(symbol))
        return false;
    if (!lineUp())
        return false;
    TfrmOrderNewDlg dialog(m_dm, &m_window);
    const bool opened =
        entry > 0 ? dialog.OpenPendingAt(symbol, entry) : dialog.OpenPending(symbol, 1);
    if (!opened || dialog.exec() != QDialog::Accepted)
        return false;
    ShowReceipt(dialog.Receipt());
    return true;
}

bool TExplorerTrading::CloseDialog(const QString &billId)
{
    if (!lineUp())
        return false;
    TfrmOrderSellDlg dialog(m_dm, &m_window);
    if (!dialog.OpenClose(billId) || dialog.exec() != QDialog::Accepted)
        return false;
    ShowReceipt(dialog.Receipt());
    return true;
}

bool TExplorerTrading::StopLimitDialog(const QString &billId)
{
    if (!lineUp())
        return false;
    TfrmOrderSellDlg dialog(m_dm, &m_window);
    return dialog.OpenStopLimit(billId) && dialog.exec() == QDialog::Accepted;
}

bool TExplorerTrading::PendDialog(const QString &billId)
{
    if (!lineUp())
        return false;
    TfrmTradePendDlg dialog(m_dm, &m_window);
    if (!dialog.Open(billId) || dialog.exec() != QDialog::Accepted)
        return false;
    ShowReceipt(dialog.Receipt());
    return true;
}

bool TExplorerTrading::ChangeFromChart(const QString &billId, int kind, double price)
{
    if (kind < 1 || kind > 3 || !lineUp())
        return false;
    const bool stop = kind == 1;
    if (kind != 3 && m_dm.Positions->IndexOfBill(billId) >= 0) {
        TfrmOrderSellDlg dialog(m_dm, &m_window);
        if (!dialog.OpenStopLimit(billId))
            return false;
        dialog.ProposeLevel(stop, price);
        return dialog.exec() == QDialog::Accepted;
    }
    TfrmTradePendDlg dialog(m_dm, &m_window);
    if (!dialog.Open(billId))
        return false;
    if (kind == 3)
        dialog.ProposeEntry(price);
    else
        dialog.ProposeLevel(stop, price);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    ShowReceipt(dialog.Receipt());
    return true;
}

void TExplorerTrading::ShowReceipt(const TTradeReceipt &receipt)
{
    TfrmOrderReceipt dialog(m_dm, receipt, &m_window);
    dialog.exec();
}

QString TExplorerTrading::firstPosition() const
{
    QMutexLocker locker(&m_dm.Positions->mutex());
    return m_dm.Positions->Count() > 0 ? m_dm.Positions->at(0)->BillId : QString();
}

void TExplorerTrading::actTrade_CloseExecute()
{
    if (!m_selectedBill.isEmpty()) {
        if (m_dm.Positions->IndexOfBill(m_selectedBill) >= 0)
            CloseDialog(m_selectedBill);
        return;
    }
    if (const QString first = firstPosition(); !first.isEmpty())
        CloseDialog(first);
}

void TExplorerTrading::actTrade_StopLimitDelExecute()
{
    if (!m_selectedBill.isEmpty()) {
        if (m_dm.Positions->IndexOfBill(m_selectedBill) >= 0)
            StopLimitDialog(m_selectedBill);
        else if (m_dm.PendingOrders->IndexOfBill(m_selectedBill) >= 0)
            PendDialog(m_selectedBill);
        return;
    }
    if (const QString first = firstPosition(); !first.isEmpty())
        StopLimitDialog(first);
}
