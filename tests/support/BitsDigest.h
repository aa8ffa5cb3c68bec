#pragma once

#include <cstdint>
#include <cstring>

namespace vesk::test
{

// FNV-1a over the bits of every float added, in turn: two renders hash alike only when
// they are the same bit for bit (a minus zero or another NaN payload counts).
struct BitsDigest
{
    std::uint64_t value = 1469598103934665603ull;

    void add (const float* samples, int count) noexcept
    {
        for (int i = 0; i < count; ++i)
        {
            std::uint32_t bits;
            std::memcpy (&bits, samples + i, sizeof (bits));
            for (int b = 0; b < 4; ++b)
            {
                value ^= (bits >> (8 * b)) & 0xffu;
                value *= 1099511628211ull;
            }
        }
    }
};

} // namespace vesk::test
