// The chart page template (chartind.dat): the names read from any file are
// written and read back unchanged.
#include "FuzzSupport.h"
#include "charts/ChartTemplateFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList names =
        ChartTemplateFile::Read(fuzz::scratchFile(bytes, QStringLiteral("chartind.dat")));
    if (names.isEmpty())
        fuzz::fail("a template without names");
    const QString again = fuzz::scratchDir() + QStringLiteral("/again.dat");
    if (!ChartTemplateFile::Write(again, names) || ChartTemplateFile::Read(again) != names)
        fuzz::fail("template names do not come back as they were written");
    return 0;
}
