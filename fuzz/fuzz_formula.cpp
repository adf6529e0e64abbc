// The formula language: a program (UTF-8 after the first byte) compiled and run
// over 0 to 300 bars (the first byte picks how many), run again as the chart
// does after a quote, and once more with a new bar.
#include "FuzzSupport.h"
#include "formula/gongsi.h"

#include <cmath>
#include <vector>

namespace {

constexpr int BarCounts[] = {0, 1, 2, 5, 30, 300};

void feedBars(TGS &gs, int count)
{
    std::vector<double> date, time, open, high, low, close, vol;
    for (int i = 0; i < count; ++i) {
        const double mid = 100 + 10 * std::sin(i * 0.37) + i * 0.05;
        date.push_back(20240101 + i / 24 % 28);
        time.push_back(i % 24 * 100 + 30);
        open.push_back(mid - 0.4);
        high.push_back(mid + 1.1);
        low.push_back(mid - 1.3);
        close.push_back(mid + 0.2);
        vol.push_back(1000 + i % 7 * 100);
    }
    const std::pair<const char *, std::vector<double> *> series[] = {
        {"date", &date}, {"time", &time},   {"open", &open}, {"high", &high},
        {"low", &low},   {"close", &close}, {"vol", &vol}};
    for (const auto &[name, values] : series)
        gs.AddSeriesData(QString::fromLatin1(name), values->data(), int(values->size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const int bars = BarCounts[in.byte() % std::size(BarCounts)];
    const QString program = QString::fromUtf8(in.rest());
    TGS gs;
    gs.SetMessageSink([](const QString &) {});
    feedBars(gs, bars);
    if (!gs.CompileText(program))
        return 0;
    gs.Run();
    gs.ParameterLines();
    gs.PutBarValue(QStringLiteral("date"), true, 20240301);
    for (const char *name : {"time", "open", "high", "low", "close", "vol"})
        gs.PutBarValue(QString::fromLatin1(name), true, 101);
    gs.Run();
    return 0;
}
