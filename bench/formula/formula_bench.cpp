// The formula engine's re-run against tight loops of the same definitions
// (TightLoops.h), in one process and in turns: every pair runs engine and loop
// alternately 300 times and compares the medians, so load on the machine hits both
// alike. Single functions at N = 5, 20, 250 and the library's MACD, KDJ, RSI and BOLL
// over 20,000 bars; the chart's per-quote re-run of MA, MACD and KDJ over 1,501 bars;
// the compile of a 10-line formula; the heap growth over 1,000 re-runs.
//
// Before measuring, each loop is checked against the engine's values (within 1e-9
// relative), so a loop cannot drift from the definition it stands for.
#include "TightLoops.h"
#include "formula/Recurrences.h"
#include "formula/TIndicators.h"
#include "formula/Tbian.h"
#include "formula/VectorState.h"
#include "formula/gongsi.h"

#include <QString>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bars = 20000;
constexpr int TickBars = 1501; // the most bars a chart runs its indicators over
constexpr int Runs = 300;
using Series = std::vector<double>;

struct Market
{
    Series high, low, close;
};

const Market &market()
{
    static const Market m = [] {
        Market out;
        std::mt19937 random(5);
        std::normal_distribution<double> step(0.0, 3.0);
        std::uniform_real_distribution<double> spread(0.1, 4.0);
        double price = 1900;
        for (int i = 0; i < Bars; ++i) {
            const double open = price;
            price = std::max(50.0, price + step(random));
            out.close.push_back(price);
            out.high.push_back(std::max(open, price) + spread(random));
            out.low.push_back(std::min(open, price) - spread(random));
        }
        return out;
    }();
    return m;
}

std::unique_ptr<TGS> fedEngine(int bars)
{
    auto gs = std::make_unique<TGS>();
    gs->AddSeriesData(u"close"_s, market().close.data(), bars);
    gs->AddSeriesData(u"high"_s, market().high.data(), bars);
    gs->AddSeriesData(u"low"_s, market().low.data(), bars);
    return gs;
}

QString libraryProgram(const QString &name)
{
    static const std::unique_ptr<TIndicators> library = [] {
        auto l = std::make_unique<TIndicators>();
        l->LoadFromFile(QStringLiteral(QVX_BENCH_LIBRARY));
        return l;
    }();
    QString text;
    if (const TIndicator *indicator = library->FindIndicator(name))
        indicator->GetProgramText(text);
    return text;
}

void fail(const std::string &what)
{
    std::fprintf(stderr, "formula_bench: %s\n", what.c_str());
    std::exit(1);
}

// One measured pair: the engine's run and the tight loop over the same bars, with the
// series each produces under the same names.
struct Pair
{
    std::string name;
    int bars = Bars;
    std::unique_ptr<TGS> gs;
    std::function<void()> engine, tight;
    std::vector<std::pair<QString, const Series *>> outputs; // engine name, loop's values
    double tightNs = 0, engineNs = 0;
};

void checkPair(Pair &p)
{
    p.engine();
    p.tight();
    for (const auto &[name, values] : p.outputs) {
        const Tbian *series = p.gs->FindSeries(name);
        if (!series || series->count() != p.bars)
            fail(p.name + ": the engine has no series " + name.toStdString());
        for (int i = 0; i < p.bars; ++i) {
            const double e = (*series)[i], t = (*values)[size_t(i)];
            if (!(std::fabs(e - t) <= 1e-9 * std::max(1.0, std::fabs(e))))
                fail(p.name + ": " + name.toStdString() + " at bar " + std::to_string(i) +
                     ": engine " + std::to_string(e) + ", tight loop " + std::to_string(t));
        }
    }
}

// A sample is a batch of runs over at least 20,000 bars in all, started with the
// vector unit's upper halves clear (VectorState.h): what one side leaves there must
// not slow the other.
double secondsPerRun(const std::function<void()> &f, int runs)
{
    clearUpperVectorState();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k)
        f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

