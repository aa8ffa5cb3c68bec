// SPRING's chirp against a plain reading of its definition: 16 first-order allpasses in
// series, each y = (0.55 x + x[n-1]) - 0.55 y[n-1], sample by sample, with every stage's
// last input and output flushed between chunks. Every layout of every clone the
// processor runs, and the one each clone picks per chunk length, must give the same
// bits and keep the same states, chunk after chunk, even with the clones taking turns
// on one state.
#include "core/dsp/CpuFeatures.h"
#include "core/effects/SpringChirp.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace chirp = vesk::chirp;

namespace
{
struct Reference
{
    float x[chirp::stages] {};
    float y[chirp::stages] {};

    void run (float* signal, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            float in = signal[i];
            for (int s = 0; s < chirp::stages; ++s)
            {
                const float out = (0.55f * in + x[s]) - 0.55f * y[s];
                x[s] = in;
                y[s] = out;
                in = out;
            }
            signal[i] = in;
        }
        for (int s = 0; s < chirp::stages; ++s)
        {
            x[s] = std::abs (x[s]) < 1.0e-20f ? 0.0f : x[s];
            y[s] = std::abs (y[s]) < 1.0e-20f ? 0.0f : y[s];
        }
    }
};

struct Layout
{
    std::string name;
    chirp::Allpasses run;
};

std::vector<Layout> layoutsHere()
{
    std::vector<std::pair<std::string, const chirp::Kernels*>> clones { { "baseline", &chirp::baseline } };
    if (vesk::dsp::processorHasAvx2())
        clones.push_back ({ "avx2", &chirp::avx2 });
    if (vesk::dsp::processorHasAvx512())
        clones.push_back ({ "avx512", &chirp::avx512 });

    std::vector<Layout> layouts;
    for (const auto& [name, kernels] : clones)
    {
        layouts.push_back ({ name + " as chosen", kernels->allpasses });
        layouts.push_back ({ name + " four at a time", kernels->byFours });
        layouts.push_back ({ name + " wavefront", kernels->wavefront });
        layouts.push_back ({ name + " skewed wavefront", kernels->skewed });
    }
    return layouts;
}

// Lengths around the wavefront's 15 steps of lag and the choices' thresholds, then
// every length from 1 to 64 once.
std::vector<int> chunkLengths()
{
    std::vector<int> lengths { 64, 1, 15, 16, 17, 31, 32, 33, 2, 14, 63, 8, 48, 3, 30, 34, 16, 64 };
    for (int n = 1; n <= chirp::maxChunk; ++n)
        lengths.push_back (n);
    return lengths;
}
} // namespace

TEST (SpringChirp, EveryLayoutOfEveryCloneGivesTheDefinitionsBitsChunkAfterChunk)
{
    const auto layouts = layoutsHere();
    const auto lengths = chunkLengths();

    // Each layout alone, and all of them taking turns on one state.
    for (int turn = -1; turn < (int) layouts.size(); ++turn)
    {
        SCOPED_TRACE (turn < 0 ? std::string ("layouts in turn") : layouts[(size_t) turn].name);
        Reference reference;
        float x[chirp::stages] {}, y[chirp::stages] {};
        juce::Random random (16);
        int chunkNumber = 0;
        // A signal so small that the states flush, then silence, then a loud one.
        for (const float level : { 1.0e-19f, 0.0f, 0.5f, 4.0f })
        {
            for (const int n : lengths)
            {
                float signal[chirp::maxChunk], expected[chirp::maxChunk];
                for (int i = 0; i < n; ++i)
                    signal[i] = expected[i] = (random.nextFloat() - 0.5f) * level;

                reference.run (expected, n);
                const auto& layout = layouts[(size_t) (turn < 0 ? chunkNumber % (int) layouts.size() : turn)];
                layout.run (x, y, signal, n);
                ASSERT_EQ (std::memcmp (signal, expected, sizeof (float) * (size_t) n), 0)
                    << layout.name << ", chunk " << chunkNumber << " of " << n << " samples";
                ASSERT_EQ (std::memcmp (x, reference.x, sizeof (x)), 0) << layout.name << ", x after chunk " << chunkNumber;
                ASSERT_EQ (std::memcmp (y, reference.y, sizeof (y)), 0) << layout.name << ", y after chunk " << chunkNumber;
                ++chunkNumber;
            }
        }
    }
}

TEST (SpringChirp, AQuietTailFlushesToZeroStates)
{
    // After a signal near the flush level and a long silence, every state is exactly 0,
    // in every layout: none is left to decay through the subnormals.
    for (const auto& layout : layoutsHere())
    {
        SCOPED_TRACE (layout.name);
        float x[chirp::stages] {}, y[chirp::stages] {};
        float signal[chirp::maxChunk];
        for (int i = 0; i < chirp::maxChunk; ++i)
            signal[i] = (i % 2 == 0 ? 1.0f : -1.0f) * 3.0e-20f;
        layout.run (x, y, signal, chirp::maxChunk);
        for (int chunk = 0; chunk < 40; ++chunk)
        {
            std::fill (std::begin (signal), std::end (signal), 0.0f);
            layout.run (x, y, signal, 16);
        }
        const float zeros[chirp::stages] {};
        EXPECT_EQ (std::memcmp (x, zeros, sizeof (x)), 0);
        EXPECT_EQ (std::memcmp (y, zeros, sizeof (y)), 0);
    }
}

TEST (SpringChirp, ANotANumberLeavesNoLayoutANotANumberInItsStates)
{
    // A NaN that reached the chirp would ring in its states for ever: every layout, at
    // every chunk length a clone may choose it for, ends the chunk with no NaN left in
    // its states, and all with the same states, so the clones never part ways on what
    // follows.
    const auto layouts = layoutsHere();
    for (const int n : { 1, 5, 9, 16, 31, 32, 64 })
    {
        float firstX[chirp::stages], firstY[chirp::stages];
        for (size_t l = 0; l < layouts.size(); ++l)
        {
            SCOPED_TRACE (layouts[l].name + ", " + std::to_string (n) + " samples");
            float x[chirp::stages] {}, y[chirp::stages] {};
            float signal[chirp::maxChunk];
            for (int i = 0; i < n; ++i)
                signal[i] = 0.25f;
            signal[0] = std::numeric_limits<float>::quiet_NaN();
            layouts[l].run (x, y, signal, n);
            for (int s = 0; s < chirp::stages; ++s)
            {
                EXPECT_FALSE (std::isnan (x[s])) << "x of stage " << s;
                EXPECT_FALSE (std::isnan (y[s])) << "y of stage " << s;
            }
            if (l == 0)
            {
                std::memcpy (firstX, x, sizeof (x));
                std::memcpy (firstY, y, sizeof (y));
            }
            EXPECT_EQ (std::memcmp (x, firstX, sizeof (x)), 0);
            EXPECT_EQ (std::memcmp (y, firstY, sizeof (y)), 0);
        }
    }
}
