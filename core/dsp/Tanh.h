#pragma once

#include "core/dsp/Vectors.h"

#include <bit>
#include <cstdint>

// tanh for the soft clip, computed as the C library on Linux computes tanhf (fdlibm's
// algorithm, through expm1f), written out here so that a vector of lanes gives the bits
// of one call, and a render does not depend on which libm a platform links.
namespace vesk::dsp
{
namespace tanhDetail
{
    constexpr float ln2Hi = 6.9313812256e-01f; // ln 2 in its upper bits: k * ln2Hi is exact
    constexpr float ln2Lo = 9.0580006145e-06f; // the rest of ln 2
    constexpr float invLn2 = 1.4426950216e+00f;
    // The rational approximation of expm1 on [-ln 2 / 2, ln 2 / 2].
    constexpr float q1 = -3.3333335072e-02f, q2 = 1.5873016091e-03f, q3 = -7.9365076090e-05f,
                    q4 = 4.0082177293e-06f, q5 = -2.0109921195e-07f;

    // Bounds on the bits of a magnitude.
    constexpr std::int32_t halfLn2 = 0x3eb17218;
    constexpr std::int32_t threeHalvesLn2 = 0x3f851592;
    constexpr std::int32_t expm1IsX = 0x33000000; // below 2^-25, expm1 (x) rounds to x
    constexpr std::int32_t tanhIsX = 0x24000000;  // below 2^-55, tanh (x) is x (1 + x)
    constexpr std::int32_t tanhOne = 0x3f800000;
    constexpr std::int32_t tanhSaturates = 0x41b00000; // from 22 up, tanh rounds to 1
    constexpr std::int32_t infinityBits = 0x7f800000;

    // Unsigned lanes for the lane forms, spelt out per width: GCC drops a vector_size
    // that depends on a template's parameter.
    template <int width> struct WordsOf;
    template <> struct WordsOf<4> { typedef std::uint32_t type __attribute__ ((vector_size (16))); };
    template <> struct WordsOf<8> { typedef std::uint32_t type __attribute__ ((vector_size (32))); };
    template <> struct WordsOf<16> { typedef std::uint32_t type __attribute__ ((vector_size (64))); };

    inline std::int32_t bitsOf (float x) noexcept { return std::bit_cast<std::int32_t> (x); }
    inline float floatOf (std::int32_t bits) noexcept { return std::bit_cast<float> (bits); }
    // y times 2^k, by its exponent's bits.
    inline float scaledBy (float y, int k) noexcept
    {
        return floatOf ((std::int32_t) ((std::uint32_t) bitsOf (y) + ((std::uint32_t) k << 23)));
    }

    // e^a - 1 for -2 < a < 44, all that tanh asks of it: a = k ln 2 + x with |x| at
    // most ln 2 / 2 (c the rounding error of x), then expm1 (x) from the approximation,
    // then scaled back by 2^k in the form that keeps its precision for that k.
    inline float expm1ForTanh (float a) noexcept
    {
        const std::int32_t bits = bitsOf (a);
        const std::int32_t hx = bits & 0x7fffffff;
        const bool negative = bits < 0;
        float x = a, c = 0.0f;
        int k = 0;
        if (hx > halfLn2)
        {
            float hi, lo;
            if (hx < threeHalvesLn2)
            {
                k = negative ? -1 : 1;
                hi = negative ? a + ln2Hi : a - ln2Hi;
                lo = negative ? -ln2Lo : ln2Lo;
            }
            else
            {
                k = (int) (invLn2 * a + (negative ? -0.5f : 0.5f));
                const float t = (float) k;
                hi = a - t * ln2Hi;
                lo = t * ln2Lo;
            }
            x = hi - lo;
            c = (hi - x) - lo;
        }
        else if (hx < expm1IsX)
        {
            return a;
        }

        const float hfx = 0.5f * x;
        const float hxs = x * hfx;
        const float r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
        const float t = 3.0f - r1 * hfx;
        float e = hxs * ((r1 - t) / (6.0f - x * t));
        if (k == 0)
            return x - (x * e - hxs);
        e = (x * (e - c) - c);
        e -= hxs;
        if (k == -1)
            return 0.5f * (x - e) - 0.5f;
        if (k == 1)
            return x < -0.25f ? -2.0f * (e - (x + 0.5f)) : 1.0f + 2.0f * (x - e);
        if (k <= -2 || k > 56)
            return scaledBy (1.0f - (e - x), k) - 1.0f;
        if (k < 23)
            return scaledBy (floatOf (0x3f800000 - (0x1000000 >> k)) - (e - x), k); // 1 - 2^-k first
        return scaledBy ((x - (e + floatOf ((0x7f - k) << 23))) + 1.0f, k); // 2^-k first
    }
} // namespace tanhDetail

inline float tanhOf (float x) noexcept
{
    using namespace tanhDetail;
    const std::int32_t jx = bitsOf (x);
    const std::int32_t ix = jx & 0x7fffffff;
    if (ix >= infinityBits)
        return jx >= 0 ? 1.0f / x + 1.0f : 1.0f / x - 1.0f; // ±1, or the NaN
    float z;
    if (ix < tanhSaturates)
    {
        if (ix == 0)
            return x;
        if (ix < tanhIsX)
            return x * (1.0f + x);
        const float magnitude = floatOf (ix);
        if (ix >= tanhOne)
        {
            const float t = expm1ForTanh (2.0f * magnitude);
            z = 1.0f - 2.0f / (t + 2.0f);
        }
        else
        {
            const float t = expm1ForTanh (-2.0f * magnitude);
            z = -t / (t + 2.0f);
        }
    }
    else
    {
        z = 1.0f;
    }
    return jx >= 0 ? z : -z;
}

} // namespace vesk::dsp

