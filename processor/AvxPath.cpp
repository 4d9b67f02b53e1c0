#include "processor/AvxPath.h"

#include "processor/AvxFloat8.h"

#if HUSHLON_AVX_PATH

bool cpuHasAvx() noexcept
{
    // The explicit init keeps the answer right even when asked from a static constructor.
    static const bool hasAvx = []
    {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx") != 0;
    }();

    return hasAvx;
}

#else

bool cpuHasAvx() noexcept
{
    return false;
}

#endif
