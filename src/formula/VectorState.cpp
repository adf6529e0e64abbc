#include "formula/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

} // namespace

bool processorHasAvx()
{
    // Asked once, after the processor's features are known, whoever calls first.
    static const bool avx = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") != 0;
    }();
    return avx;
}

bool processorHasFma()
{
    static const bool fma = processorHasAvx() && __builtin_cpu_supports("fma") != 0;
    return fma;
}

void clearUpperVectorState()
{
    if (processorHasAvx())
        zeroUpper();
}
#else
bool processorHasAvx()
{
    return false;
}

bool processorHasFma()
{
    return false;
}

void clearUpperVectorState() {}
#endif