namespace vesk::dsp::simd
{

// tanhDetail::expm1ForTanh, lane by lane, in place: every form of it, each lane taking
// the one its k calls for.
template <typename V>
__attribute__ ((always_inline)) inline void expm1ForTanhLanes (V& lanes) noexcept
{
    using namespace dsp::tanhDetail;
    using Bits = BitsOf<V>;
    const V a = lanes;
    const Bits bits = (Bits) a;
    const Bits hx = bits & 0x7fffffff;
    const Bits sign = bits & INT32_MIN;

    // k = ±1 multiplies ln2Hi and ln2Lo exactly, and k = 0 leaves x = a: one reduction
    // serves every k.
    const V half = 0.5f + (V) {};
    const Bits rounded = __builtin_convertvector (a * invLn2 + (V) ((Bits) half | sign), Bits);
    const Bits unit = (sign >> 31) | 1;
    const Bits k = hx > halfLn2 ? (hx < threeHalvesLn2 ? unit : rounded) : (Bits) {};
    const V t = __builtin_convertvector (k, V);
    const V hi = a - t * ln2Hi;
    const V lo = t * ln2Lo;
    const V x = hi - lo;
    const V c = (hi - x) - lo;

    const V hfx = 0.5f * x;
    const V hxs = x * hfx;
    const V r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const V t3 = 3.0f - r1 * hfx;
    const V e = hxs * ((r1 - t3) / (6.0f - x * t3));
    const V atZero = x - (x * e - hxs);
    const V e2 = (x * (e - c) - c) - hxs;
    const V atMinusOne = 0.5f * (x - e2) - 0.5f;
    const V atOne = x < -0.25f ? -2.0f * (e2 - (x + 0.5f)) : 1.0f + 2.0f * (x - e2);

    // 2^k by the exponent's bits, added as unsigned words, which wrap where a lane that
    // takes another form would overflow; the shifts' counts kept within a word.
    using Words = typename WordsOf<widthOf<V>>::type;
    const Words exponent = (Words) k << 23;
    const Bits nearK = k < 0 ? (Bits) {} : (k > 31 ? (Bits) {} + 31 : k);
    const Bits farK = k < 0 ? (Bits) {} : (k > 127 ? (Bits) {} + 127 : k);
    const V far = (V) ((Words) (1.0f - (e2 - x)) + exponent) - 1.0f;
    const V near = (V) ((Words) ((V) (0x3f800000 - (0x1000000 >> nearK)) - (e2 - x)) + exponent);
    const V mid = (V) ((Words) ((x - (e2 + (V) ((0x7f - farK) << 23))) + 1.0f) + exponent);

    V result = k < 23 ? near : mid;
    result = (Words) (k + 1) > 57u ? far : result; // k <= -2 or k > 56
    result = k == 1 ? atOne : result;
    result = k == -1 ? atMinusOne : result;
    result = k == 0 ? atZero : result;
    lanes = hx < expm1IsX ? a : result;
}

// dsp::tanhOf, lane by lane, in place, for every value.
template <typename V>
__attribute__ ((always_inline)) inline void tanhOfLanes (V& lanes) noexcept
{
    using namespace dsp::tanhDetail;
    using Bits = BitsOf<V>;
    const V x = lanes;
    const Bits jx = (Bits) x;
    const Bits ix = jx & 0x7fffffff;
    const V magnitude = (V) ix;
    const Bits wide = ix >= tanhOne;
    V t = wide ? 2.0f * magnitude : -2.0f * magnitude;
    expm1ForTanhLanes (t);
    // One quotient serves both forms: 1 - 2 / (t + 2) and -t / (t + 2).
    const V quotient = (wide ? 2.0f + (V) {} : -t) / (t + 2.0f);
    V z = wide ? 1.0f - quotient : quotient;
    z = ix >= tanhSaturates ? 1.0f + (V) {} : z;
    z = jx < 0 ? -z : z;
    z = ix < tanhIsX ? x * (1.0f + x) : z;
    z = ix == 0 ? x : z;
    // ±1 at the infinities; a NaN comes out as 1 / x ± 1 would leave it, quieted.
    const V one = (V) ((Bits) (1.0f + (V) {}) | (jx & INT32_MIN));
    z = ix == infinityBits ? one : z;
    lanes = ix > infinityBits ? x + x : z;
}

} // namespace vesk::dsp::simd
