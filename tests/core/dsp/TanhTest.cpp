// The soft clip's tanh is the C library's algorithm written out: its scalar form must give
// the C library's bits on Linux (renders made before it must not change), and its lane
// forms and the clip's runs must give the scalar's bits in every clone, or a render
// would depend on which clone the processor picks.
#include "core/dsp/Clones.h"
#include "core/dsp/SoftClip.h"
#include "core/dsp/Tanh.h"
#include "tests/support/ScopedClone.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using vesk::dsp::Clone;
using vesk::dsp::tanhOf;
using vesk::tolvane::softClip;

namespace
{
    std::uint32_t bitsOf (float x) { return std::bit_cast<std::uint32_t> (x); }

    // The values the tests run through, in chunks of a few thousand so that no test
    // holds them all at once: every 509th bit pattern of a float (NaNs of both signs
    // among them); the edges of tanh's branches and of expm1's beneath it, each side of
    // each; and every float the clip bends from 0.79 to 6 in magnitude, both signs,
    // which reaches every form of both that the clip uses.
    constexpr size_t chunk = 4096;

    std::vector<float> edges()
    {
        std::vector<float> xs;
        const float at[] = { 0.0f, 0x1p-55f, 0x1p-25f, 0.34657359f, 0.5f, 1.0f, 1.03972077f, 2.0f, 22.0f,
                             // about where expm1's k (2x over ln 2) passes 22 to 23 and 56 to 57
                             7.8f, 19.58f, 0.8f, 5.2f,
                             std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity() };
        for (float edge : at)
            for (float x : { edge, std::nextafter (edge, 0.0f), std::nextafter (edge, 1.0e38f) })
            {
                xs.push_back (x);
                xs.push_back (-x);
            }
        xs.push_back (std::numeric_limits<float>::quiet_NaN());
        xs.push_back (-std::numeric_limits<float>::quiet_NaN());
        xs.push_back (std::bit_cast<float> (0x7f800001u)); // a signalling NaN
        return xs;
    }

    template <typename Check>
    void forEachChunk (Check&& check)
    {
        std::vector<float> xs;
        const auto flush = [&]
        {
            while (xs.size() % 16 != 0)
                xs.push_back (0.5f);
            check (xs);
            xs.clear();
        };
        const auto add = [&] (float x)
        {
            xs.push_back (x);
            if (xs.size() == chunk)
                flush();
        };
        for (std::uint64_t bits = 0; bits <= 0xffffffffull; bits += 509)
            add (std::bit_cast<float> ((std::uint32_t) bits));
        for (float x : edges())
            add (x);
        for (std::uint32_t bits = bitsOf (0.79f); bits <= bitsOf (6.0f); ++bits)
        {
            add (std::bit_cast<float> (bits));
            add (-std::bit_cast<float> (bits));
        }
        flush();
    }

    // tanhOfLanes over whole vectors of V, in place; each clone's width compiled for it.
    template <typename V>
    __attribute__ ((always_inline)) inline void tanhOfVectors (float* values, size_t count) noexcept
    {
        constexpr size_t width = (size_t) vesk::dsp::simd::widthOf<V>;
        for (size_t i = 0; i + width <= count; i += width)
        {
            V v;
            vesk::dsp::simd::load (v, values + i);
            vesk::dsp::simd::tanhOfLanes (v);
            vesk::dsp::simd::store (values + i, v);
        }
    }

    void tanhFour (float* values, size_t count) noexcept { tanhOfVectors<vesk::dsp::simd::Four> (values, count); }
    __attribute__ ((target ("avx2"))) void tanhEight (float* values, size_t count) noexcept
    {
        tanhOfVectors<vesk::dsp::simd::Eight> (values, count);
    }
    __attribute__ ((target ("avx512f"))) void tanhSixteen (float* values, size_t count) noexcept
    {
        tanhOfVectors<vesk::dsp::simd::Sixteen> (values, count);
    }
} // namespace

