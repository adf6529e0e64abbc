// The formula engine over 20000 bars against hand-written loops of the same
// definitions in the same run: single functions for N = 5, 20, 250, and a 10-line
// MACD+KDJ program (compile and first run, compile alone, a re-run after one new
// value). Also prints the heap growth over 1,000 re-runs.
#include "BenchRatio.h"
#include "formula/gongsi.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <deque>
#include <malloc.h>
#include <random>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int Bars = 20000;
using Series = std::vector<double>;

struct Data
{
    Series close, high, low;
};

const Data &data()
{
    static const Data d = [] {
        Data out;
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
    return d;
}

void feed(TGS &gs)
{
    gs.AddSeriesData(u"close"_s, data().close.data(), Bars);
    gs.AddSeriesData(u"high"_s, data().high.data(), Bars);
    gs.AddSeriesData(u"low"_s, data().low.data(), Bars);
}

// ---- hand-written loops, one per definition -------------------------------------

void handMa(const Series &x, Series &y, int n)
{
    double sum = 0;
    for (int i = 0; i < Bars; ++i) {
        sum += x[i] - (i >= n ? x[i - n] : 0);
        y[i] = sum / (i + 1 < n ? i + 1 : n);
    }
}

void handSum(const Series &x, Series &y, int n)
{
    double sum = 0;
    for (int i = 0; i < Bars; ++i) {
        sum += x[i] - (i >= n ? x[i - n] : 0);
        y[i] = sum;
    }
}

void handEma(const Series &x, Series &y, int n)
{
    y[0] = x[0];
    for (int i = 1; i < Bars; ++i) {
        const int k = i < n ? i : n;
        y[i] = (2 * x[i] + (k - 1) * y[i - 1]) / (k + 1);
    }
}

void handSma(const Series &x, Series &y, int n)
{
    y[0] = x[0] / n;
    for (int i = 1; i < Bars; ++i)
        y[i] = (x[i] + (n - 1) * y[i - 1]) / n;
}

// The window i-N..i (N+1 bars) with a queue of candidate indices.
template <class Better> void handExtreme(const Series &x, Series &y, int n, Better better)
{
    static std::vector<int> queue(Bars);
    int head = 0, tail = 0;
    for (int i = 0; i < Bars; ++i) {
        while (tail > head && better(x[i], x[queue[tail - 1]]))
            --tail;
        queue[tail++] = i;
        if (queue[head] < i - n)
            ++head;
        y[i] = x[queue[head]];
    }
}

void handHhv(const Series &x, Series &y, int n)
{
    handExtreme(x, y, n, [](double a, double b) { return a > b; });
}

void handLlv(const Series &x, Series &y, int n)
{
    handExtreme(x, y, n, [](double a, double b) { return a < b; });
}

void handWma(const Series &x, Series &y, int n)
{
    double weighted = 0, sum = 0;
    for (int i = 0; i < Bars; ++i) {
        if (i < n) {
            weighted += (i + 1) * x[i];
            sum += x[i];
            y[i] = weighted / ((i + 1.0) * (i + 2) / 2);
        } else {
            weighted += n * x[i] - sum;
            sum += x[i] - x[i - n];
            y[i] = weighted / (n * (n + 1.0) / 2);
        }
    }
}

// Sliding sums of the values and their squares over M = N - 1 bars.
void handStd(const Series &x, Series &y, int n)
{
    const int m = n - 1;
    double s1 = 0, s2 = 0;
    for (int i = 0; i < Bars; ++i) {
        s1 += x[i];
        s2 += x[i] * x[i];
        if (i >= m) {
            s1 -= x[i - m];
            s2 -= x[i - m] * x[i - m];
            y[i] = std::sqrt(std::max(0.0, s2 - s1 * s1 / m) / (m - 1));
        }
    }
}

void handAvedev(const Series &x, Series &y, int n)
{
    const int m = n - 1;
    double sum = 0;
    for (int i = 0; i < Bars; ++i) {
        sum += x[i] - (i >= m ? x[i - m] : 0);
        if (i >= m - 1) {
            const double mean = sum / m;
            double deviation = 0;
            for (int j = i - m + 1; j <= i; ++j)
                deviation += std::fabs(x[j] - mean);
            y[i] = deviation;
        }
    }
}

struct Function
{
    const char *name;
    const char *call; // %1 is N
    void (*hand)(const Series &, Series &, int);
};

const Function Functions[] = {
    {"MA", "MA(C,%1)", handMa},
    {"SUM", "SUM(C,%1)", handSum},
    {"EMA", "EMA(C,%1)", handEma},
    {"SMA", "SMA(C,%1,1)", handSma},
    {"HHV", "HHV(C,%1)", handHhv},
    {"LLV", "LLV(C,%1)", handLlv},
    {"WMA", "WMA(C,%1)", handWma},
    {"STD", "STD(C,%1)", handStd},
    {"AVEDEV", "AVEDEV(C,%1)", handAvedev},
};

void engineFunction(benchmark::State &state, const Function *f)
{
    TGS gs;
    feed(gs);
    const QString call = QString::fromLatin1(f->call).arg(state.range(0));
    if (!gs.CompileText(u"R:="_s + call + u';') || gs.StopLine() != -1)
        state.SkipWithError("compile failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(gs.Run());
}

void handFunction(benchmark::State &state, const Function *f)
{
    Series y(Bars);
    for (auto _ : state) {
        f->hand(data().close, y, int(state.range(0)));
        benchmark::DoNotOptimize(y.data());
    }
}

// ---- the MACD+KDJ program -------------------------------------------------------

const QString MacdKdj = u"SHORT:=INPUT(2,200,12,12);\r\nLONG:=INPUT(2,200,26,26);\r\n"
                        "MID:=INPUT(2,200,9,9);\r\n"
                        "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\n"
                        "MACD:(DIF-DEA)*2;\r\n"
                        "RSV:=(CLOSE-LLV(LOW,8))/(HHV(HIGH,8)-LLV(LOW,8))*100;\r\n"
                        "K:SMA(RSV,3,1);\r\nD:SMA(K,3,1);\r\nJ:3*K-2*D;\r\n"_s;

void handMacdKdj(benchmark::State &state)
{
    Series fast(Bars), slow(Bars), dif(Bars), dea(Bars), macd(Bars), high(Bars), low(Bars),
        rsv(Bars), k(Bars), d(Bars), j(Bars);
    const Data &in = data();
    for (auto _ : state) {
        handEma(in.close, fast, 12);
        handEma(in.close, slow, 26);
        for (int i = 0; i < Bars; ++i)
            dif[i] = fast[i] - slow[i];
        handEma(dif, dea, 9);
        for (int i = 0; i < Bars; ++i)
            macd[i] = (dif[i] - dea[i]) * 2;
        handHhv(in.high, high, 8);
        handLlv(in.low, low, 8);
        for (int i = 0; i < Bars; ++i) {
            const double range = high[i] - low[i];
            rsv[i] = range == 0 ? 0 : (in.close[i] - low[i]) / range * 100;
        }
        handSma(rsv, k, 3);
        handSma(k, d, 3);
        for (int i = 0; i < Bars; ++i)
            j[i] = 3 * k[i] - 2 * d[i];
        benchmark::DoNotOptimize(j.data());
        benchmark::DoNotOptimize(macd.data());
    }
}
BENCHMARK(handMacdKdj);

void engineMacdKdjCompileAndRun(benchmark::State &state)
{
    TGS gs;
    feed(gs);
    for (auto _ : state)
        benchmark::DoNotOptimize(gs.CompileText(MacdKdj));
}
BENCHMARK(engineMacdKdjCompileAndRun);

void engineMacdKdjCompileOnly(benchmark::State &state)
{
    TGS gs;
    QStringList program;
    for (auto _ : state)
        benchmark::DoNotOptimize(gs.Translate(MacdKdj, program));
    state.counters["lines"] = double(program.size());
}
BENCHMARK(engineMacdKdjCompileOnly)->Unit(benchmark::kMicrosecond);

void engineMacdKdjRerun(benchmark::State &state)
{
    TGS gs;
    feed(gs);
    gs.CompileText(MacdKdj);
    double price = data().close.back();
    for (auto _ : state) {
        price += 0.01;
        gs.PutBarValue(u"close"_s, false, price);
        benchmark::DoNotOptimize(gs.Run());
    }
}
BENCHMARK(engineMacdKdjRerun);

// Heap in use, mapped blocks included (every series is one).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap in use before and after 1,000 re-runs of the MACD+KDJ program.
void reportMemoryGrowth()
{
    TGS gs;
    feed(gs);
    gs.CompileText(MacdKdj);
    for (int i = 0; i < 10; ++i)
        gs.Run();
    const size_t before = heapInUse();
    double price = data().close.back();
    for (int i = 0; i < 1000; ++i) {
        gs.PutBarValue(u"close"_s, false, price += 0.01);
        gs.Run();
    }
    const size_t after = heapInUse();
    std::printf("heap in use before 1000 re-runs: %zu bytes, after: %zu bytes, growth: %lld "
                "bytes\n",
                before, after, static_cast<long long>(after) - static_cast<long long>(before));
}

} // namespace

int main(int argc, char **argv)
{
    static std::deque<std::string> names; // stable: the pairs point into it
    std::vector<std::pair<const char *, const char *>> pairs;
    for (const Function &f : Functions) {
        for (int n : {5, 20, 250}) {
            const std::string suffix = std::string(f.name) + "/" + std::to_string(n);
            names.push_back("engine" + suffix);
            benchmark::RegisterBenchmark(names.back().c_str(), engineFunction, &f)->Arg(n);
            names.push_back("hand" + suffix);
            benchmark::RegisterBenchmark(names.back().c_str(), handFunction, &f)->Arg(n);
            // Registered names gain the argument: "engineMA/5/5".
            names.push_back("engine" + suffix + "/" + std::to_string(n));
            names.push_back("hand" + suffix + "/" + std::to_string(n));
            pairs.emplace_back(names[names.size() - 2].c_str(), names.back().c_str());
        }
    }
    pairs.emplace_back("engineMacdKdjCompileAndRun", "handMacdKdj");
    pairs.emplace_back("engineMacdKdjRerun", "handMacdKdj");
    reportMemoryGrowth();
    return runWithRatios(argc, argv, pairs);
}
