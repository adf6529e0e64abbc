#pragma once

#include <QString>
#include <QStringList>

class TCustBillItem;
class TCustHistoryItem;
class TCustomerItem;
class TProductItem;

// The cell texts of the order, history and account grids, one row at a time, so
// that tables of cases check them without a grid.
namespace BillGridTexts {

constexpr int Columns = 13;

// The lots of amount units of product, as LotsText writes them.
QString AmountLots(const TProductItem &product, double amount);
// "yyyy.mm.dd hh:nn:ss" (positions, pending orders); empty for 0.
QString OpenTimeText(double t);
// "yyyy.mm.dd hh:nn", "hh:nn" for a time without a date, empty for 0 (history).
QString HistoryTimeText(double t);

// The 13 cells of an open position. sellWord and buyWord: the side texts.
QStringList PositionRow(const TCustBillItem &bill, const TProductItem &product,
                        const QString &sellWord, const QString &buyWord);
// Columns 5, 8 and 9 of a position, the ones a quote changes.
QString PositionClosePrice(double closePrice, int digits);
QString PositionMargin(double usedMargin);
QString PositionProfit(double profit);
// The 13 cells of a pending order; kindText: the text of its kind, empty when its
// stype is neither "ES" nor "EL". Columns 5 and 8 to 11 stay empty.
QStringList PendingRow(const TCustBillItem &bill, const TProductItem &product,
                       const QString &kindText);
// The 13 cells of a closed trade.
// Why a trade closed, from the reason the server logged with it: "sl" (its stop),
// "tp" (its limit), "so" (stop-out for want of margin) or "manual".
QString CloseReasonKey(const TCustHistoryItem &trade);

QStringList HistoryRow(const TCustHistoryItem &trade, const TProductItem &product,
                       const QString &sellWord, const QString &buyWord);
// Column 1 of the account grid's seven rows: name, balance, equity, profit, used
// and usable margin, risk ratio with "%".
QStringList AccountValues(const TCustomerItem &customer);

} // namespace BillGridTexts
