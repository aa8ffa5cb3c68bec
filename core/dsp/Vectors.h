#pragma once

#include "core/dsp/DspUtil.h"

#include <cstdint>
#include <cstring>
#include <utility>

// Vectors of floats for the cloned kernels (core/dsp/Clones.h): the compiler's vector
// extension, so one template serves four lanes in SSE, eight in AVX and sixteen in
// AVX-512. Eight and Sixteen belong only in the AVX2 and AVX-512 clones. Vectors go in
// and out through references: a function returning an AVX vector would have an ABI of
// its own in the baseline build.
namespace vesk::dsp::simd
{

using Four = float __attribute__ ((vector_size (4 * sizeof (float))));
using Eight = float __attribute__ ((vector_size (8 * sizeof (float))));
using Sixteen = float __attribute__ ((vector_size (16 * sizeof (float))));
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

namespace detail
{
    template <typename V, std::size_t... lane>
    __attribute__ ((always_inline)) inline void splat (V& v, float x, std::index_sequence<lane...>) noexcept
    {
        v = V { ((void) lane, x)... };
    }
} // namespace detail

// x in every lane, bit for bit (a -0, a NaN's payload, a subnormal even with denormals
// off), in one instruction: a shuffle in SSE, a broadcast in AVX. Not x + V {}, which
// turns -0 into +0. GCC builds a wide vector in a template compiled for plain x86-64
// from four inserts per half, so it is given the broadcast itself.
template <typename V>
__attribute__ ((always_inline)) inline void broadcast (V& v, float x) noexcept
{
#if defined(__GNUC__) && ! defined(__clang__)
    if constexpr (widthOf<V> > 4)
    {
        asm ("vbroadcastss %1, %0" : "=v"(v) : "vm"(x));
        return;
    }
#endif
    detail::splat (v, x, std::make_index_sequence<(std::size_t) widthOf<V>> {});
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
