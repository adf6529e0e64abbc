#include "BenchRatio.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

class RecordingReporter final : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> timePerIteration;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration) {
                // Benchmarks that wait on I/O are compared by wall-clock time.
                const bool realTime = run.benchmark_name().find("/real_time") != std::string::npos;
                timePerIteration[run.benchmark_name()] =
                    realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int runWithRatios(int argc, char **argv,
                  const std::vector<std::pair<const char *, const char *>> &pairs)
{
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto &[ours, baseline] : pairs) {
        const auto a = reporter.timePerIteration.find(ours);
        const auto b = reporter.timePerIteration.find(baseline);
        if (a != reporter.timePerIteration.end() && b != reporter.timePerIteration.end())
            std::printf("ratio %s/%s: %.2f\n", ours, baseline, a->second / b->second);
    }
    benchmark::Shutdown();
    return 0;
}
