#pragma once

#include <cmath>
#include <cstdint>

namespace vesk
{

// The 32-bit word that a CC or NRPN link carries beside its target:
// bits 0..2 mode, 3 invert, 4 pickup, 8..19 min and 20..31 max in 4095ths.
// Worked in uint32_t: the max field reaches bit 31.
struct LinkFlags
{
    static constexpr int absolute = 0, relativeTwos = 1, relativeOffset = 2, relativeSignBit = 3, fine14Bit = 4;

    // What a learned link carries: absolute, min 0, max 1.
    static constexpr std::uint32_t learnedWord = 0xfff00000u;

    int mode = absolute;
    float min = 0.0f;
    float max = 1.0f;
    bool invert = false;
    bool pickup = false;

    // A word of exactly 0 reads as the defaults, so a link whose range came out as
    // 0..0 with no other flag behaves as a full-range one.
    static LinkFlags decode (int word) noexcept
    {
        LinkFlags f;
        if (word == 0)
            return f;

        const auto w = static_cast<std::uint32_t> (word);
        f.mode = (int) (w & 7u) > fine14Bit ? fine14Bit : (int) (w & 7u);
        f.invert = (w & 8u) != 0;
        f.pickup = (w & 16u) != 0;
        f.min = (float) ((w >> 8) & 0xfffu) / 4095.0f;
        f.max = (float) ((w >> 20) & 0xfffu) / 4095.0f;
        return f;
    }

    // min and max go in as they come: a value outside 0..1 lands on the nearest end,
    // and a reversed range stays reversed.
    int encode() const noexcept
    {
        const auto w = ((std::uint32_t) mode & 7u)
                     | (invert ? 8u : 0u)
                     | (pickup ? 16u : 0u)
                     | (rangeField (min) << 8)
                     | (rangeField (max) << 20);
        return static_cast<int> (w);
    }

    // value × 4095 in float precision, to the nearest integer with halves to even
    // (0.5 gives 2048), limited to 0..4095.
    static std::uint32_t rangeField (float value) noexcept
    {
        const float scaled = value * 4095.0f;
        if (! (scaled > 0.0f)) // also NaN
            return 0;
        if (scaled >= 4095.0f)
            return 4095;
        return (std::uint32_t) std::nearbyint (scaled);
    }
};

} // namespace vesk
