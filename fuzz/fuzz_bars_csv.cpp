// Bars CSV files (qvxcli bars --csv, qvxpro --render-chart): every file reads
// into bars in ascending time order or fails with a reason.
#include "FuzzSupport.h"
#include "charts/BarsCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<TChartData> bars;
    QString error;
    if (!BarsCsv::Read(fuzz::scratchFile(bytes, QStringLiteral("bars.csv")), bars, error)) {
        if (error.isEmpty())
            fuzz::fail("a refused bars file gives no reason");
        return 0;
    }
    for (qsizetype i = 1; i < bars.size(); ++i) {
        if (bars[i - 1].Time > bars[i].Time)
            fuzz::fail("bars out of time order");
    }
    return 0;
}
