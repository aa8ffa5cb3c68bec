// The lane-by-lane forms of the scalar helpers must give the scalar's bits in every
// lane: SPRING runs the lane forms, and a render must not depend on which form a
// kernel happens to use.
#include "core/dsp/Clones.h"
#include "core/dsp/FourLanes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using vesk::dsp::FourLanes;

namespace
{
    // A sweep across both sides of every branch and clamp, and the awkward values.
    std::vector<float> inputs()
    {
        std::vector<float> xs;
        // The bound is on x itself, so this coarse sweep covers both signs and runs past the 3 and
        // 126 edges below.
        for (float x = -140.0f; x <= 140.0f; x += 0.37f)
            xs.push_back (x);
        // Each addition rounds, so neither sweep can be relied on to land exactly on 0 or 3; such
        // values are pushed by hand below.
        for (float x = -4.0f; x <= 4.0f; x += 0.001f)
            xs.push_back (x);
        // Each edge goes in with its neighbour towards zero and its neighbour away from it, in
        // both signs: six values per edge.
        for (float edge : { 3.0f, 126.0f, 1.0e-30f, 1.0e30f })
            for (float x : { edge, std::nextafter (edge, 0.0f), std::nextafter (edge, 1.0e38f) })
            {
                xs.push_back (x);
                xs.push_back (-x);
            }
        xs.push_back (0.0f);
        xs.push_back (-0.0f);
        xs.push_back (std::numeric_limits<float>::infinity());
        xs.push_back (-std::numeric_limits<float>::infinity());
        xs.push_back (std::numeric_limits<float>::quiet_NaN());
        // expectSameBits loads four floats at a time, so a length that is not a multiple of four
        // would make its last load read past the end.
        while (xs.size() % 4 != 0)
            xs.push_back (0.5f);
        return xs;
    }

    // Results are compared as integers: as floats, -0 would equal +0 and a NaN would never equal
    // itself.
    template <typename Lanes, typename Scalar>
    void expectSameBits (Lanes lanes, Scalar scalar)
    {
        const auto xs = inputs();
        for (size_t i = 0; i < xs.size(); i += 4)
        {
            float out[4];
            lanes (FourLanes::load (xs.data() + i)).store (out);
            for (size_t k = 0; k < 4; ++k)
            {
                const float x = xs[i + k];
                EXPECT_EQ (std::bit_cast<std::uint32_t> (out[k]), std::bit_cast<std::uint32_t> (scalar (x)))
                    << "x = " << x << ": lanes " << out[k] << ", scalar " << scalar (x);
            }
        }
    }

    // SPRING's AVX-512 clone saturates its drive sixteen lanes at a time.
    __attribute__ ((target ("avx512f"))) void tanhThenFlushSixteen (float* values) noexcept
    {
        // The function is compiled for AVX-512 whatever the rest of the build targets, so a caller
        // must check the processor first or risk an illegal instruction.
        vesk::dsp::simd::Sixteen v;
        vesk::dsp::simd::load (v, values);
        vesk::dsp::simd::fastTanhLanes (v);
        vesk::dsp::simd::flushLanes (v);
        vesk::dsp::simd::store (values, v);
    }
} // namespace

TEST (FourLanes, TanhGivesFastTanhsBitsInEveryLane)
{
    expectSameBits ([] (FourLanes x) { return x.tanh(); }, [] (float x) { return vesk::dsp::fastTanh (x); });
}

TEST (FourLanes, Exp2GivesFastExp2sBitsInEveryLane)
{
    expectSameBits ([] (FourLanes x) { return x.exp2(); }, [] (float x) { return vesk::dsp::fastExp2 (x); });
}

TEST (FourLanes, SaturatedGivesSaturatesBitsInEveryLane)
{
    expectSameBits ([] (FourLanes x) { return x.saturated(); }, [] (float x) { return vesk::dsp::saturate (x); });
}

TEST (FourLanes, SixteenLanesGiveTheBitsOfTanhAndFlush)
{
    if (! vesk::dsp::processorRuns (vesk::dsp::Clone::avx512))
        GTEST_SKIP() << "no AVX-512 here";
    auto xs = inputs();
    for (float edge : { vesk::dsp::tiny, 1.0e-21f, 1.0e-40f })
        for (float x : { edge, std::nextafter (edge, 0.0f), std::nextafter (edge, 1.0f) })
        {
            xs.push_back (x);
            xs.push_back (-x);
        }
    // inputs() pads only to a multiple of four and the edges add more, while the loop below copies
    // sixteen at a time.
    while (xs.size() % 16 != 0)
        xs.push_back (0.25f);
    // A NaN fails the comparison and becomes +0, and so does a small negative: the lanes must drop
    // its sign bit too.
    const auto flushedScalar = [] (float x) { return std::abs (x) >= vesk::dsp::tiny ? x : 0.0f; };
    for (size_t i = 0; i < xs.size(); i += 16)
    {
        float out[16];
        // The lanes work in place, so they get a copy and xs keeps the inputs for the scalar.
        std::copy (xs.begin() + (long) i, xs.begin() + (long) i + 16, out);
        tanhThenFlushSixteen (out);
        for (size_t k = 0; k < 16; ++k)
        {
            const float x = xs[i + k];
            const float expected = flushedScalar (vesk::dsp::fastTanh (x));
            EXPECT_EQ (std::bit_cast<std::uint32_t> (out[k]), std::bit_cast<std::uint32_t> (expected))
                << "x = " << x << ": lanes " << out[k] << ", scalar " << expected;
        }
    }
}
