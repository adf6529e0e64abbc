#include "formula/VectorState.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>

namespace {

__attribute__((target("avx"))) void zeroUpper()
{
    _mm256_zeroupper();
}

const bool HasAvx = __builtin_cpu_supports("avx");

} // namespace

void clearUpperVectorState()
{
    if (HasAvx)
        zeroUpper();
}
#else
void clearUpperVectorState() {}
#endif
