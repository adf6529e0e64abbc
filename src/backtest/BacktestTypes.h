#pragma once

#include <QtGlobal>
#include <vector>

// Bars of one symbol and period, oldest first, as plain columns: the tester and
// the formula engine both read whole columns. Prices are bids; times are seconds
// since 1970 on the server's clock.
struct BacktestBars
{
    std::vector<qint64> time;
    std::vector<double> open, high, low, close;

    int count() const { return int(time.size()); }
    void append(qint64 t, double o, double h, double l, double c)
    {
        time.push_back(t);
        open.push_back(o);
        high.push_back(h);
        low.push_back(l);
        close.push_back(c);
    }
};

// A bar's signals as read at its close: one bit per signal line.
enum SignalBit : quint8
{
    EnterLong = 1,
    ExitLong = 2,
    EnterShort = 4,
    ExitShort = 8,
};

// What one run is played with. Prices in points are multiplied by point (the
// product's dUnit); money is multiplied by rate (dollars per unit of the quote
// currency; 1 leaves it unconverted).
struct BacktestSettings
{
    double lots = 1;
    double contractSize = 1; // units of the base per lot
    double point = 0.01;
    double spreadPoints = 0;
    double stopPoints = 0; // 0: none
    double limitPoints = 0;
    double commissionPerLot = 0; // per lot and trade, in account money, charged on opening
    double deposit = 10000;
    double rate = 1;
};

enum class ExitReason : quint8
{
    Signal,
    Reverse,
    Stop,
    Limit,
    End,
};

struct BacktestTrade
{
    int side = 1; // +1 long (bought), -1 short (sold)
    int entryBar = 0, exitBar = 0;
    qint64 entryTime = 0, exitTime = 0;
    double entryPrice = 0, exitPrice = 0;
    ExitReason reason = ExitReason::Signal;
    double profit = 0; // converted, after the commission
};

struct BacktestSummary
{
    double netProfit = 0, grossProfit = 0, grossLoss = 0;
    double profitFactor = 0; // gross profit / |gross loss|; infinite without a loss
    int trades = 0, wins = 0;
    double winRate = 0; // percent
    double largestWin = 0, largestLoss = 0;
    double maxDrawdown = 0, maxDrawdownPct = 0;
    double finalEquity = 0;
};

struct BacktestResult
{
    std::vector<BacktestTrade> trades;
    std::vector<double> equity; // at every bar's close, when asked for
    BacktestSummary summary;
};
