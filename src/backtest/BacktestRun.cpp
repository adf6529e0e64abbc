#include "backtest/BacktestRun.h"

#include "model/ModelMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The one position and the account it is marked against.
class Replay
{
public:
    Replay(const BacktestBars &bars, const BacktestSettings &s, BacktestResult &r)
        : m_bars(bars), m_s(s), m_r(r), m_spread(s.spreadPoints * s.point),
          m_money(s.lots * s.contractSize * s.rate),
          m_commission(roundToCents(s.commissionPerLot * s.lots)), m_balance(s.deposit)
    {
    }

    // At bar's open, the signals of the bar before.
    void act(int bar, quint8 signals)
    {
        const double open = m_bars.open[size_t(bar)];
        const bool enterLong = signals & EnterLong, enterShort = signals & EnterShort;
        if (m_side == 0) {
            if (enterLong)
                enter(bar, 1, open + m_spread);
            else if (enterShort)
                enter(bar, -1, open);
            return;
        }
        const bool reverse = m_side > 0 ? enterShort : enterLong;
        const bool exit = reverse || (signals & (m_side > 0 ? ExitLong : ExitShort));
        if (!exit)
            return;
        const int side = m_side;
        leave(bar, side > 0 ? open : open + m_spread,
              reverse ? ExitReason::Reverse : ExitReason::Signal);
        if (reverse)
            enter(bar, -side, side > 0 ? open : open + m_spread);
    }

    // Within bar: the stop, else the limit, against the prices the position closes at.
    void checkLevels(int bar)
    {
        if (m_side == 0 || (m_stop == 0 && m_limit == 0))
            return;
        const double lift = m_side > 0 ? 0 : m_spread;
        const double open = m_bars.open[size_t(bar)] + lift;
        const double high = m_bars.high[size_t(bar)] + lift;
        const double low = m_bars.low[size_t(bar)] + lift;
        if (m_side > 0) {
            if (m_stop != 0 && low <= m_stop)
                leave(bar, std::min(open, m_stop), ExitReason::Stop);
            else if (m_limit != 0 && high >= m_limit)
                leave(bar, std::max(open, m_limit), ExitReason::Limit);
        } else {
            if (m_stop != 0 && high >= m_stop)
                leave(bar, std::max(open, m_stop), ExitReason::Stop);
            else if (m_limit != 0 && low <= m_limit)
                leave(bar, std::min(open, m_limit), ExitReason::Limit);
        }
    }

    void closeAtEnd(int bar)
    {
        if (m_side != 0)
            leave(bar, m_bars.close[size_t(bar)] + (m_side > 0 ? 0 : m_spread), ExitReason::End);
    }

    // Balance plus the open profit at a close: the price the position would close
    // at (the close, plus the spread for a short) less the entry, times the side's
    // money; flat, that money is 0 and the mark the balance.
    double mark(double close) const { return m_balance + (close + m_lift - m_entry) * m_sideMoney; }

    double balance() const { return m_balance; }

private:
    void enter(int bar, int side, double price)
    {
        m_side = side;
        m_entry = price;
        m_entryBar = bar;
        m_lift = side > 0 ? 0 : m_spread;
        m_sideMoney = side * m_money;
        m_stop = m_s.stopPoints > 0 ? price - side * m_s.stopPoints * m_s.point : 0;
        m_limit = m_s.limitPoints > 0 ? price + side * m_s.limitPoints * m_s.point : 0;
        // Booked once, on opening, as the account books a bill's: the equity carries
        // it while the position is open, the trade's profit when it closes.
        m_balance -= m_commission;
    }

