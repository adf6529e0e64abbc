#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>

struct BacktestResult;
struct BacktestSummary;
struct BacktestTrade;

// How a backtest's figures are shown: prices with digits decimals, money with
// two, times by timeText (ISO 8601 on the server's clock).
struct BacktestFigures
{
    int digits = 2;
    bool json = false;
    std::function<QString(qint64)> timeText;

    QJsonObject trade(const BacktestTrade &t) const;
    QJsonObject summary(const BacktestSummary &s) const;
    QJsonValue price(double value) const;
    QJsonValue money(double value) const;
    QString priceText(double value) const;
};

// A figure's name (its key in the printed objects and its language-table id) and
// its built-in label.
struct BacktestField
{
    const char16_t *name, *label;
};
// The summary's figures and a trade's, in the order they are shown.
extern const BacktestField BacktestSummaryFields[12];
extern const BacktestField BacktestTradeFields[7];

// The trades as CSV (a header, then one trade a line); false with the reason.
bool WriteTradesCsv(const BacktestResult &result, const BacktestFigures &f, const QString &path,
                    QString &error);
