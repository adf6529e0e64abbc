#pragma once

#include "quotes/TickObserver.h"
#include "screens/UKWBillGrid.h"

#include <QHash>
#include <QVector>

class QTimer;
class TCustBills;
class TCustomerItem;
struct ListChange;
struct TTickData;

// Which level of a position a double-click asks to change.
enum TTradePendType
{
    tpStop = 0,
    tpLimit = 1,
};

// The open positions: one row per bill of the positions list, 13 columns. A quote
// rewrites the close price, margin and profit of its symbol's rows only: it keeps
// the figures and the texts are made when a view reads them, so only the rows on
// screen are formatted, and views are told at most 20 times a second. A push
// rewrites, adds or removes the rows of the bills it names. The selection follows
// the bill, not the row: a refresh keeps the bill the user chose selected wherever
// its row moved, and selects nothing when it is gone.
class TKWOrderGridS final : public TKWBillGrid, public TTickObserver
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TKWOrderGridS)

public:
    static constexpr int ColClosePrice = 5, ColStop = 6, ColLimit = 7, ColMargin = 8, ColProfit = 9;
    static constexpr int NoticeMs = 50; // views hear of quotes at most this often

    explicit TKWOrderGridS(QObject *parent = nullptr);

    void SetBills(TCustBills *bills);
    void SetCustomer(TCustomerItem *customer);
    // Rebuilds every row from the list.
    void Refresh();
    // The list's own announcement: the rows of the merged bills, else everything.
    void ApplyChange(const ListChange &change);
    // Rewrites columns 5, 8 and 9 of the rows of the quote's symbol. The grid
    // observes the quote store after the data module's observers revalued the bills.
    void UpdateTick(const TTickData &tick) override;
    QString SelectedBillId() const { return m_selectedBill; }
    // How many quote-driven texts were made so far (tests count them).
    int LiveTextsMade() const { return m_liveTexts; }

    int SelectedRow() const override;
    QString className() const override { return QStringLiteral("TKWOrderGridS"); }

Q_SIGNALS:
    void OnBillCloseTradeEvent(const QString &billId);
    void OnBillStopLimit(const QString &billId, TTradePendType which);
    void OnBillSelected(const QString &billId, const QString &stype);

protected:
    void DataCellDblClicked(int row, int column) override;
    void DataRowSelected(int row) override;
    QString cellText(int row, int column) const override;
    // The stop cell's tooltip names the position's trailing distance, if any.
    QVariant cellData(int row, int column, int role) const override;

private:
    // The columns a quote rewrites, as figures; their texts are made when read.
    struct LiveFigures
    {
        double closePrice = 0, margin = 0, profit = 0;
    };
    static LiveFigures figuresOf(const TCustBillItem &bill);
    // The fitted columns take in the row's new figures: a text is made only for a
    // figure that may be wider than any before.
    void noteLive(int row);
    // The text of a live column's figure.
    QString cellTextOf(int row, int column) const;
    Row billRowOf(const TCustBillItem &bill) const override;
    void rowMerged(int row, const TCustBillItem *bill, bool added) override;
    void indexSymbols();
    void chooseFirst();
    void noticeQuotes();

    TCustBills *m_bills = nullptr;
    TCustomerItem *m_customer = nullptr;
    QString m_selectedBill;
    QString m_sellWord, m_buyWord;
    QHash<QString, QList<int>> m_symbolRows; // key: IdKey(symbol)
    QVector<LiveFigures> m_live;             // per row
    QList<int> m_quoted;                     // rows whose figures views have not heard of
    double m_widestKey[3] = {};              // close price, margin, profit: see noteLive
    QTimer *m_noticeTimer;
    mutable int m_liveTexts = 0;
};
