// Bar replies of the chart data server, then live quotes folded into the bars.
// The input is a byte that picks the period, a 16-bit length and the reply's bars
// (the header of the store's own request goes before them), then 45-byte quote
// records.
#include "FuzzSupport.h"
#include "charts/UChartData.h"
#include "quotes/TTickData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    constexpr int Periods[] = {1, 5, 15, 30, 60, 240, 1440, 10080, 43200}; // minutes
    fuzz::Input in(data, size);
    const int period = Periods[in.byte() % std::size(Periods)];
    TChartDataContainer bars;
    bars.SymbolCode = QStringLiteral("XAUUSD");
    bars.SetRequest(TChartDataContainer::MakeRequest(QStringLiteral("XAUUSD"), period, 2, 8));
    bars.HandleReply(bars.Request() + in.chunk());
    for (QByteArray record = in.take(TTickData::RecordSize);
         record.size() == TTickData::RecordSize; record = in.take(TTickData::RecordSize))
        bars.ApplyTick(TTickData::decode(record.constData()));
    for (const TChartSeries &series : bars.Series())
        if (series.values.size() > TChartSeries::MaxValues)
            fuzz::fail("a series is longer than the chart takes");
    return 0;
}
