#pragma once

#include "charts/UKWChartXMng.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The chart half of the main window ("pnChart"): a header with the bar-information
// label and the sell and buy buttons above the chart pages. The main window feeds
// it quotes and products and answers its trade requests.
class TChartArea final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TChartArea)

public:
    explicit TChartArea(const QString &programDir, QWidget *parent = nullptr);

    TKWChartXMng *Pages() const { return m_pages; }
    QLabel *KHint() const { return m_hint; }
    QPushButton *SellButton() const { return m_sell; }
    QPushButton *BuyButton() const { return m_buy; }

    // A chart page for the product (the first one fills the empty start page);
    // the sell and buy captions show bid and ask with the product's decimals.
    void OpenProduct(const ChartProduct &product, int period, double bid, double ask);
    // Every page folds the quote; hidden pages do not paint.
    void DeliverTick(const TTickData &tick);
    // The actions of the main window's chart tool bars.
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
    // Enables the window's chart tool actions (by name) and connects them here.
    void WireActions(QWidget &window, bool designMode);

Q_SIGNALS:
    // An order dialog for symbol: side 0 sell, 1 buy.
    void TradeRequested(const QString &symbol, int side);

private:
    void showKLine(double open, double high, double low, double close, const QDateTime &time);

    TKWChartXMng *m_pages;
    QLabel *m_hint;
    QPushButton *m_sell;
    QPushButton *m_buy;
};
