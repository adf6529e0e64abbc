#pragma once

#include <QString>
#include <QVector>

class TCustBills;

// The trader's account on a chart: a line at each open position's opening price
// with its side, lots and floating profit, its stop and limit, and a line at each
// pending order's entry price, for one symbol.
struct AccountLine
{
    enum Kind
    {
        Position,
        Stop,
        Limit,
        Pending
    };
    Kind kind = Position;
    QString billId;
    double price = 0;
    bool buy = false;
    QString text;
};

// The line labels in the terminal's language: %1 side, %2 lots, %3 profit or
// price.
struct AccountLineTexts
{
    QString buy = QStringLiteral("买");
    QString sell = QStringLiteral("卖");
    QString position = QStringLiteral("%1 %2手 %3");
    QString pending = QStringLiteral("挂单 %1 %2手 @%3");
    QString stop = QStringLiteral("止损 %1");
    QString limit = QStringLiteral("止盈 %1");
};

// The lines of symbol's bills, prices with digits decimals, sizes in lots of
// lotAmount units. Either list may be missing.
QVector<AccountLine> AccountLinesOf(const TCustBills *positions, const TCustBills *pending,
                                    const QString &symbol, int digits, int lotAmount,
                                    const AccountLineTexts &texts = {});