#if defined(__GLIBC__)
TEST (Tanh, ScalarGivesTheBitsOfTheCLibrary)
{
    size_t differing = 0;
    forEachChunk ([&] (const std::vector<float>& xs)
    {
        for (float x : xs)
            if (bitsOf (tanhOf (x)) != bitsOf (std::tanh (x)) && differing++ < 5)
                ADD_FAILURE() << "x = " << x << " (0x" << std::hex << bitsOf (x) << std::dec << "): " << tanhOf (x)
                              << ", the C library " << std::tanh (x);
    });
    EXPECT_EQ (differing, 0u);
}
#endif

TEST (Tanh, LanesGiveTheScalarsBitsOnEveryClone)
{
    struct Width
    {
        const char* name;
        Clone clone;
        void (*lanes) (float*, size_t) noexcept;
    };
    const Width widths[] = { { "four", Clone::baseline, tanhFour },
                             { "eight", Clone::avx2, tanhEight },
                             { "sixteen", Clone::avx512, tanhSixteen } };
    for (const auto& width : widths)
    {
        if (! vesk::dsp::processorRuns (width.clone))
            continue;
        SCOPED_TRACE (width.name);
        size_t differing = 0;
        forEachChunk ([&] (const std::vector<float>& xs)
        {
            auto out = xs;
            width.lanes (out.data(), out.size());
            for (size_t i = 0; i < xs.size(); ++i)
                if (bitsOf (out[i]) != bitsOf (tanhOf (xs[i])) && differing++ < 5)
                    ADD_FAILURE() << "x = " << xs[i] << " (0x" << std::hex << bitsOf (xs[i]) << std::dec << "): lanes "
                                  << out[i] << ", scalar " << tanhOf (xs[i]);
        });
        EXPECT_EQ (differing, 0u);
    }
}

// The runs over the values above, and runs of every length about the
// vectors' widths with quiet, loud and non-finite samples, at several gains.
TEST (SoftClip, RunsGiveTheScalarsBitsOnEveryClone)
{
    std::vector<float> mixed;
    for (int i = 0; i < 70; ++i)
        mixed.push_back (std::sin ((float) i * 0.7f) * ((i % 3) == 0 ? 3.0f : 0.5f));
    mixed[5] = std::numeric_limits<float>::quiet_NaN();
    mixed[21] = -std::numeric_limits<float>::infinity();
    mixed[40] = -0.0f;
    mixed[41] = std::numeric_limits<float>::denorm_min();

    for (Clone clone : { Clone::baseline, Clone::avx2, Clone::avx512 })
    {
        if (! vesk::dsp::processorRuns (clone))
            continue;
        const vesk::test::ScopedClone forced (clone);
        SCOPED_TRACE ((int) clone);

        size_t differing = 0;
        forEachChunk ([&] (const std::vector<float>& xs)
        {
            auto out = xs;
            vesk::tolvane::softClipRun (out.data(), (int) out.size());
            for (size_t i = 0; i < xs.size(); ++i)
                if (bitsOf (out[i]) != bitsOf (softClip (xs[i])) && differing++ < 5)
                    ADD_FAILURE() << "x = " << xs[i] << ": run " << out[i] << ", scalar " << softClip (xs[i]);
        });
        EXPECT_EQ (differing, 0u);

        for (float gain : { 0.0f, 0.5f, 1.0f, 2.0f })
            for (int length = 0; length <= (int) mixed.size(); ++length)
            {
                std::vector<float> scaled (mixed.size(), 7.0f);
                vesk::tolvane::scaleAndClip (mixed.data(), gain, scaled.data(), length);
                auto inPlace = mixed;
                vesk::tolvane::softClipRun (inPlace.data(), length);
                for (int n = 0; n < length; ++n)
                {
                    EXPECT_EQ (bitsOf (scaled[(size_t) n]), bitsOf (softClip (gain * mixed[(size_t) n])))
                        << "gain " << gain << ", length " << length << ", sample " << n;
                    EXPECT_EQ (bitsOf (inPlace[(size_t) n]), bitsOf (softClip (mixed[(size_t) n])))
                        << "length " << length << ", sample " << n;
                }
                for (size_t n = (size_t) length; n < mixed.size(); ++n)
                    EXPECT_EQ (scaled[n], 7.0f) << "written past the run, length " << length;
            }
    }
}
