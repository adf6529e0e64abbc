#include "BenchRatio.h"
#include "TightCross.h"
#include "backtest/BacktestRun.h"
#include "backtest/Optimiser.h"
#include "backtest/SignalFormula.h"
#include "formula/TIndicators.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <time.h>

using namespace Qt::StringLiterals;

namespace {

// The engine takes at most this many bars in one block.
const int BarCount = SignalFormula::MaxBars();

const BacktestBars &bars()
{
    static const BacktestBars walk = [] {
        std::mt19937 random(11);
        std::normal_distribution<double> step(0, 0.3);
        BacktestBars b;
        double price = 1950;
        for (int i = 0; i < BarCount; ++i) {
            const double open = price;
            price += step(random);
            b.append(1'700'000'000 + 60LL * i, open, std::max(open, price) + 0.2,
                     std::min(open, price) - 0.2, price);
        }
        return b;
    }();
    return walk;
}

BacktestSettings settings()
{
    BacktestSettings s;
    s.contractSize = 100;
    s.spreadPoints = 50;
    return s;
}

// The library's moving-average cross, parameters ready to set.
StrategyText crossText(const std::vector<ParameterRange> &ranges)
{
    TIndicators library;
    QString text, error;
    const TIndicator *cross = library.LoadFromFile(QStringLiteral(QVX_BENCH_LIBRARY))
                                  ? library.FindIndicator(u"MACROSS"_s)
                                  : nullptr;
    if (!cross) {
        std::fprintf(stderr, "no MACROSS in %s\n", QVX_BENCH_LIBRARY);
        std::exit(1);
    }
    cross->GetProgramText(text);
    StrategyText strategy;
    if (!strategy.Prepare(text, ranges, false, error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    return strategy;
}

const std::vector<ParameterRange> OneSet = {{u"SHORT"_s, 10, 10, 0}, {u"LONG"_s, 30, 30, 0}};

// One run: the engine computes the signals, the tester replays them.
void BM_Run(benchmark::State &state)
{
    const QString text = crossText(OneSet).With({10, 30});
    SignalFormula formula(bars());
    std::vector<quint8> signals;
    BacktestResult result;
    QString error;
    for (auto _ : state) {
        formula.Run(text, signals, error);
        RunBacktest(bars(), signals, settings(), result, false);
        benchmark::DoNotOptimize(result.summary.netProfit);
    }
}
BENCHMARK(BM_Run)->Unit(benchmark::kMillisecond);

// The first run of an engine: the bars fed in, then the same as one run. Its series
// are fresh memory, which a run on an engine that ran before reuses.
void BM_FirstRun(benchmark::State &state)
{
    const QString text = crossText(OneSet).With({10, 30});
    std::vector<quint8> signals;
    BacktestResult result;
    QString error;
    for (auto _ : state) {
        SignalFormula formula(bars());
        formula.Run(text, signals, error);
        RunBacktest(bars(), signals, settings(), result, false);
        benchmark::DoNotOptimize(result.summary.netProfit);
    }
}
BENCHMARK(BM_FirstRun)->Unit(benchmark::kMillisecond);

// The replay alone, over signals computed once: what the tester adds to the engine.
void BM_Replay(benchmark::State &state)
{
    SignalFormula formula(bars());
    std::vector<quint8> signals;
    BacktestResult result;
    QString error;
    formula.Run(crossText(OneSet).With({10, 30}), signals, error);
    for (auto _ : state) {
        RunBacktest(bars(), signals, settings(), result, false);
        benchmark::DoNotOptimize(result.summary.netProfit);
    }
}
BENCHMARK(BM_Replay)->Unit(benchmark::kMillisecond);

void BM_TightLoop(benchmark::State &state)
{
    BacktestResult result;
    for (auto _ : state) {
        TightCross(bars(), 10, 30, settings(), result);
        benchmark::DoNotOptimize(result.summary.finalEquity);
    }
}
BENCHMARK(BM_TightLoop)->Unit(benchmark::kMillisecond);

// The processor time of every thread of this process, in seconds.
double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// 1,000 sets: SHORT 2..21 by 1 and LONG 25..74 by 1, on state.range(0) threads.
// cpu_s is a sweep's processor time over all threads: about the same on 8 threads
// as on 1 when they contend for nothing, whatever the machine's load does to the
// wall time; cpus the processors the sweep had on average.
void BM_Optimise(benchmark::State &state)
{
    const ParameterGrid grid({{u"SHORT"_s, 2, 21, 1}, {u"LONG"_s, 25, 74, 1}});
    OptimisationJob job{&bars(), settings(), crossText(grid.ranges()), &grid, int(state.range(0)),
                        nullptr, {}};
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const double startCpu = processSeconds();
        const auto start = std::chrono::steady_clock::now();
        const std::vector<OptimisationRow> rows = RunOptimisation(job);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += processSeconds() - startCpu;
        benchmark::DoNotOptimize(rows.size());
    }
    state.counters["sets"] = double(grid.count());
    state.counters["cpu_s"] = cpu / double(state.iterations());
    state.counters["cpus"] = wall > 0 ? cpu / wall : 0;
}
BENCHMARK(BM_Optimise)->Arg(1)->Arg(8)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

// The engine's run and the tight loop make the same trades, or the ratio means nothing.
bool sameTrades()
{
    QString error;
    SignalFormula formula(bars());
    std::vector<quint8> signals;
    BacktestResult ours, tight;
    if (!formula.Run(crossText(OneSet).With({10, 30}), signals, error))
        return std::fprintf(stderr, "%s\n", qPrintable(error)), false;
    RunBacktest(bars(), signals, settings(), ours, false);
    TightCross(bars(), 10, 30, settings(), tight);
    bool same = ours.trades.size() == tight.trades.size() && !ours.trades.empty();
    for (size_t i = 0; same && i < ours.trades.size(); ++i) {
        const BacktestTrade &a = ours.trades[i], &b = tight.trades[i];
        same = a.side == b.side && a.entryBar == b.entryBar && a.exitBar == b.exitBar &&
               a.reason == b.reason && std::abs(a.profit - b.profit) < 1e-6;
    }
    std::printf("trades: %zu tester, %zu tight loop, %s\n", ours.trades.size(), tight.trades.size(),
                same ? "the same" : "DIFFERENT");
    return same;
}

} // namespace

int main(int argc, char **argv)
{
    if (!sameTrades())
        return 1;
    return runWithRatios(
        argc, argv,
        {{"BM_Run", "BM_TightLoop"},
         {"BM_FirstRun", "BM_TightLoop"},
         {"BM_Optimise/1/iterations:3/real_time", "BM_Optimise/8/iterations:3/real_time"}});
}
