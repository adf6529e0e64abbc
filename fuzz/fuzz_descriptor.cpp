// Distribution.dst: what loads must save and load again to the same record.
#include "FuzzSupport.h"
#include "launcher/USoftDistribution.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TSoftDistribution dist;
    if (!dist.Load(fuzz::scratchFile(bytes, QStringLiteral("Distribution.dst"))))
        return 0;
    dist.Statement();
    const QString again = fuzz::scratchDir() + QStringLiteral("/again.dst");
    if (!dist.Save(again))
        return 0; // a picture or text too large for the record: refused, not written
    TSoftDistribution reloaded;
    if (!reloaded.Load(again) || reloaded.encoded() != dist.encoded())
        fuzz::fail("a saved descriptor does not load back the same");
    return 0;
}
