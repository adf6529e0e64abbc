// Formula snapshot files (.bin): a snapshot that loads is run; when it holds any
// series it must save (an empty input table saves nothing by design) and load again.
#include "FuzzSupport.h"
#include "formula/gongsi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TGS gs;
    gs.SetMessageSink([](const QString &) {});
    if (!gs.LoadSnapshot(fuzz::scratchFile(bytes, QStringLiteral("input.bin"))))
        return 0;
    gs.Run();
    const QString again = fuzz::scratchDir() + QStringLiteral("/again.bin");
    TGS reloaded;
    reloaded.SetMessageSink([](const QString &) {});
    if (gs.InputSeries().empty())
        return 0;
    if (!gs.SaveSnapshot(again) || !reloaded.LoadSnapshot(again))
        fuzz::fail("a snapshot with series does not save and load again");
    return 0;
}
