// The indicator library (Chart.ind, XML): a library that loads must save and
// load back to the same indicators.
#include "FuzzSupport.h"
#include "formula/TIndicators.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TIndicators library;
    if (!library.LoadFromFile(fuzz::scratchFile(bytes, QStringLiteral("Chart.ind"))))
        return 0;
    for (qsizetype i = 0; i < library.Count(); ++i) {
        QString text;
        library.at(i)->GetEditText(text);
        library.at(i)->GetProgramText(text);
    }
    const QString again = fuzz::scratchDir() + QStringLiteral("/again.ind");
    TIndicators reloaded;
    if (!library.SaveToFile(again) || !reloaded.LoadFromFile(again) ||
        reloaded.encoded() != library.encoded())
        fuzz::fail("a saved indicator library does not load back the same");
    return 0;
}
