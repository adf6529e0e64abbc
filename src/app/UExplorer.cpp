#include "app/UExplorer.h"

#include "app/ExplorerTrading.h"
#include "app/MailAlert.h"
#include "charts/ChartArea.h"
#include "charts/UKWChartXMng.h"
#include "foundation/UClientConfig.h"
#include "foundation/USysDebugLog.h"
#include "model/UCustomers.h"
#include "model/USYSParams.h"
#include "model/USYSResources.h"
#include "net/UClientTrading.h"
#include "quotes/UTickContainer.h"
#include "reports/ReportTemplate.h"
#include "screens/AccountLine.h"
#include "screens/BacktestWindow.h"
#include "screens/NewsPage.h"
#include "screens/RateGridView.h"
#include "screens/UBroadcastDlg.h"
#include "screens/UKWRateGrid.h"
#include "screens/UKWRatePanel.h"
#include "session/DisplayTexts.h"
#include "session/UAppDM.h"
#include "widgets/WidgetTranslation.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *header(const QString &name, QHBoxLayout *&row)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    row = new QHBoxLayout(w);
    row->setContentsMargins(4, 2, 4, 2);
    return w;
}

QWidget *panel(const QString &name, QWidget *head, QWidget *body)
{
    auto *w = new QWidget;
    w->setObjectName(name);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(head);
    layout->addWidget(body, 1);
    return w;
}

// Puts content into a bottom tab page, filling it.
void FillPage(QWidget *page, QWidget *content)
{
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

} // namespace

