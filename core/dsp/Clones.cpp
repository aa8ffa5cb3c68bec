#include "core/dsp/Clones.h"
#include "core/dsp/CpuFeatures.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace vesk::dsp
{
namespace
{
    Clone widestRun (Clone clone) noexcept
    {
        while (clone != Clone::baseline && ! processorRuns (clone))
            clone = (Clone) ((int) clone - 1);
        return clone;
    }

    Clone fromEnvironment() noexcept
    {
        const char* named = std::getenv ("VESK_CLONE");
        if (named != nullptr)
        {
            for (const auto& [name, clone] : { std::pair { "baseline", Clone::baseline }, std::pair { "avx2", Clone::avx2 },
                                              std::pair { "avx512", Clone::avx512 } })
                if (std::strcmp (named, name) == 0)
                    return widestRun (clone);
        }
        return widestRun (Clone::avx512);
    }

    // Set as the program starts, so the audio thread's first block meets no guard of a
    // first use. Were a kernel to run before that, it would find 0 there, the baseline,
    // which is as right as any.
    std::atomic<int> active { (int) fromEnvironment() };
} // namespace

bool processorRuns (Clone clone) noexcept
{
    switch (clone)
    {
        case Clone::baseline: return true;
        case Clone::avx2: return processorHasAvx2();
        case Clone::avx512: return processorHasAvx512();
    }
    return false;
}

Clone activeClone() noexcept
{
    return (Clone) active.load (std::memory_order_relaxed);
}

void useClone (Clone clone) noexcept
{
    active.store ((int) widestRun (clone), std::memory_order_relaxed);
}

} // namespace vesk::dsp
