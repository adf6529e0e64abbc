#pragma once

#include "charts/ChartPageState.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class QTimer;
class TChartDataContainer;
class TCustBills;
class TGP;
class TTickContainer;
struct TChartData;
struct TChartSeries;
struct TTickData;

// The product a chart page shows.
struct ChartProduct
{
    QString sName;   // display name
    QString Symbol;  // quotes are matched against it
    QString DSymbol; // the chart data server's symbol
    int Digit = 2;
    int DAmount = 0; // units in a lot
};

// The chart control's look in the terminal.
void SetUpTerminalChart(TGP &chart);
// Hands a bar set to a chart as a page does when its bars arrive: reset, the six
// series, the names, the period, then the template applied over the new bars.
void ShowBarsOnChart(TGP &chart, const QList<TChartSeries> &series, const ChartProduct &product,
                     int period);

// A chart frame: binds one bar store to one chart control.
class TfrmStockChart final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TfrmStockChart)

public:
    explicit TfrmStockChart(QWidget *parent = nullptr);
    ~TfrmStockChart() override;

    TGP *Chart() const { return m_chart; }
    TChartDataContainer *Store() const { return m_store; }
    const ChartProduct &Product() const { return m_product; }
    int Period() const { return m_period; }
    bool Loaded() const { return m_loaded; }

    int ServerTimeZone = 8;
    TTickContainer *Ticks = nullptr;

    // Stores the product and period and requests their bars.
    void Load(const ChartProduct &product, int period);
    // Loads again with period when it differs.
    void SetPeriod(int period);

    // The page as the workspace saves it, and a saved page's indicators, pane
    // heights, zoom and drawings put back (the caller loads its product and
    // period: it knows the product's record). Drawings stay across bar reloads.
    ChartPageState State() const;
    void RestoreState(const ChartPageState &state);
    // The account's positions and pending orders drawn on the chart, following
    // the lists' change notices and the page's quotes (for the floating profit).
    void ObserveAccount(TCustBills *positions, TCustBills *pending);

Q_SIGNALS:
    // The sell (buy false) or buy box of the chart was clicked.
    void TradeRequest(const QString &symbol, bool buy);
    void ShowKLine(const QString &symbol, double open, double high, double low, double close,
                   const QDateTime &time);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void barsArrived();
    void tickArrived(const TTickData &tick, const TChartData &bar, bool newBar);
    QVector<ChartDrawing> drawingsOnChart() const;
    void putDrawingsOnChart();
    void showAccount();

    TGP *m_chart = nullptr;
    TChartDataContainer *m_store = nullptr;
    QTimer *m_accountTimer;
    ChartProduct m_product;
    int m_period = 30;
    bool m_loaded = false;
    QVector<ChartDrawing> m_drawings; // for the next bar set
    QVector<int> m_paneHeights;       // restored, for when the page has its size
    QPointer<TCustBills> m_positions, m_pending;
};
