// A broadcast puts the very bits of its value in every lane, in every clone's vectors:
// the mode loops broadcast each sample's impulse and drive, and a -0 or a subnormal
// turned into +0 there would make one clone's render differ from another's.
#include "core/dsp/Clones.h"
#include "core/dsp/Vectors.h"

#include <gtest/gtest.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

using namespace vesk::dsp;
using namespace vesk::dsp::simd;

namespace
{
    // Each width compiled for the clone that uses it; the value read from memory, as the
    // mode loops read theirs, and made in a register.
    template <typename V>
    __attribute__ ((always_inline)) inline void spread (const float* from, std::uint32_t bits, float* out) noexcept
    {
        V v;
        broadcast (v, *from);
        store (out, v);
        broadcast (v, std::bit_cast<float> (bits));
        store (out + widthOf<V>, v);
    }

    void spreadFour (const float* from, std::uint32_t bits, float* out) noexcept { spread<Four> (from, bits, out); }

    __attribute__ ((target ("avx2"))) void spreadEight (const float* from, std::uint32_t bits, float* out) noexcept
    {
        spread<Eight> (from, bits, out);
    }

    __attribute__ ((target ("avx512f"))) void spreadSixteen (const float* from, std::uint32_t bits, float* out) noexcept
    {
        spread<Sixteen> (from, bits, out);
    }
} // namespace

TEST (Vectors, BroadcastKeepsTheBitsOfEveryValueInEveryLane)
{
    const std::uint32_t values[] = {
        0x00000000u, 0x80000000u,             // +0 and -0
        0x00000001u, 0x807fffffu, 0x00400000u, // subnormals, which denormals off would flush in arithmetic
        0x7fc12345u, 0xffc00001u,             // quiet NaNs with payloads
        0x7f812345u,                          // a signalling NaN, which arithmetic would quiet
        0x7f800000u, 0xff800000u,             // infinities
        0x3f800000u, 0xbe4ccccdu, 0x7f7fffffu, 0x00800000u,
    };
    struct Clone
    {
        const char* name;
        int width;
        void (*spread) (const float*, std::uint32_t, float*) noexcept;
        bool runs;
    };
    const Clone clones[] = { { "baseline", 4, spreadFour, true },
                             { "AVX2", 8, spreadEight, processorRuns (vesk::dsp::Clone::avx2) },
                             { "AVX-512", 16, spreadSixteen, processorRuns (vesk::dsp::Clone::avx512) } };

    for (const bool denormalsOff : { false, true })
    {
        const std::unique_ptr<juce::ScopedNoDenormals> noDenormals (denormalsOff ? new juce::ScopedNoDenormals() : nullptr);
        for (const auto& clone : clones)
        {
            if (! clone.runs)
                continue;
            for (const auto bits : values)
            {
                SCOPED_TRACE (std::string (clone.name) + (denormalsOff ? ", denormals off" : "") + ", bits "
                              + juce::String::toHexString ((int) bits).toStdString());
                const float x = std::bit_cast<float> (bits);
                std::vector<float> out ((size_t) (2 * clone.width));
                clone.spread (&x, bits, out.data());
                for (const float lane : out)
                    ASSERT_EQ (std::bit_cast<std::uint32_t> (lane), bits);
            }
        }
    }
}
