// Reading an INI file of 20,000 keys in one section: IniFile against the least
// any reader does, decoding the file and cutting it into trimmed lines. A ratio
// near 1 says the key lookups cost little beside it: reading stays linear.
#include "BenchRatio.h"
#include "foundation/IniFile.h"
#include "foundation/TextCodec.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int KeyCount = 20000;

const QString &iniPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("big.ini"));
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly))
            std::abort();
        file.write("[Big]\r\n");
        for (int i = 0; i < KeyCount; ++i)
            file.write(QByteArray("Key") + QByteArray::number(i) + '=' + QByteArray::number(i) +
                       "\r\n");
        return p;
    }();
    return path;
}

void BM_IniFileRead(benchmark::State &state)
{
    for (auto _ : state) {
        const IniFile ini(iniPath());
        benchmark::DoNotOptimize(ini.readInteger(QStringLiteral("Big"), QStringLiteral("Key19999"), 0));
    }
}
BENCHMARK(BM_IniFileRead)->Unit(benchmark::kMillisecond);

void BM_DecodeAndSplit(benchmark::State &state)
{
    for (auto _ : state) {
        QFile file(iniPath());
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        qsizetype total = 0;
        for (const QString &line : fromCp936(file.readAll()).split(u'\n'))
            total += line.trimmed().size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DecodeAndSplit)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (IniFile(iniPath()).readInteger(QStringLiteral("Big"), QStringLiteral("Key19999"), -1) !=
        KeyCount - 1) {
        std::fprintf(stderr, "IniFile does not find the last key\n");
        return EXIT_FAILURE;
    }
    return runWithRatios(argc, argv, {{"BM_IniFileRead", "BM_DecodeAndSplit"}});
}
