// Formula snapshot files (.bin): a snapshot that loads is run, saved and must
// load again.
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
    if (!gs.SaveSnapshot(again) || !reloaded.LoadSnapshot(again))
        fuzz::fail("a saved snapshot does not load");
    return 0;
}
