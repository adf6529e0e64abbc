#pragma once

#include "screens/UTypes.h"
#include "session/TradeJournal.h"
#include "session/Workspace.h"

#include <QMainWindow>
#include <memory>
#include <optional>

class TChartArea;
class TProductItem;
struct ChartProduct;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QTableView;
class TAccountLine;
class TAlertGrid;
class TAppDM;
class TExplorerTrading;
class TfrmBroadcastDlg;
class TKWGridView;
class TKWRateGrid;
class TKWRatePanel;
class TMailAlert;
class TNoticeSound;
class TNewsPage;
class TReportEngine;

// The terminal's main window: tool bars and menus, the quote list (grid or
// tiles), the chart area, the account line and the bottom tabs, the mail alert.
// It holds no business data: it reads the data module's objects; the quote views
// observe the quote store themselves from the start timer on.
class TfrmExplorer final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmExplorer)

public:
    static constexpr int StartDelayMs = 2000;
    static constexpr int GridWidth = 400;
    static constexpr int TilesWidth = 220;
    // How long the box that says why the session ended waits for the trader.
    static constexpr int SessionEndBoxMs = 30000;

    explicit TfrmExplorer(TAppDM &dm, QWidget *parent = nullptr);
    ~TfrmExplorer() override;

    TKWRateGrid *RateGrid() const { return m_rateGrid; }
    TKWRatePanel *RatePanel() const { return m_ratePanel; }
    // The order grids, trade actions and order dialogs.
    TExplorerTrading *Trading() const { return m_trading; }
    TTradeJournal *Journal() const { return m_journal; }
    TMailAlert *Notice() const { return m_notice; }
    TNoticeSound *Sound() const { return m_sound; }
    TAlertGrid *AlertGrid() const { return m_alertGrid; }

    // Opens the add-alert dialog proposing symbol and price (0: the current bid);
    // whether the server stored an alert. The list is read again after it.
    bool AlertDialog(const QString &symbol, double price);
    // Reads the account's alerts from the server into the alerts tab.
    void RefreshAlerts();

    // Shows the window with the geometry it was left with, else maximised.
    void ShowAsLeft();
    // The window as it is now: what closing it saves.
    TWorkspace CaptureWorkspace() const;

    // The server ended the login: open dialogs are rejected, a box says why, and
    // once it is closed (by the trader or after SessionEndBoxMs) the window closes
    // and the program ends.
    void Terminate();

Q_SIGNALS:
    // A trade was asked for a tradable product (side ttAll: not preset).
    void OrderRequested(const QString &symbol, TTradeType side);
    // A chart page was asked for symbol.
    void ChartRequested(const QString &symbol);
    // The window closed: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The window's own commands; the trading part and the chart area own theirs.
    struct Actions
    {
        QAction *refresh = nullptr, *messages = nullptr, *about = nullptr, *exit = nullptr;
        QAction *bankTransfer = nullptr, *toolCalc = nullptr, *toolNotepad = nullptr;
        QAction *darkPalette = nullptr, *sound = nullptr;
        QAction *accountInfo = nullptr, *password = nullptr, *calculator = nullptr;
        QAction *customerReport = nullptr, *activityReport = nullptr, *backtest = nullptr;
    };

    void FormCreate();
    void createActions();
    void createMenus();
    void createToolBars();
    void WrapToolBars();
    QWidget *createQuoteArea();
    QWidget *createChartArea();
    QWidget *createBottomArea();
    void attachNotifications();
    void createConnectionArea();
    void ConnectionChanged();
    void UpdateConnectionText();
    void ShowSessionEnd();
    void createJournal();
    void RestoreLayout();
    bool RestoreChartPages();
    void SaveWorkspaceFile() const;
    void JournalAdded(const TTradeJournal::Entry &entry);
    void createAlerts();
    void createQuoteAlertMenu();
    void ChangeAlert();
    void DeleteAlert();

    void Timer_StartTimer();
    void StopQuotes();
    void UpdateCaption();
    void UpdateAccountLine();
    void MailsChanged();
    void ProductsChanged();
    void cmbProListTypeChange(int index);
    void SymbolSelected(const QString &symbol);
    void SymbolTrade(const QString &symbol, TTradeType side);
    void OpenChart(const QString &symbol);
    // A chart page's product: its name in the terminal's language, its decimals and lot.
    ChartProduct chartProduct(const TProductItem &product) const;
    void BankTransfer();
    void createAccountToolActions();
    void StartTool(const QString &key, const QString &defaultProgram);
    void SetDarkPalette(bool dark);

    TAppDM &m_dm;
    // The reports' layout: the last one loaded serves every report after it.
    std::unique_ptr<TReportEngine> m_reports;
    Actions m_actions;
    bool m_terminating = false;
    QTimer *m_startTimer;
    TKWRateGrid *m_rateGrid;
    TKWGridView *m_gridView = nullptr;
    TKWRatePanel *m_ratePanel = nullptr;
    QWidget *m_quotePanel = nullptr;
    QStackedWidget *m_quoteStack = nullptr;
    QComboBox *m_listType = nullptr;
    TChartArea *m_chart = nullptr;
    TAccountLine *m_custInfo = nullptr;
    QLabel *m_connection = nullptr;
    QTabWidget *m_tabs = nullptr;
    TMailAlert *m_alert = nullptr;
    TMailAlert *m_notice = nullptr;
    TNoticeSound *m_sound = nullptr;
    TTradeJournal *m_journal = nullptr;
    QTableWidget *m_journalGrid = nullptr;
    TAlertGrid *m_alertGrid = nullptr;
    QTableView *m_alertView = nullptr;
    QPushButton *m_alertDelete = nullptr;
    std::optional<TWorkspace> m_workspace; // as read at start

    TNewsPage *m_news = nullptr;
    TfrmBroadcastDlg *m_broadcast = nullptr;
    TExplorerTrading *m_trading = nullptr;
    QList<QToolBar *> m_toolBars, m_toolBarBreaks;
};
