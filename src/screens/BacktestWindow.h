#pragma once

#include "backtest/BacktestFigures.h"
#include "backtest/BacktestTypes.h"
#include "backtest/Optimiser.h"
#include "reports/ReportData.h"
#include "screens/UBaseDlgEx.h"

#include <QPointer>
#include <atomic>
#include <memory>
#include <thread>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class TChartDataContainer;
class TIndicators;
class TfrmStockChart;

// The strategy tester: a library strategy and its parameters, a product, period
// and span, lots, spread, stop, limit and deposit. Run fetches the bars from the
// chart data server and shows the summary, the trades and the equity curve, and
// marks the fills on the chart page it was opened from; the optimisation page runs
// every combination of parameter ranges on every core, cancellable, into a
// sortable table whose double-click runs that set. Export opens the report preview.
// Opens a tester window owned by owner; with a page, for its product and period,
// and marking the fills on it.
class TfrmBacktest;
TfrmBacktest *OpenBacktestWindow(TAppDM &dm, QWidget *owner, TfrmStockChart *page);

class TfrmBacktest final : public TfrmBaseDlgEx
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmBacktest)

public:
    explicit TfrmBacktest(TAppDM &dm, QWidget *parent = nullptr);
    ~TfrmBacktest() override;

    // The product and period to start with and the page whose chart shows the fills.
    void SetChartPage(TfrmStockChart *page);
    void SelectProduct(const QString &symbol, int period);

    void Run();
    void Optimise();
    void CancelOptimisation();
    void Export();

    const BacktestResult &Result() const { return m_result; }
    bool Running() const { return m_waiting || m_worker.joinable(); }

Q_SIGNALS:
    // A run or an optimisation ended (shown, or with its text in the status line).
    void Finished();

private:
    QWidget *createInputs();
    QWidget *createResultPage();
    QWidget *createSweepPage();
    void strategyChosen();
    void requestBars(bool sweep);
    void barsArrived();
    bool prepare(StrategyText &text, std::vector<ParameterRange> &ranges, bool sweep);
    void runOnce();
    void showResult();
    void markChart();
    void startSweep();
    void pollSweep();
    void showSweep(std::vector<OptimisationRow> rows);
    void fillSweep();
    void runRow(int row);
    void fail(const QString &id, const QString &fallback, const QString &detail = {});
    void setBusy(bool busy);

    std::unique_ptr<TIndicators> m_library;
    TChartDataContainer *m_store;
    QTimer *m_timeout, *m_poll;
    QComboBox *m_strategy, *m_symbol, *m_period, *m_sort;
    QSpinBox *m_top;
    QTableWidget *m_params, *m_summary, *m_trades, *m_sweep;
    QDateEdit *m_from, *m_to;
    QDoubleSpinBox *m_lots, *m_spread, *m_stop, *m_limit, *m_deposit;
    QPushButton *m_run, *m_export, *m_optimise, *m_cancel;
    QLabel *m_equity, *m_status;
    QProgressBar *m_progress;
    QTabWidget *m_tabs;
    QPointer<TfrmStockChart> m_page;

    // The run shown: kept by key, looked up again when it is used.
    QString m_symbolKey;
    BacktestBars m_bars;
    BacktestSettings m_settings;
    BacktestResult m_result;
    BacktestFigures m_figures;
    ReportData m_report;
    bool m_waiting = false, m_wantSweep = false;

    // The optimisation on its own threads.
    std::thread m_worker;
    std::atomic<qint64> m_done{0}, m_total{0};
    std::atomic<bool> m_cancelFlag{false}, m_finished{false};
    std::vector<OptimisationRow> m_rows;      // written by the worker
    std::vector<OptimisationRow> m_sweepRows; // shown, in grid order
    std::vector<ParameterRange> m_sweepRanges;
    std::vector<ParameterRange> m_ranges;
    std::unique_ptr<ParameterGrid> m_grid;
};
