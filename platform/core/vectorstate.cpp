#include "platform/core/vectorstate.h"

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>

namespace orv {
namespace {

// Only this function is built for AVX; it runs only where the CPU has it.
__attribute__((target("avx"))) void zeroUpperHalves()
{
    _mm256_zeroupper();
}

bool cpuHasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

} // namespace

void clearUpperVectorState()
{
    static const bool hasAvx = cpuHasAvx();
    if (hasAvx)
        zeroUpperHalves();
}

} // namespace orv
#else

namespace orv {

void clearUpperVectorState() {}

} // namespace orv
#endif