    void leave(int bar, double price, ExitReason reason)
    {
        BacktestTrade t;
        t.side = m_side;
        t.entryBar = m_entryBar;
        t.exitBar = bar;
        t.entryTime = m_bars.time[size_t(m_entryBar)];
        t.exitTime = m_bars.time[size_t(bar)];
        t.entryPrice = m_entry;
        t.exitPrice = price;
        t.reason = reason;
        const double gross = (price - m_entry) * m_side * m_money;
        t.profit = gross - m_commission;
        m_balance += gross;
        m_r.trades.push_back(t);
        m_side = 0;
        m_entry = m_lift = m_sideMoney = 0;
    }

    const BacktestBars &m_bars;
    const BacktestSettings &m_s;
    BacktestResult &m_r;
    const double m_spread, m_money, m_commission;
    double m_balance;
    int m_side = 0, m_entryBar = 0;
    double m_entry = 0, m_stop = 0, m_limit = 0;
    double m_lift = 0, m_sideMoney = 0;
};

void summarise(BacktestResult &r, double finalEquity)
{
    BacktestSummary &s = r.summary;
    for (const BacktestTrade &t : r.trades) {
        if (t.profit > 0) {
            s.grossProfit += t.profit;
            ++s.wins;
            s.largestWin = std::max(s.largestWin, t.profit);
        } else {
            s.grossLoss += t.profit;
            s.largestLoss = std::min(s.largestLoss, t.profit);
        }
    }
    s.trades = int(r.trades.size());
    s.netProfit = s.grossProfit + s.grossLoss;
    s.winRate = s.trades > 0 ? 100.0 * s.wins / s.trades : 0;
    s.profitFactor = s.grossLoss < 0     ? s.grossProfit / -s.grossLoss
                     : s.grossProfit > 0 ? std::numeric_limits<double>::infinity()
                                         : 0;
    s.finalEquity = finalEquity;
}

} // namespace

void RunBacktest(const BacktestBars &bars, const std::vector<quint8> &signals,
                 const BacktestSettings &settings, BacktestResult &result, bool keepCurve)
{
    result.trades.clear();
    result.summary = {};
    const int count = std::min(bars.count(), int(signals.size()));
    result.equity.assign(keepCurve ? size_t(count) : 0, 0.0);
    Replay replay(bars, settings, result);
    const double *close = bars.close.data();
    const quint8 *signal = signals.data();
    double *curve = result.equity.data();
    const bool levels = settings.stopPoints > 0 || settings.limitPoints > 0;
    // The drawdown's state in locals, out of memory the calls may touch: registers.
    double peak = settings.deposit, deepest = 0, peakOfDeepest = 0;
    for (int bar = 0; bar < count; ++bar) {
        // Most bars neither act, nor reach a level, nor end the run: they are only
        // marked, and the loop stays a few instructions a bar.
        const quint8 acted = bar > 0 ? signal[bar - 1] : 0;
        if (acted != 0 || levels || bar == count - 1) [[unlikely]] {
            if (acted != 0)
                replay.act(bar, acted);
            replay.checkLevels(bar);
            if (bar == count - 1)
                replay.closeAtEnd(bar);
        }
        const double equity = replay.mark(close[bar]);
        if (keepCurve)
            curve[bar] = equity;
        peak = std::max(peak, equity);
        // Selects rather than a branch: a falling curve makes it unpredictable.
        const bool deeper = peak - equity > deepest;
        peakOfDeepest = deeper ? peak : peakOfDeepest;
        deepest = deeper ? peak - equity : deepest;
    }
    result.summary.maxDrawdown = deepest;
    result.summary.maxDrawdownPct = peakOfDeepest > 0 ? deepest / peakOfDeepest * 100 : 0;
    summarise(result, count > 0 ? replay.balance() : settings.deposit);
}

const char *ExitReasonName(ExitReason reason)
{
    switch (reason) {
    case ExitReason::Signal:
        return "signal";
    case ExitReason::Reverse:
        return "reverse";
    case ExitReason::Stop:
        return "stop";
    case ExitReason::Limit:
        return "limit";
    case ExitReason::End:
        return "end";
    }
    return "";
}
