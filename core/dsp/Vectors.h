#pragma once

#include "core/dsp/DspUtil.h"

#include <cstdint>
#include <cstring>

// Vectors of floats for the kernels compiled twice, for plain x86-64 and for AVX2: the
// compiler's vector extension, so one template serves four lanes in SSE and eight in
// AVX. Vectors go in and out through references: a function returning an AVX vector
// would have an ABI of its own in the baseline build.
namespace vesk::dsp::simd
{

using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
using Eight = float __attribute__ ((vector_size (8 * sizeof (float))));
using FourBits = std::int32_t __attribute__ ((vector_size (4 * sizeof (std::int32_t))));
using EightBits = std::int32_t __attribute__ ((vector_size (8 * sizeof (std::int32_t))));

template <typename V>
inline constexpr int widthOf = (int) (sizeof (V) / sizeof (float));

template <typename V>
__attribute__ ((always_inline)) inline void load (V& v, const float* from) noexcept
{
    std::memcpy (&v, from, sizeof (V));
}

template <typename V>
__attribute__ ((always_inline)) inline void store (float* to, const V& v) noexcept
{
    std::memcpy (to, &v, sizeof (V));
}

template <typename V>
__attribute__ ((always_inline)) inline void broadcast (V& v, float x) noexcept
{
    for (int i = 0; i < widthOf<V>; ++i)
        v[i] = x;
}

// Each lane below dsp::tiny in magnitude becomes 0.
__attribute__ ((always_inline)) inline Four flushed (Four v) noexcept
{
    const auto bits = (FourBits) v;
    const auto magnitude = (Four) (bits & FourBits { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff });
    const FourBits keep = magnitude >= Four { tiny, tiny, tiny, tiny };
    return (Four) (bits & keep);
}

} // namespace vesk::dsp::simd
