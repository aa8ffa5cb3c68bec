#pragma once

#include "core/dsp/DspUtil.h"
#include "core/dsp/Vectors.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace vesk::dsp
{

// Four floats worked on at once, for kernels that run four parallel copies of one
// filter (the springs). The compiler's vector extension maps to SSE on x86 and NEON on
// ARM; spelt this way the loops vectorise, where plain float arrays often stay scalar.
struct FourLanes
{
    using Values = float __attribute__ ((vector_size (16)));
    using Bits = std::int32_t __attribute__ ((vector_size (16)));

    Values v;

    static FourLanes load (const float* from) noexcept
    {
        FourLanes lanes;
        std::memcpy (&lanes.v, from, sizeof (Values));
        return lanes;
    }

    void store (float* to) const noexcept { std::memcpy (to, &v, sizeof (Values)); }

    static FourLanes all (float value) noexcept { return { Values { value, value, value, value } }; }
    static Bits allBits (std::int32_t value) noexcept { return Bits { value, value, value, value }; }

    friend FourLanes operator+ (FourLanes a, FourLanes b) noexcept { return { a.v + b.v }; }
    friend FourLanes operator- (FourLanes a, FourLanes b) noexcept { return { a.v - b.v }; }
    friend FourLanes operator* (FourLanes a, FourLanes b) noexcept { return { a.v * b.v }; }

    friend FourLanes operator/ (FourLanes a, FourLanes b) noexcept { return { a.v / b.v }; }

    // a where it is below (above) b, b otherwise: where either is a NaN, and for two
    // zeros. On x86 that is exactly minps (maxps), one instruction; elsewhere it is
    // selected through masks rather than a vector ?:, which not every compiler takes.
    static FourLanes min (FourLanes a, FourLanes b) noexcept
    {
#if defined(__SSE__)
        return { (Values) _mm_min_ps ((__m128) a.v, (__m128) b.v) };
#else
        return select (a.v < b.v, a, b);
#endif
    }

    static FourLanes max (FourLanes a, FourLanes b) noexcept
    {
#if defined(__SSE__)
        return { (Values) _mm_max_ps ((__m128) a.v, (__m128) b.v) };
#else
        return select (a.v > b.v, a, b);
#endif
    }

    static FourLanes select (Bits mask, FourLanes whereSet, FourLanes elsewhere) noexcept
    {
        return { (Values) (((Bits) whereSet.v & mask) | ((Bits) elsewhere.v & ~mask)) };
    }

    // The rational soft clip of dsp::saturate, lane by lane.
    FourLanes saturated() const noexcept
    {
        const FourLanes y = min (max (*this, all (-3.0f)), all (3.0f));
        const FourLanes y2 = y * y;
        return y * (all (27.0f) + y2) / (all (27.0f) + all (9.0f) * y2);
    }

    // Each lane truncated toward zero into whole, and what is left over.
    FourLanes split (std::int32_t* whole) const noexcept
    {
        const Bits truncated = __builtin_convertvector (v, Bits);
        std::memcpy (whole, &truncated, sizeof (Bits));
        return { v - __builtin_convertvector (truncated, Values) };
    }

    // dsp::fastExp2, lane by lane.
    FourLanes exp2() const noexcept
    {
        FourLanes lanes = *this;
        simd::fastExp2Lanes (lanes.v);
        return lanes;
    }

    // dsp::fastTanh, lane by lane: both of its forms, and each lane takes the one its
    // magnitude calls for.
    FourLanes tanh() const noexcept
    {
        FourLanes lanes = *this;
        simd::fastTanhLanes (lanes.v);
        return lanes;
    }

    // Each lane below `tiny` in magnitude becomes 0.
    FourLanes flushed() const noexcept { return { simd::flushed (v) }; }
};

} // namespace vesk::dsp
