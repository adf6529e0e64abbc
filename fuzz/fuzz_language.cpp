// Language files: the binary .lng the terminal loads (first byte even) and the
// UTF-8 source form the build compiles (odd). A source that parses must format
// to text that parses to the same entries.
#include "FuzzSupport.h"
#include "model/LangSource.h"
#include "model/USYSResources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensureApp();
    fuzz::Input in(data, size);
    const bool source = in.byte() & 1;
    const QByteArray bytes = in.rest();
    if (!source) {
        TSYSResources table;
        table.FileName = fuzz::scratchFile(bytes, QStringLiteral("Simplified.lng"));
        table.LoadFromFile();
        table.GetText(QString(), QStringLiteral("SendOK"), QStringLiteral("-"));
        table.GetTextById(QString(), 10001, QStringLiteral("-"));
        table.encoded();
        return 0;
    }
    QList<LangEntry> entries;
    if (!ParseLangSource(QString::fromUtf8(bytes), entries))
        return 0;
    QList<LangEntry> again;
    if (!ParseLangSource(FormatLangSource(entries), again) || again != entries)
        fuzz::fail("a formatted language source does not parse back the same");
    return 0;
}