TfrmExplorer::TfrmExplorer(TAppDM &dm, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_reports(std::make_unique<TReportEngine>()),
      m_startTimer(new QTimer(this)), m_rateGrid(new TKWRateGrid(this))
{
    setObjectName(u"TfrmExplorer"_s);
    DebugLog(u"Window opens: TfrmExplorer"_s);
    FormCreate();
}

TfrmExplorer::~TfrmExplorer()
{
    DebugLog(u"Window closes: TfrmExplorer"_s);
}

void TfrmExplorer::FormCreate()
{
    createActions();
    auto *quoteAndChart = new QSplitter(Qt::Horizontal);
    quoteAndChart->setObjectName(u"Splitter1"_s);
    quoteAndChart->addWidget(createQuoteArea());
    quoteAndChart->addWidget(createChartArea());
    quoteAndChart->setStretchFactor(1, 1);
    quoteAndChart->setSizes({GridWidth, 1000});
    auto *upperAndLower = new QSplitter(Qt::Vertical);
    upperAndLower->setObjectName(u"Splitter2"_s);
    upperAndLower->addWidget(quoteAndChart);
    upperAndLower->addWidget(createBottomArea());
    upperAndLower->setStretchFactor(0, 1);
    upperAndLower->setSizes({600, 231});
    setCentralWidget(upperAndLower);
    m_trading = new TExplorerTrading(m_dm, *this, *m_rateGrid);
    connect(this, &TfrmExplorer::OrderRequested, m_trading, &TExplorerTrading::OrderDialog);
    connect(m_chart, &TChartArea::ChangeOrderRequested, m_trading,
            &TExplorerTrading::ChangeFromChart);
    connect(m_chart, &TChartArea::AlertRequested, this, &TfrmExplorer::AlertDialog);
    connect(m_chart, &TChartArea::PendingOrderRequested, m_trading,
            &TExplorerTrading::PendingOrderDialog);
    createMenus();
    createToolBars();
    statusBar()->setObjectName(u"StatusBar1"_s);
    statusBar()->setFixedHeight(22);
    createConnectionArea();
    TranslateWidgets(*m_dm.Resources, this);
    m_custInfo->SetFormat(AccountLineFormat(m_dm.Resources.get()));
    UpdateCaption();

    m_rateGrid->Resources = m_dm.Resources.get();
    m_rateGrid->SetProducts(m_dm.Products.get());
    m_rateGrid->SetupTitles();
    m_ratePanel->SYSResources = m_dm.Resources.get();
    m_ratePanel->SetProducts(m_dm.Products.get());
    m_ratePanel->SetGroup(false);
    connect(m_rateGrid, &TKWRateGrid::OnSymbolSelected, this, &TfrmExplorer::SymbolSelected);
    connect(m_rateGrid, &TKWRateGrid::OnSymbolTrade, this, &TfrmExplorer::SymbolTrade);
    connect(m_rateGrid, &TKWRateGrid::OnSymbolNewChart, this, &TfrmExplorer::OpenChart);
    connect(m_ratePanel, &TKWRatePanel::OnSymbolSelected, this, &TfrmExplorer::SymbolSelected);
    connect(m_ratePanel, &TKWRatePanel::OnSymbolTrade, this, &TfrmExplorer::SymbolTrade);
    connect(m_ratePanel, &TKWRatePanel::OnSymbolNewChart, this, &TfrmExplorer::OpenChart);
    if (!m_rateGrid->SelectedSymbol().isEmpty())
        SymbolSelected(m_rateGrid->SelectedSymbol());
    attachNotifications();

    createJournal();
    createAlerts();
    m_alert = new TMailAlert(this);
    m_alert->SetTexts(m_dm.Resources->GetText(u"TMailAlert"_s, u"Caption"_s, u"系统消息"_s),
                      m_dm.Resources->GetText(u"TMailAlert"_s, u"Position"_s, u"消息 %s / %s"_s));
    connect(m_alert, &TMailAlert::clicked, this, [this] { m_broadcast->ShowNewest(); });
    m_broadcast = new TfrmBroadcastDlg(m_dm, this);
    m_broadcast->Mails = m_dm.Mails.get();
    RestoreLayout();
    m_startTimer->setSingleShot(true);
    m_startTimer->setInterval(StartDelayMs);
    connect(m_startTimer, &QTimer::timeout, this, &TfrmExplorer::Timer_StartTimer);
    m_startTimer->start();
}

QWidget *TfrmExplorer::createQuoteArea()
{
    QHBoxLayout *row = nullptr;
    QWidget *head = header(u"pnQuoteHeader"_s, row);
    m_listType = new QComboBox;
    m_listType->setObjectName(u"cmbProListType"_s);
    for (const auto &[id, text] : {std::pair{u"cmbProListType_Item(0)"_s, u"产品列表"_s},
                                   std::pair{u"cmbProListType_Item(1)"_s, u"产品格子"_s}})
        m_listType->addItem(m_dm.Resources->GetText(objectName(), id, text));
    m_listType->setAccessibleName(u"产品列表"_s);
    auto *hint = new QLabel;
    hint->setObjectName(u"lblTickHint"_s);
    hint->setTextFormat(Qt::PlainText);
    row->addWidget(m_listType);
    row->addWidget(hint, 1);
    m_quoteStack = new QStackedWidget;
    m_gridView = new TKWGridView;
    m_gridView->setObjectName(u"pnTickGrid"_s);
    m_gridView->setAccessibleName(u"产品列表"_s);
    m_gridView->SetGrid(m_rateGrid);
    // The code column starts on in English and off in Chinese; the saved header wins.
    m_gridView->ApplyRateGridLook(m_dm.Resources->LanguageCode() == TSYSResources::English);
    m_ratePanel = new TKWRatePanel;
    m_ratePanel->setObjectName(u"pnRatePanel"_s);
    m_ratePanel->setAccessibleName(u"产品格子"_s);
    m_quoteStack->addWidget(m_gridView);
    m_quoteStack->addWidget(m_ratePanel);
    m_quotePanel = panel(u"pnQuote"_s, head, m_quoteStack);
    m_quotePanel->setMinimumWidth(TilesWidth);
    m_quotePanel->resize(GridWidth, m_quotePanel->height());
    connect(m_listType, &QComboBox::currentIndexChanged, this, &TfrmExplorer::cmbProListTypeChange);
    return m_quotePanel;
}

QWidget *TfrmExplorer::createChartArea()
{
    m_chart = new TChartArea(m_dm.AppDir);
    TKWChartXMng *pages = m_chart->Pages();
    pages->Connection = m_dm.ClientConfig->ChartConnection();
    pages->ServerTimeZone = m_dm.SysParams->ServerTimeZone();
    pages->Ticks = m_dm.Ticks.get();
    pages->Resources = m_dm.Resources.get();
    pages->Positions = m_dm.Positions.get();
    pages->PendingOrders = m_dm.PendingOrders.get();
    m_chart->SetDesignMode(m_dm.Mode.DesignMode);
    connect(m_chart, &TChartArea::BacktestRequested, this,
            [this](TfrmStockChart *page) { OpenBacktestWindow(m_dm, this, page); });
    connect(m_chart, &TChartArea::TradeRequested, this, [this](const QString &symbol, int side) {
        SymbolTrade(symbol, side == 0 ? ttSell : ttBuy);
    });
    return m_chart;
}

QWidget *TfrmExplorer::createBottomArea()
{
    QHBoxLayout *row = nullptr;
    QWidget *head = header(u"pnAccountHeader"_s, row);
    auto *refresh = new QToolButton;
    refresh->setObjectName(u"btnAccountRefresh"_s);
    refresh->setDefaultAction(m_actions.refresh);
    refresh->setProperty("boundToAction", true);
    m_custInfo = new TAccountLine;
    m_custInfo->setObjectName(u"lblCustInfo"_s);
    m_custInfo->setProperty("tag", 99);
    row->addWidget(refresh);
    row->addWidget(m_custInfo, 1);
    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"PageControl1"_s);
    m_tabs->setTabPosition(QTabWidget::South);
    const std::pair<const char16_t *, const char16_t *> pages[] = {{u"tbsTrade", u"持仓订单"},
                                                                   {u"tbsPendTrade", u"委托订单"},
                                                                   {u"tbsHist", u"交易记录"},
                                                                   {u"tblsNew", u"市场新闻"},
                                                                   {u"tblAccount", u"账户信息"}};
    for (const auto &[name, title] : pages) {
        auto *page = new QWidget;
        page->setObjectName(QString::fromUtf16(name));
        m_tabs->addTab(page, m_dm.Resources->GetText(objectName(), page->objectName(),
                                                     QString::fromUtf16(title)));
    }
    m_news = new TNewsPage(m_dm);
    FillPage(m_tabs->findChild<QWidget *>(u"tblsNew"_s), m_news);
    QWidget *bottom = panel(u"pnBottom"_s, head, m_tabs);
    bottom->setMinimumHeight(120);
    return bottom;
}

