#include "backtest/Optimiser.h"

#include "backtest/BacktestRun.h"
#include "backtest/SignalFormula.h"

#include <QThread>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// The work shared by the threads: the next set to take and the rows written.
struct Shared
{
    const OptimisationJob &job;
    SignalFormula &inputs; // the bars, fed once, read by every thread's engine
    std::vector<OptimisationRow> rows;
    std::vector<char> ran;
    // Every thread writes both once a set: each on a cache line of its own, and the
    // lock the caller polls under on another, so that taking a set, counting one and
    // polling do not pull one line to and fro.
    alignas(64) std::atomic<qint64> next{0};
    alignas(64) std::atomic<qint64> done{0};
    alignas(64) std::mutex lock;
    std::condition_variable finished;
    int running = 0;

    bool cancelled() const { return job.cancel && job.cancel->load(); }
};

void work(Shared &shared)
{
    const OptimisationJob &job = shared.job;
    // What a set needs is this thread's own and kept from set to set: the engine and
    // its series, the text, the signals and the trades.
    const std::unique_ptr<SignalFormula> formula = SignalFormula::Reading(shared.inputs);
    QString text;
    std::vector<quint8> signals;
    BacktestResult result;
    const qint64 total = job.grid->count();
    for (qint64 i = shared.next++; i < total && !shared.cancelled(); i = shared.next++) {
        OptimisationRow &row = shared.rows[size_t(i)];
        job.grid->values(i, row.values);
        job.text.With(row.values, text);
        if (formula->Run(text, signals, row.error)) {
            RunBacktest(*job.bars, signals, job.settings, result, false);
            row.summary = result.summary;
        }
        shared.ran[size_t(i)] = 1;
        ++shared.done;
    }
    std::lock_guard<std::mutex> guard(shared.lock);
    --shared.running;
    shared.finished.notify_all();
}

double key(const OptimisationRow &row, OptimisationOrder order)
{
    switch (order) {
    case OptimisationOrder::NetProfit:
        return row.summary.netProfit;
    case OptimisationOrder::ProfitFactor:
        return row.summary.profitFactor;
    case OptimisationOrder::Drawdown:
        return -row.summary.maxDrawdown;
    }
    return 0;
}

} // namespace

std::vector<OptimisationRow> RunOptimisation(const OptimisationJob &job)
{
    SignalFormula inputs(*job.bars);
    Shared shared{job, inputs, {}, {}, {}, {}, {}, {}, 0};
    const qint64 total = job.grid->count();
    shared.rows.resize(size_t(total));
    shared.ran.assign(size_t(total), 0);
    const int threads =
        int(std::clamp<qint64>(job.threads > 0 ? job.threads : QThread::idealThreadCount(), 1,
                               std::max<qint64>(total, 1)));
    shared.running = threads;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work, std::ref(shared));
    {
        std::unique_lock<std::mutex> guard(shared.lock);
        while (!shared.finished.wait_for(guard, std::chrono::milliseconds(100),
                                         [&] { return shared.running == 0; })) {
            guard.unlock();
            if (job.progress)
                job.progress(shared.done.load(), total);
            guard.lock();
        }
    }
    for (std::thread &t : pool)
        t.join();
    if (job.progress)
        job.progress(shared.done.load(), total);
    std::vector<OptimisationRow> rows;
    rows.reserve(size_t(shared.done.load()));
    for (size_t i = 0; i < shared.rows.size(); ++i)
        if (shared.ran[i])
            rows.push_back(std::move(shared.rows[i]));
    return rows;
}

std::vector<size_t> RankRows(const std::vector<OptimisationRow> &rows, OptimisationOrder order)
{
    std::vector<size_t> rank(rows.size());
    for (size_t i = 0; i < rank.size(); ++i)
        rank[i] = i;
    std::stable_sort(rank.begin(), rank.end(),
                     [&](size_t a, size_t b) { return key(rows[a], order) > key(rows[b], order); });
    return rank;
}

void SortRows(std::vector<OptimisationRow> &rows, OptimisationOrder order)
{
    std::vector<OptimisationRow> sorted;
    sorted.reserve(rows.size());
    for (const size_t i : RankRows(rows, order))
        sorted.push_back(std::move(rows[i]));
    rows = std::move(sorted);
}
