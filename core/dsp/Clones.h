#pragma once

namespace vesk::dsp
{

// The builds of the kernels compiled more than once (the mode loops, a voice's mix, the
// springs' dispersion): for plain x86-64, for AVX2 and for AVX-512. Every clone does the
// same operations in the same order, so all give the same bits; the widest the
// processor runs is the fastest.
enum class Clone : int { baseline = 0, avx2 = 1, avx512 = 2 };

// Whether this processor runs the clone's instructions.
bool processorRuns (Clone clone) noexcept;

// The clone every cloned kernel runs: the widest this processor runs, unless the
// environment variable VESK_CLONE named a narrower one ("baseline", "avx2" or "avx512")
// when the program started, so that renders can be compared across clones on one
// machine. Real-time safe.
Clone activeClone() noexcept;

// Of three builds of one kernel, the one for activeClone(). Real-time safe.
template <typename Build>
const Build& byClone (const Build& baseline, const Build& avx2, const Build& avx512) noexcept
{
    switch (activeClone())
    {
        case Clone::avx512: return avx512;
        case Clone::avx2: return avx2;
        case Clone::baseline: break;
    }
    return baseline;
}

// Every cloned kernel runs `clone` from now on, or the widest the processor runs below
// it; for tests that hold the clones to the same render. Call it while no audio runs.
void useClone (Clone clone) noexcept;

} // namespace vesk::dsp
