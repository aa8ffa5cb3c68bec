// The crossing's arithmetic on its own: tide shapes, block beats, the pad's corners and
// the two vectors one block hands the engines.
#include "processor/vaiven/Crossing.h"
#include "core/params/ParamSpec.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vesk::tolvane;
using namespace vesk::vaiven;

TEST (Crossing, BlockBeatsCountOddTempos)
{
    struct Case { double tempo; double beats; };
    // 24000 samples at 48 kHz: half a second.
    const Case cases[] = { { 120, 1.0 }, { 0, 1.0 }, { -5, 1.0 }, { 10, 20.0 / 120 }, { 20, 20.0 / 120 },
                           { 999, 999.0 / 120 }, { 5000, 999.0 / 120 }, { std::nan (""), 1.0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (blockBeats (24000, 48000.0, c.tempo), c.beats) << c.tempo;
    EXPECT_EQ (blockBeats (512, 0.0, 120.0), 0.0);
}

TEST (Crossing, TablesOfTideRatesAndCrossings)
{
    const double tides[] = { 1, 2, 4, 8, 16, 32, 64, 128, 256 };
    const double crossings[] = { 0, 0.25, 1, 2, 4, 8, 16, 32, 64 };
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ (tideBeats (i), tides[i]);
        EXPECT_EQ (crossingBeats (i), crossings[i]);
    }
    EXPECT_EQ (tideBeats (-3), 1.0);
    EXPECT_EQ (tideBeats (40), 256.0);
    EXPECT_EQ (crossingBeats (9), 64.0);
}

TEST (Crossing, TideShapesAlongTheRoute)
{
    struct Case { int shape; double f; int m; float y; };
    const Case cases[] = {
        { 0, 0.0, 4, 0.0f }, { 0, 0.5, 4, 1.0f }, { 0, 0.25, 4, 0.5f }, { 7, 0.5, 4, 1.0f }, // other shapes act as SINE
        { 1, 0.3, 3, 0.3f }, { 1, 0.99, 3, 0.99f },
        { 2, 0.0, 4, 0.0f }, { 2, 0.26, 4, 1.0f / 3 }, { 2, 0.5, 4, 2.0f / 3 }, { 2, 0.99, 4, 1.0f },
        { 2, 0.49, 2, 0.0f }, { 2, 0.5, 2, 1.0f },
        // HOLD on 3 shores: t = 2 (1 - |2f - 1|); rests for the first half of each segment.
        { 3, 0.0, 3, 0.0f }, { 3, 0.1, 3, 0.0f }, { 3, 0.1875, 3, 0.25f }, { 3, 0.25, 3, 0.5f },
        { 3, 0.3, 3, 0.5f }, { 3, 0.5, 3, 1.0f }, { 3, 0.9, 3, 0.0f },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tideRoutePosition (c.shape, c.f, c.m), c.y, 1.0e-6f) << c.shape << " " << c.f << " " << c.m;
}

TEST (Crossing, TideShapesOnThePad)
{
    struct Case { int shape; double f; Point centre; Point puck; };
    const Case cases[] = {
        { 0, 0.0, { 0.5f, 0.5f }, { 0.8f, 0.5f } },  { 0, 0.25, { 0.5f, 0.5f }, { 0.5f, 0.8f } },
        { 0, 0.5, { 0.7f, 0.3f }, { 0.4f, 0.3f } },
        { 1, 0.25, { 0.5f, 0.5f }, { 0.8f, 0.5f } }, { 1, 0.125, { 0.5f, 0.5f }, { 0.5f + 0.3f * 0.70710678f, 0.68f } },
        { 2, 0.1, {}, { 0, 0 } }, { 2, 0.3, {}, { 1, 0 } }, { 2, 0.6, {}, { 1, 1 } }, { 2, 0.9, {}, { 0, 1 } },
        { 3, 0.1, {}, { 0, 0 } }, { 3, 0.1875, {}, { 0.5f, 0 } }, { 3, 0.3, {}, { 1, 0 } }, { 3, 0.8, {}, { 0, 1 } }, { 3, 0.99, {}, { 0, 1.0f - 0.92f * 0.92f * (3.0f - 1.84f) } },
    };
    for (const auto& c : cases)
    {
        const auto p = tidePuck (c.shape, c.f, c.centre);
        EXPECT_NEAR (p.x, c.puck.x, 2.0e-3f) << c.shape << " " << c.f;
        EXPECT_NEAR (p.y, c.puck.y, 2.0e-3f) << c.shape << " " << c.f;
    }
}

TEST (Crossing, TheCornerPairKeepsEachEngineOnItsCorner)
{
    // The puck moves from A towards B and on to D; the pair after each point.
    struct Case { Point puck; int first; int second; };
    const Case path[] = {
        { { 0, 0 }, 0, 1 },         // only A weighs; the pair stays
        { { 0.6f, 0 }, 0, 1 },
        { { 0.7f, 0.1f }, 0, 1 },   // A is still the second heaviest: engine A keeps it
        { { 0.9f, 0.2f }, 3, 1 },   // B and D are the two heaviest: D takes A's place
        { { 1, 0.7f }, 3, 1 },      // engine B keeps B throughout
        { { 1, 1 }, 3, 0 },         // all weight on D; the first of the weightless joins
    };
    int pair[2] = { 0, 1 };
    for (const auto& c : path)
    {
        float w[4];
        cornerWeights (c.puck, w);
        updateCornerPair (pair, w);
        EXPECT_EQ (pair[0], c.first) << c.puck.x << " " << c.puck.y;
        EXPECT_EQ (pair[1], c.second) << c.puck.x << " " << c.puck.y;
    }

    // Straight to D from the start: D takes the place of B, the member A is not.
    int fresh[2] = { 0, 1 };
    float w[4];
    cornerWeights ({ 1, 1 }, w);
    updateCornerPair (fresh, w);
    EXPECT_EQ (fresh[0], 0);
    EXPECT_EQ (fresh[1], 3);

    // Neither of the two heaviest held: the heaviest (C) replaces the lighter member (B),
    // then the second (D) the member that is not C.
    int both[2] = { 0, 1 };
    const float weights[4] = { 0.1f, 0.05f, 0.5f, 0.35f };
    updateCornerPair (both, weights);
    EXPECT_EQ (both[0], 3);
    EXPECT_EQ (both[1], 2);

    float at[4];
    cornerWeights ({ 0.25f, 0.5f }, at);
    EXPECT_FLOAT_EQ (at[0], 0.375f);
    EXPECT_FLOAT_EQ (at[1], 0.125f);
    EXPECT_FLOAT_EQ (at[2], 0.375f);
    EXPECT_FLOAT_EQ (at[3], 0.125f);
}

namespace
{
    // A ferry whose shores B and C hold 0.2 and 0.8 everywhere, with knobs at 0.5.
    struct Shores
    {
        Shores()
        {
            for (int i = 0; i < numParams; ++i)
                values[(size_t) i] = getParamSpec (i).def;
            values[global::vaivenOn] = 1;
            values[global::vaivenRoute] = 1; // 3 SHORES
            values[global::vaivenCrossing] = 0; // CUT
            std::vector<float> b ((size_t) numParams, 0.2f), c ((size_t) numParams, 0.8f);
            ferry.publish (1, b.data());
            ferry.publish (2, c.data());
            ferry.takeShores();
        }

        float run (float position)
        {
            values[global::vaivenPos] = position;
            return cross (ferry, values.data(), knobs.data(), {}, normA.data(), normB.data());
        }

        Ferry ferry;
        std::vector<float> values = std::vector<float> ((size_t) numParams);
        std::vector<float> knobs = std::vector<float> ((size_t) numParams, 0.5f);
        std::vector<float> normA = std::vector<float> ((size_t) numParams), normB = std::vector<float> ((size_t) numParams);
    };
} // namespace

TEST (Crossing, ThreeShoresWithCut)
{
    const int level = padParam (0, slot::level), striker = padParam (0, slot::striker), swing = global::swing;
    struct Case { float position; float share; float continuous; float steppedA; float steppedB; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0.5f, 0.5f, 0.2f },   // shore A (the knobs) on engine A
        { 0.25f, 0.5f, 0.35f, 0.5f, 0.2f }, // halfway to B
        { 0.5f, 1.0f, 0.2f, 0.8f, 0.2f },   // engine B, holding B, alone
        { 0.75f, 0.5f, 0.5f, 0.8f, 0.2f },  // engine A holds C, engine B still B
        { 1.0f, 0.0f, 0.8f, 0.8f, 0.2f },   // engine A, holding C, alone
    };
    Shores shores;
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ (shores.run (c.position), c.share) << c.position;
        EXPECT_FLOAT_EQ (shores.ferry.vaivenPosition.load(), c.position);
        EXPECT_NEAR (shores.normA[(size_t) level], c.continuous, 1.0e-6f) << c.position;
        EXPECT_NEAR (shores.normB[(size_t) level], c.continuous, 1.0e-6f) << c.position;
        EXPECT_EQ (shores.normA[(size_t) striker], c.steppedA) << c.position;
        EXPECT_EQ (shores.normB[(size_t) striker], c.steppedB) << c.position;
        // PLAY, PATTERN, OUTPUT, TEMPO and VAIVEN stay with the knobs on both.
        EXPECT_EQ (shores.normA[(size_t) swing], 0.5f);
        EXPECT_EQ (shores.normB[(size_t) global::output], 0.5f);
    }
}

TEST (Crossing, AnEmptyShoreStandsForTheKnobs)
{
    Shores shores;
    shores.ferry.withdraw (2);
    shores.ferry.takeShores();
    shores.run (1.0f);
    EXPECT_EQ (shores.normA[(size_t) padParam (3, slot::striker)], 0.5f);
    EXPECT_EQ (shores.normA[(size_t) padParam (3, slot::pan)], 0.5f);
}

TEST (Crossing, ABusyFerryKeepsThePreviousCopies)
{
    Shores shores;
    std::vector<float> fresh ((size_t) numParams, 0.9f);
    {
        const juce::SpinLock::ScopedLockType held (shores.ferry.lock);
        shores.ferry.shoreValues[1] = fresh;
        ++shores.ferry.version;
        shores.ferry.takeShores(); // the writer holds the lock: nothing is taken
    }
    EXPECT_EQ (shores.ferry.audioValues[1][0], 0.2f);
    shores.ferry.takeShores();
    EXPECT_EQ (shores.ferry.audioValues[1][0], 0.9f);
    EXPECT_EQ (shores.ferry.seenVersion, shores.ferry.version);
}
