#pragma once

#include "core/dsp/DspUtil.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>

#include <immintrin.h>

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
using SixteenBits = std::int32_t __attribute__ ((vector_size (16 * sizeof (std::int32_t))));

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

// Whether any lane's bits lie above `limit`, as signed words: one compare, where a fold
// of the lanes would take a chain of shuffles first. One for each clone's width, in its
// own instructions; each inlines once the kernel it is called from has been inlined
// into its clone.
inline bool anyAbove (const FourBits& v, std::int32_t limit) noexcept
{
    return _mm_movemask_ps (_mm_castsi128_ps (_mm_cmpgt_epi32 ((__m128i) v, _mm_set1_epi32 (limit)))) != 0;
}

__attribute__ ((target ("avx2"))) inline bool anyAbove (const EightBits& v, std::int32_t limit) noexcept
{
    return _mm256_movemask_ps (_mm256_castsi256_ps (_mm256_cmpgt_epi32 ((__m256i) v, _mm256_set1_epi32 (limit)))) != 0;
}

__attribute__ ((target ("avx512f"))) inline bool anyAbove (const SixteenBits& v, std::int32_t limit) noexcept
{
    return _mm512_cmpgt_epi32_mask ((__m512i) v, _mm512_set1_epi32 (limit)) != 0;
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

// The lanes' own bits: the type a comparison of two V gives.
template <typename V>
using BitsOf = decltype (std::declval<V>() < std::declval<V>());

// Each lane below dsp::tiny in magnitude, or not a number, becomes 0; in place, for
// vectors of any width.
template <typename V>
__attribute__ ((always_inline)) inline void flushLanes (V& v) noexcept
{
    using Bits = BitsOf<V>;
    const auto bits = (Bits) v;
    V least;
    broadcast (least, tiny);
    const Bits keep = (V) (bits & 0x7fffffff) >= least;
    v = (V) (bits & keep);
}

__attribute__ ((always_inline)) inline Four flushed (Four v) noexcept
{
    flushLanes (v);
    return v;
}

// dsp::fastExp2, lane by lane, in place.
template <typename V>
__attribute__ ((always_inline)) inline void fastExp2Lanes (V& v) noexcept
{
    using Bits = BitsOf<V>;
    V low, high, shift;
    broadcast (low, -126.0f);
    broadcast (high, 126.0f);
    broadcast (shift, 12582912.0f);
    // The clamp of FourLanes::min and max: a lane below (above) the bound where either
    // is a NaN takes the bound, exactly as maxps (minps) does.
    const V raised = v > low ? v : low;
    const V x = raised < high ? raised : high;
    const V whole = (x + shift) - shift;
    const V f = x - whole;
    V p;
    broadcast (p, 0.000154035304f);
    for (float c : { 0.00133335581f, 0.00961812911f, 0.0555041087f, 0.240226507f, 0.693147181f, 1.0f })
    {
        V term;
        broadcast (term, c);
        p = p * f + term;
    }
    const Bits exponent = (__builtin_convertvector (whole, Bits) + 127) << 23;
    v = p * (V) exponent;
}

// dsp::fastTanh, lane by lane, in place: both of its forms, and each lane takes the one
// its magnitude calls for.
template <typename V>
__attribute__ ((always_inline)) inline void fastTanhLanes (V& v) noexcept
{
    using Bits = BitsOf<V>;
    // The constants through broadcast: a lambda handing them out would return wide
    // vectors by value.
    V c135135, c17325, c378, c62370, c3150, c28, one, nine, toExp2;
    broadcast (c135135, 135135.0f);
    broadcast (c17325, 17325.0f);
    broadcast (c378, 378.0f);
    broadcast (c62370, 62370.0f);
    broadcast (c3150, 3150.0f);
    broadcast (c28, 28.0f);
    broadcast (one, 1.0f);
    broadcast (nine, 9.0f);
    broadcast (toExp2, -2.88539008f);
    const V x = v;
    const V x2 = x * x;
    const V near = x * (c135135 + x2 * (c17325 + x2 * (c378 + x2))) / (c135135 + x2 * (c62370 + x2 * (c3150 + x2 * c28)));
    const Bits bits = (Bits) x;
    const Bits sign = bits & INT32_MIN;
    const V magnitude = (V) (bits & ~sign);
    V e = toExp2 * magnitude;
    fastExp2Lanes (e);
    const V far = (one - e) / (one + e);
    const V signedFar = (V) ((Bits) far | sign);
    const Bits isNear = x2 < nine;
    v = (V) (((Bits) near & isNear) | ((Bits) signedFar & ~isNear));
}

} // namespace vesk::dsp::simd
