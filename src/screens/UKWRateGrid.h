#pragma once

#include "quotes/TickObserver.h"
#include "screens/UKWColGrid.h"
#include "screens/UTypes.h"

#include <QHash>
#include <QRecursiveMutex>

class QTimer;
class TProducts;
struct TTickData;

// What one step of the flicker timer asks to repaint.
enum class FlickerRepaint
{
    None,
    Prices,         // columns 2 to 4
    ArrowAndPrices, // columns 1 to 4
};

// One 500 ms step of a row's flicker countdown: a change shows inverted while the
// countdown is at least 4501 (the first 0.5 to 1 s), the arrow stays until the
// countdown reaches 200 (about 5 s) and then becomes level.
FlickerRepaint FlickerStep(int &direction, int &countdown);

// The direction of a quote's direction byte: 1 rising, 0 none, any other falling.
int QuoteDirection(quint8 directionByte);

// The quote grid: one row per product with its running/stopped state and name, an
// arrow, and the latest bid and ask, highlighted briefly on every change. A quote
// rewrites one row: the grid observes the quote store itself. Column 2 repeats
// the bid of column 3; column 5 is the symbol code.
class TKWRateGrid final : public TKWColGrid, public TTickObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWRateGrid)

public:
    // ColCode, the symbol code, is optional: the view shows or hides it.
    static constexpr int ColName = 0, ColArrow = 1, ColBid2 = 2, ColBid = 3, ColAsk = 4,
                         ColCode = 5, Columns = 6;
    static constexpr int FlickerMs = 500;
    static constexpr int FreshCountdown = 5200;
    static constexpr int InvertedFrom = 4501;

    explicit TKWRateGrid(QObject *parent = nullptr);
    ~TKWRateGrid() override;

    void SetProducts(TProducts *products);
    // Rebuilds every row from the products and selects the first.
    void Refresh();
    // Rewrites the row of the quote's symbol; a quote without a row is ignored.
    void UpdateTick(const TTickData &tick) override;
    // The row of symbol (ignoring case), or -1.
    int FindRow(const QString &symbol) const;
    QString SelectedSymbol() const { return m_selected; }
    // The line is down: the price cells are stale (StaleRole) until it is back.
    void SetStale(bool stale);
    bool Stale() const { return m_stale; }
    QString SymbolAt(int row) const;
    // One step of the 500 ms timer (public for tests and benchmarks).
    void FlickerTimer();
    bool isTimerActive() const;

    void SetupTitles() override;
    void Clear() override;
    int RowDirection(int row) const override;
    // The row of the selected product (kept by symbol across refreshes).
    int SelectedRow() const override;
    QString className() const override { return QStringLiteral("TKWRateGrid"); }

Q_SIGNALS:
    void OnSymbolTrade(const QString &symbol, TTradeType side);
    void OnSymbolSelected(const QString &symbol);
    void OnSymbolNewChart(const QString &symbol);

protected:
    void DataCellDblClicked(int row, int column) override;
    void DataRowSelected(int row) override;
    QVariant cellData(int row, int column, int role) const override;

private:
    struct Row
    {
        QString Symbol;
        QString sName;
        int Direction = 0;
        int State = 0;
        int Digit = 0;
        int Countdown = 0;
        QString Bid;
        QString Ask;
    };
    void repaint(int row, int firstColumn, int lastColumn);

    TProducts *m_products = nullptr;
    QList<Row> m_rows;
    QHash<QString, int> m_rowOf; // key: IdKey(symbol)
    QString m_selected;
    bool m_stale = false;
    QTimer *m_timer;
    mutable QRecursiveMutex m_lock;
};
