#pragma once

#include "charts/UKWChartXMng.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

// The chart tool bars' actions, owned by the chart area and enabled from the start.
struct ChartActions
{
    QAction *crossHairs = nullptr;
    QAction *remove = nullptr;
    QAction *zoomIn = nullptr;
    QAction *zoomOut = nullptr;
    QList<QAction *> tools;    // trend line ... text, in tool bar order
    QList<QAction *> styles;   // candles, bars: one checked
    QAction *option = nullptr; // the indicator configuration
    QList<QAction *> periods;  // M1 ... MN: one checked, the period a new chart opens with
};

// The chart half of the main window ("pnChart"): a header with the bar-information
// label and the sell and buy buttons above the chart pages, and the chart tool
// bars' actions. The pages take their quotes from the quote store; the main window
// opens products and answers the trade requests.
class TChartArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TChartArea)

public:
    explicit TChartArea(const QString &programDir, QWidget *parent = nullptr);

    TKWChartXMng *Pages() const { return m_pages; }
    QLabel *KHint() const { return m_hint; }
    QPushButton *SellButton() const { return m_sell; }
    const ChartActions &Actions() const { return m_actions; }
    // In design mode the indicator configuration may edit formulas.
    void SetDesignMode(bool designMode) { m_designMode = designMode; }
    // The checked period, in minutes: the page in front's, and a new chart opens with it.
    int Period() const { return m_period; }
    // The sell and buy boxes follow whether orders can be sent; reason is their
    // tooltip while they cannot.
    void SetTradingEnabled(bool enabled, const QString &reason);

    // A chart page for the product (the first one fills the empty start page);
    // the sell and buy captions show bid and ask with the product's decimals.
    void OpenProduct(const ChartProduct &product, int period, double bid, double ask);
    // What the actions do, on the page in front.
    void SetPeriod(int minutes);
    void SetKStyle(int style);
    void CrossHair();
    void ZoomIn();
    void ZoomOut();
    void StartTool(int tool);
    void RemoveIndicators();
    // The indicator configuration on the pages' library: on OK the library is saved
    // and every page applies its template again.
    void IndicatorOptions(bool allowEdit);

Q_SIGNALS:
    // An order dialog for symbol: side 0 sell, 1 buy.
    void TradeRequested(const QString &symbol, int side);
    // A page's menu asked for the strategy tester on its bars.
    void BacktestRequested(TfrmStockChart *frame);
    // A stop (kind 1), limit (2) or pending entry (3) line of bill was dragged to
    // price: the change dialog opens with it.
    void ChangeOrderRequested(const QString &billId, int kind, double price);
    // A page's menu asked for a price alert on symbol at price (0: the current one).
    void AlertRequested(const QString &symbol, double price);
    // A page's menu asked for a pending order on symbol entering at price.
    void PendingOrderRequested(const QString &symbol, double price);

private:
    void createActions();
    void showKLine(double open, double high, double low, double close, const QDateTime &time);
    void showNewestBar();
    void showPeriod(int minutes);

    TKWChartXMng *m_pages;
    QLabel *m_hint;
    QPushButton *m_sell;
    QPushButton *m_buy;
    qsizetype m_sellChars = 0, m_buyChars = 0; // their longest captions so far
    ChartActions m_actions;
    bool m_designMode = false;
    int m_period = 30;
};
