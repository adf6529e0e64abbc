#pragma once

#include "charts/UStockChart.h"
#include "foundation/ConnectionSettings.h"

#include <QDateTime>
#include <QTabWidget>
#include <memory>

class TCustBills;
class TIndicators;
class TSYSResources;
class TTickContainer;
struct TTickData;

// One chart page: a symbol and period and the frame that shows them.
class TKWChartTabSheet final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWChartTabSheet)

public:
    explicit TKWChartTabSheet(QWidget *parent = nullptr);

    QString SymbolCode; // empty for the page not yet given a symbol
    int Period = 30;
    TfrmStockChart *Frame() const { return m_frame; }

private:
    TfrmStockChart *m_frame;
};

// The chart pages of the main window: tabs at the bottom, at most five pages, a
// close button on every tab while more than one page is open. It owns the
// indicator library and tells the main window the bar under the cursor and the
// captions of its sell and buy buttons; each page's bar store observes the quotes.
class TKWChartXMng final : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWChartXMng)

public:
    static constexpr int MaxPages = 5;

    // programDir holds "Chart.ind" and "chartind.dat".
    explicit TKWChartXMng(const QString &programDir, QWidget *parent = nullptr);
    ~TKWChartXMng() override;

    // The chart data server and the proxy, from the client configuration.
    ConnectionSettings Connection;
    int ServerTimeZone = 8;
    TSYSResources *Resources = nullptr;
    TTickContainer *Ticks = nullptr;
    // The account's lists, drawn on every page (not owned).
    TCustBills *Positions = nullptr;
    TCustBills *PendingOrders = nullptr;

    TIndicators &Indicators() const { return *m_indicators; }

    // The first, empty page (ignored when five pages exist). Requests nothing.
    void AddEmptyPage();
    // Activates the page of symbol and period, fills the empty start page or adds
    // a page. False (with a message) when five pages are open.
    bool OpenSymbolChart(const ChartProduct &product, int period);
    // The active page's period; its bars are requested again when it changed.
    void SetPeriod(int period);
    TfrmStockChart *ActiveFrame() const;
    TKWChartTabSheet *Page(int index) const;
    // The captions "<Sell> <bid>" and "<Buy> <ask>" of the active page's product.
    void ShowTradeCaptions(double bid, double ask);
    // Saves the library (after the indicator configuration) and applies every
    // page's template again. False when the library cannot be written.
    bool SaveIndicators();
    // Writes the active chart's indicators as the template of new pages.
    bool SaveTemplate();

Q_SIGNALS:
    void OnSymbolTrade(const QString &symbol, int buy);
    void ChangeOrderRequested(const QString &billId, int kind, double price);
    // A page's menu asked for a price alert on its symbol (price 0: the current one).
    void AlertRequested(const QString &symbol, double price);
    // A page's menu asked for a pending order on its symbol entering at price.
    void PendingOrderRequested(const QString &symbol, double price);
    void OnChartActiveEvent(const QString &name, int period);
    void OnSymbolShowKLineEvent(const QString &symbol, double open, double high, double low,
                                double close, const QDateTime &time);
    void TradeCaptionsChanged(const QString &sell, const QString &buy);
    // A page was refused; the text was shown to the user.
    void PageRefused(const QString &text);
    // A page's menu asked for the strategy tester on its bars.
    void BacktestRequested(TfrmStockChart *frame);

private:
    TKWChartTabSheet *newPage();
    void setUpPage(TKWChartTabSheet *page);
    void updateCloseButtons();
    void pageChanged(int index);
    QString text(const QString &classId, const QString &resId, const QString &fallback) const;

    QString m_programDir;
    std::unique_ptr<TIndicators> m_indicators;
};
