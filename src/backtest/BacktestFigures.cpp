#include "backtest/BacktestFigures.h"

#include "backtest/BacktestRun.h"
#include "model/ModelMath.h"

#include <QSaveFile>
#include <cmath>

using namespace Qt::StringLiterals;

const BacktestField BacktestSummaryFields[12] = {{u"NetProfit", u"净盈亏"},
                                                 {u"GrossProfit", u"总盈利"},
                                                 {u"GrossLoss", u"总亏损"},
                                                 {u"ProfitFactor", u"盈利因子"},
                                                 {u"Trades", u"交易次数"},
                                                 {u"Wins", u"盈利次数"},
                                                 {u"WinRate", u"胜率 %"},
                                                 {u"LargestWin", u"最大盈利"},
                                                 {u"LargestLoss", u"最大亏损"},
                                                 {u"MaxDrawdown", u"最大回撤"},
                                                 {u"MaxDrawdownPct", u"最大回撤 %"},
                                                 {u"FinalEquity", u"最终权益"}};
const BacktestField BacktestTradeFields[7] = {
    {u"EntryTime", u"开仓时间"}, {u"Side", u"方向"},        {u"EntryPrice", u"开仓价"},
    {u"ExitTime", u"平仓时间"},  {u"ExitPrice", u"平仓价"}, {u"Reason", u"原因"},
    {u"Profit", u"盈亏"}};

QJsonValue BacktestFigures::price(double value) const
{
    if (json)
        return roundToDecimals(value, digits);
    return priceText(value);
}

QString BacktestFigures::priceText(double value) const
{
    return QString::number(roundToDecimals(value, digits), 'f', digits);
}

QJsonValue BacktestFigures::money(double value) const
{
    const double cents = roundToCents(value) + 0.0; // no "-0.00"
    if (json)
        return cents;
    return QString::number(cents, 'f', 2);
}

QJsonObject BacktestFigures::trade(const BacktestTrade &t) const
{
    return {{u"EntryTime"_s, timeText(t.entryTime)},
            {u"Side"_s, t.side > 0 ? u"buy"_s : u"sell"_s},
            {u"EntryPrice"_s, price(t.entryPrice)},
            {u"ExitTime"_s, timeText(t.exitTime)},
            {u"ExitPrice"_s, price(t.exitPrice)},
            {u"Reason"_s, QString::fromLatin1(ExitReasonName(t.reason))},
            {u"Profit"_s, money(t.profit)}};
}

QJsonObject BacktestFigures::summary(const BacktestSummary &s) const
{
    // A run without a losing trade has no finite profit factor: null, "inf" in plain.
    const QJsonValue factor = std::isfinite(s.profitFactor)
                                  ? QJsonValue(std::round(s.profitFactor * 100) / 100)
                                  : (json ? QJsonValue() : QJsonValue(u"inf"_s));
    return {{u"NetProfit"_s, money(s.netProfit)},
            {u"GrossProfit"_s, money(s.grossProfit)},
            {u"GrossLoss"_s, money(s.grossLoss)},
            {u"ProfitFactor"_s, factor},
            {u"Trades"_s, s.trades},
            {u"Wins"_s, s.wins},
            {u"WinRate"_s, money(s.winRate)},
            {u"LargestWin"_s, money(s.largestWin)},
            {u"LargestLoss"_s, money(s.largestLoss)},
            {u"MaxDrawdown"_s, money(s.maxDrawdown)},
            {u"MaxDrawdownPct"_s, money(s.maxDrawdownPct)},
            {u"FinalEquity"_s, money(s.finalEquity)}};
}

bool WriteTradesCsv(const BacktestResult &result, const BacktestFigures &f, const QString &path,
                    QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    QString text = u"EntryTime,Side,EntryPrice,ExitTime,ExitPrice,Reason,Profit\n"_s;
    for (const BacktestTrade &t : result.trades)
        text += u"%1,%2,%3,%4,%5,%6,%7\n"_s.arg(
            f.timeText(t.entryTime), t.side > 0 ? u"buy"_s : u"sell"_s, f.priceText(t.entryPrice),
            f.timeText(t.exitTime), f.priceText(t.exitPrice),
            QString::fromLatin1(ExitReasonName(t.reason)),
            QString::number(roundToCents(t.profit) + 0.0, 'f', 2));
    file.write(text.toUtf8());
    if (!file.commit()) {
        error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}
