#include "TightCross.h"

#include <algorithm>

void TightCross(const BacktestBars &bars, int fast, int slow, const BacktestSettings &s,
                BacktestResult &result)
{
    result.trades.clear();
    result.summary = {};
    const int n = bars.count();
    const double *close = bars.close.data(), *open = bars.open.data();
    const double spread = s.spreadPoints * s.point, money = s.lots * s.contractSize * s.rate;
    double sumFast = 0, sumSlow = 0, prevFast = 0, prevSlow = 0, entry = 0, balance = s.deposit;
    double peak = s.deposit;
    int side = 0, entryBar = 0, pending = 0;
    auto leave = [&](int bar, double price, ExitReason reason) {
        const double profit = (price - entry) * side * money;
        result.trades.push_back({side, entryBar, bar, bars.time[size_t(entryBar)],
                                 bars.time[size_t(bar)], entry, price, reason, profit});
        balance += profit;
        side = 0;
    };
    for (int i = 0; i < n; ++i) {
        if (pending != 0 && side != pending) {
            if (side != 0)
                leave(i, side > 0 ? open[i] : open[i] + spread, ExitReason::Reverse);
            side = pending;
            entry = pending > 0 ? open[i] + spread : open[i];
            entryBar = i;
        }
        if (i == n - 1 && side != 0)
            leave(i, close[i] + (side > 0 ? 0 : spread), ExitReason::End);
        const double equity =
            balance + (side != 0 ? (close[i] + (side > 0 ? 0 : spread) - entry) * side * money : 0);
        peak = std::max(peak, equity);
        result.summary.maxDrawdown = std::max(result.summary.maxDrawdown, peak - equity);
        sumFast += close[i] - (i >= fast ? close[i - fast] : 0);
        sumSlow += close[i] - (i >= slow ? close[i - slow] : 0);
        // The averages of the first bars take the bars there are, as MA does.
        const double maFast = sumFast / std::min(i + 1, fast);
        const double maSlow = sumSlow / std::min(i + 1, slow);
        pending = 0;
        if (i > 0)
            pending = prevFast < prevSlow && maFast > maSlow   ? 1
                      : prevSlow < prevFast && maSlow > maFast ? -1
                                                               : 0;
        prevFast = maFast;
        prevSlow = maSlow;
    }
    result.summary.trades = int(result.trades.size());
    result.summary.finalEquity = balance;
}