void TfrmExplorer::attachNotifications()
{
    TClientTrading *t = m_dm.Trading.get();
    connect(t, &TClientTrading::OnProductsChanged, this, &TfrmExplorer::ProductsChanged);
    connect(m_dm.Customer->Notifier(), &TListNotifier::listChanged, this, [this] {
        UpdateCaption();
        UpdateAccountLine();
    });
    connect(t, &TClientTrading::OnMailsChanged, this, &TfrmExplorer::MailsChanged);
    // The data module recomputes the account after every observer of a quote.
    connect(&m_dm, &TAppDM::accountChanged, this, &TfrmExplorer::UpdateAccountLine);
    // Termination is queued: it runs once the handler that raised it has returned.
    connect(&m_dm, &TAppDM::OnTerminate, this, &TfrmExplorer::Terminate, Qt::QueuedConnection);
}

void TfrmExplorer::cmbProListTypeChange(int index)
{
    m_quoteStack->setCurrentIndex(index == 0 ? 0 : 1);
    const int width = index == 0 ? GridWidth : TilesWidth;
    if (auto *splitter = qobject_cast<QSplitter *>(m_quotePanel->parentWidget())) {
        const int total = splitter->width();
        splitter->setSizes({width, qMax(0, total - width - splitter->handleWidth())});
    }
}

void TfrmExplorer::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    UpdateAccountLine();
}

void TfrmExplorer::Terminate()
{
    if (m_terminating)
        return;
    m_terminating = true;
    DebugLog(u"Terminate: the server ended the login"_s);
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *w : windows) {
        if (auto *dialog = qobject_cast<QDialog *>(w); dialog && dialog->isVisible())
            dialog->reject();
    }
    ShowSessionEnd();
}

// The trader learns why the window goes; the box closes itself so that an
// unattended terminal still ends.
void TfrmExplorer::ShowSessionEnd()
{
    const QString text =
        m_dm.Resources->GetText(objectName(), u"SessionEnded"_s,
                                u"服务器结束了本次登录: 该帐号已在别处登录, 或被服务器注销. "
                                u"程序将退出."_s);
    DebugLog(u"Session ended: "_s + text);
    auto *box = new QMessageBox(QMessageBox::Information, u"信息"_s, text, QMessageBox::Ok, this);
    box->setObjectName(u"SessionEndBox"_s);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QTimer::singleShot(SessionEndBoxMs, box, &QMessageBox::accept);
    connect(box, &QDialog::finished, this, &QWidget::close);
    box->open();
}

void TfrmExplorer::closeEvent(QCloseEvent *event)
{
    // Before anything is taken down: the layout as the trader sees it.
    SaveWorkspaceFile();
    m_startTimer->stop();
    StopQuotes();
    m_alert->hide();
    m_notice->hide();
    m_broadcast->hide();
    event->accept();
    Q_EMIT Closed();
}
