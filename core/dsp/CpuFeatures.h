#pragma once

namespace vesk::dsp
{

// Whether the processor runs AVX2 code, for the kernels compiled twice (for plain
// x86-64 and for AVX2), which pick their clone once by this.
inline bool processorHasAvx2() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

inline bool processorHasAvx512() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx512f");
}

} // namespace vesk::dsp
