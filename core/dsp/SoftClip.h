#pragma once

#include "core/dsp/Tanh.h"
#include "core/dsp/Vectors.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace vesk::tolvane
{

// Passes everything below 0.8 untouched and bends larger values smoothly toward 1,
// so a hot voice, wire loop or mix never leaves the range of the output.
inline float softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude < 0.8f)
        return x;
    return std::copysign (0.8f + 0.2f * dsp::tanhOf ((magnitude - 0.8f) * 5.0f), x);
}

// The largest magnitude's bits that softClip passes untouched: a lane whose magnitude's
// bits lie above these has something to bend, or is not a number.
inline constexpr std::int32_t clipFreeBits = std::bit_cast<std::int32_t> (0.8f) - 1;

// softClip, lane by lane, in place.
template <typename V>
__attribute__ ((always_inline)) inline void softClipLanes (V& lanes) noexcept
{
    using Bits = dsp::simd::BitsOf<V>;
    const V x = lanes;
    const Bits bits = (Bits) x;
    const V magnitude = (V) (bits & 0x7fffffff);
    V bent = (magnitude - 0.8f) * 5.0f;
    dsp::simd::tanhOfLanes (bent);
    bent = 0.8f + 0.2f * bent;
    const V withSign = (V) (((Bits) bent & 0x7fffffff) | (bits & INT32_MIN));
    lanes = magnitude < 0.8f ? x : withSign;
}

// softClip over count samples in place, in vectors as wide as the active clone takes.
void softClipRun (float* samples, int count) noexcept;

// out = softClip (gain * in) over count samples, likewise; out may be in.
void scaleAndClip (const float* in, float gain, float* out, int count) noexcept;

} // namespace vesk::tolvane