double median(std::vector<double> v)
{
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void measurePair(benchmark::State &state, Pair *p)
{
    std::vector<double> engine, tight;
    const int batch = (Bars + p->bars - 1) / p->bars;
    bool engineFirst = true;
    for (auto _ : state) {
        double e = 0, t = 0;
        if (engineFirst) {
            e = secondsPerRun(p->engine, batch);
            t = secondsPerRun(p->tight, batch);
        } else {
            t = secondsPerRun(p->tight, batch);
            e = secondsPerRun(p->engine, batch);
        }
        engineFirst = !engineFirst;
        engine.push_back(e);
        tight.push_back(t);
        state.SetIterationTime(e);
    }
    p->engineNs = median(engine) * 1e9 / p->bars;
    p->tightNs = median(tight) * 1e9 / p->bars;
    state.counters["tight_ns_per_bar"] = p->tightNs;
    state.counters["engine_ns_per_bar"] = p->engineNs;
    state.counters["ratio"] = p->engineNs / p->tightNs;
}

std::vector<std::unique_ptr<Pair>> &pairs()
{
    static std::vector<std::unique_ptr<Pair>> all;
    return all;
}

// ---- single functions ------------------------------------------------------------

struct Function
{
    const char *name;
    const char *call; // %1 is N
    void (*tight)(const double *, double *, int, int);
};

const Function Functions[] = {
    {"MA", "MA(C,%1)", TightLoops::ma},
    {"SUM", "SUM(C,%1)", TightLoops::sum},
    {"EMA", "EMA(C,%1)", TightLoops::ema},
    {"SMA", "SMA(C,%1,1)", TightLoops::sma},
    {"HHV", "HHV(C,%1)", TightLoops::hhv},
    {"LLV", "LLV(C,%1)", TightLoops::llv},
    {"WMA", "WMA(C,%1)", TightLoops::wma},
    {"STD", "STD(C,%1)", TightLoops::stdev},
    {"AVEDEV", "AVEDEV(C,%1)", TightLoops::avedev},
};

void addFunction(const Function &f, int window)
{
    auto p = std::make_unique<Pair>();
    p->name = std::string(f.name) + "/" + std::to_string(window);
    p->gs = fedEngine(Bars);
    if (!p->gs->CompileText(u"R:="_s + QString::fromLatin1(f.call).arg(window) + u';') ||
        p->gs->StopLine() != -1)
        fail(p->name + ": the engine does not run it");
    auto y = std::make_shared<Series>(Bars);
    TGS *gs = p->gs.get();
    p->engine = [gs] { gs->Run(); };
    const double *close = gs->FindSeries(u"close"_s)->data();
    p->tight = [y, f, window, close] { f.tight(close, y->data(), Bars, window); };
    p->outputs = {{u"r"_s, y.get()}};
    pairs().push_back(std::move(p));
}

// ---- library formulas ------------------------------------------------------------

// The chart's MA indicator: four running means.
struct MaOut
{
    double *ma1, *ma2, *ma3, *ma4;
};
void libraryMa(const TightLoops::Bars &bars, const MaOut &out)
{
    TightLoops::ma(bars.close, out.ma1, bars.n, 5);
    TightLoops::ma(bars.close, out.ma2, bars.n, 10);
    TightLoops::ma(bars.close, out.ma3, bars.n, 20);
    TightLoops::ma(bars.close, out.ma4, bars.n, 60);
}

template <class Out> struct Outputs
{
    std::array<Series, 4> series;
    explicit Outputs(int bars) { series.fill(Series(size_t(bars))); }
    Out out()
    {
        if constexpr (std::is_same_v<Out, MaOut>)
            return Out{series[0].data(), series[1].data(), series[2].data(), series[3].data()};
        else
            return Out{series[0].data(), series[1].data(), series[2].data()};
    }
};

// The library formula over the first `bars` bars against its fused loop; a tick
// pair replaces the last close before every re-run, as the chart does on a quote.
template <class Out>
void addFormula(const std::string &label, const QString &indicator, int bars, bool tick,
                void (*loop)(const TightLoops::Bars &, const Out &), std::vector<QString> names)
{
    auto p = std::make_unique<Pair>();
    p->name = label;
    p->bars = bars;
    p->gs = fedEngine(bars);
    if (!p->gs->CompileText(libraryProgram(indicator)) || p->gs->StopLine() != -1)
        fail(label + ": the engine does not run it");
    auto out = std::make_shared<Outputs<Out>>(bars);
    TGS *gs = p->gs.get();
    if (tick) {
        const double last = market().close[size_t(bars) - 1];
        p->engine = [gs, last] {
            gs->PutBarValue(u"close"_s, false, last);
            gs->Run();
        };
    } else {
        p->engine = [gs] { gs->Run(); };
    }
    // The loop reads the engine's own input series: the same bars in the same memory.
    const TightLoops::Bars in{gs->FindSeries(u"high"_s)->data(), gs->FindSeries(u"low"_s)->data(),
                              gs->FindSeries(u"close"_s)->data(), bars};
    p->tight = [out, in, loop] { loop(in, out->out()); };
    for (size_t k = 0; k < names.size(); ++k)
        p->outputs.emplace_back(names[k], &out->series[k]);
    pairs().push_back(std::move(p));
}

void registerPairs()
{
    for (const Function &f : Functions)
        for (int window : {5, 20, 250})
            addFunction(f, window);
    using namespace TightLoops;
    addFormula<MacdOut>("MACD", u"MACD"_s, Bars, false, macd, {u"dif"_s, u"dea"_s, u"macd"_s});
    addFormula<KdjOut>("KDJ", u"KDJ"_s, Bars, false, kdj, {u"k"_s, u"d"_s, u"j"_s});
    addFormula<RsiOut>("RSI", u"RSI"_s, Bars, false, rsi, {u"rsi1"_s, u"rsi2"_s, u"rsi3"_s});
    addFormula<BollOut>("BOLL", u"BOLL"_s, Bars, false, boll, {u"boll"_s, u"ub"_s, u"lb"_s});
    addFormula<MaOut>("tick/MA", u"MA"_s, TickBars, true, libraryMa,
                      {u"ma1"_s, u"ma2"_s, u"ma3"_s, u"ma4"_s});
    addFormula<MacdOut>("tick/MACD", u"MACD"_s, TickBars, true, macd,
                        {u"dif"_s, u"dea"_s, u"macd"_s});
    addFormula<KdjOut>("tick/KDJ", u"KDJ"_s, TickBars, true, kdj, {u"k"_s, u"d"_s, u"j"_s});
    for (auto &p : pairs()) {
        checkPair(*p);
        benchmark::RegisterBenchmark(("pair/" + p->name).c_str(), measurePair, p.get())
            ->Iterations(Runs)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
}

// ---- compile and heap ------------------------------------------------------------

const QString TenLines = u"SHORT:=INPUT(2,200,12,12);\r\nLONG:=INPUT(2,200,26,26);\r\n"
                         "MID:=INPUT(2,200,9,9);\r\n"
                         "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\n"
                         "MACD:(DIF-DEA)*2;\r\n"
                         "RSV:=(CLOSE-LLV(LOW,8))/(HHV(HIGH,8)-LLV(LOW,8))*100;\r\n"
                         "K:SMA(RSV,3,1);\r\nD:SMA(K,3,1);\r\nJ:3*K-2*D;\r\n"_s;

void compileTenLines(benchmark::State &state)
{
    TGS gs;
    QStringList program;
    for (auto _ : state)
        benchmark::DoNotOptimize(gs.Translate(TenLines, program));
    state.counters["lines"] = double(program.size());
}
BENCHMARK(compileTenLines)->Unit(benchmark::kMicrosecond);

// Compile, resolve and first run over a chart's bars: what opening an indicator costs.
void compileAndFirstRunTenLines(benchmark::State &state)
{
    std::unique_ptr<TGS> gs = fedEngine(TickBars);
    for (auto _ : state)
        benchmark::DoNotOptimize(gs->CompileText(TenLines));
}
BENCHMARK(compileAndFirstRunTenLines)->Unit(benchmark::kMicrosecond);

// Heap in use, mapped blocks included (every series is one).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void reportMemoryGrowth()
{
    std::unique_ptr<TGS> gs = fedEngine(Bars);
    gs->CompileText(TenLines);
    for (int i = 0; i < 10; ++i)
        gs->Run();
    const size_t before = heapInUse();
    double price = market().close.back();
    for (int i = 0; i < 1000; ++i) {
        gs->PutBarValue(u"close"_s, false, price += 0.01);
        gs->Run();
    }
    const long long growth = static_cast<long long>(heapInUse()) - static_cast<long long>(before);
    std::printf("heap growth over 1000 re-runs of the 10-line formula: %lld bytes\n", growth);
}

void printSummary()
{
    std::printf("\n%-12s %6s %16s %17s %7s\n", "pair", "bars", "tight ns/bar", "engine ns/bar",
                "ratio");
    for (const auto &p : pairs())
        std::printf("%-12s %6d %16.3f %17.3f %7.2f\n", p->name.c_str(), p->bars, p->tightNs,
                    p->engineNs, p->engineNs / p->tightNs);
    for (const auto &p : pairs())
        if (p->name.rfind("tick/", 0) == 0)
            std::printf("re-run of %s over %d bars: %.1f us (tight loop %.1f us)\n",
                        p->name.c_str() + 5, p->bars, p->engineNs * p->bars / 1000,
                        p->tightNs * p->bars / 1000);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    registerPairs();
    reportMemoryGrowth();
    std::printf("the engine's recurrences use a fused multiply-add: %s\n",
                FormulaFunctions::fusedRecurrences() ? "yes" : "no");
    benchmark::RunSpecifiedBenchmarks();
    printSummary();
    benchmark::Shutdown();
    return 0;
}
