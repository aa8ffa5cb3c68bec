// VAIVEN through processBlock: what each engine is handed, what is heard, the glide,
// the tide, the pad and the cost of engine B.
#include "tests/processor/vaiven/VaivenRig.h"
#include "tests/support/AllocationCounter.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vesk::tolvane;
using namespace vesk::test;

namespace
{
    const int level = padParam (0, slot::level);     // continuous
    const int pan = padParam (2, slot::pan);         // continuous, centred
    const int striker = padParam (0, slot::striker); // stepped
    const int modes = padParam (4, slot::aModes);    // stepped (integer)

    // Shores B, C and D, all unlike the knobs (level 0.75, striker HIT, spaceType ROOM).
    ShoreSet threeShores()
    {
        ShoreSet set;
        set[1] = shoreOf ("B", { { level, 0.2f }, { pan, -0.6f }, { striker, 1 }, { modes, 8 }, { global::spaceType, 2 } });
        set[2] = shoreOf ("C", { { level, 0.9f }, { pan, 0.5f }, { striker, 2 }, { modes, 20 }, { global::spaceType, 3 } });
        set[3] = shoreOf ("D", { { level, 0.4f }, { pan, 0.1f }, { striker, 5 }, { modes, 3 }, { global::spaceType, 4 } });
        return set;
    }

    float shoreValue (const ShoreSet& set, int shore, int index)
    {
        return shore == 0 ? getParamSpec (index).def : set[(size_t) shore]->values[index];
    }
} // namespace

TEST (VaivenBlock, ThreeShoresHandEachEngineItsShore)
{
    // Route "3 SHORES", CUT: A knobs, B, C. Positions and what each engine holds.
    struct Case { float position; float share; int continuousFrom; int continuousTo; float frac; int steppedA; int steppedB; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0, 1, 0.0f, 0, 1 },
        { 0.5f, 1.0f, 1, 2, 0.0f, 2, 1 },  // engine B, holding B, alone
        { 0.75f, 0.5f, 1, 2, 0.5f, 2, 1 }, // A holds C, B holds B, half each
        { 1.0f, 0.0f, 1, 2, 1.0f, 2, 1 },  // engine A, holding C, alone
    };
    const auto set = threeShores();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.position);
        auto processor = makeProcessor();
        processor->putShores (set);
        setVaiven (*processor, 1, 0, c.position);
        Host host (*processor, 48000.0, 256);
        host.run (1);

        EXPECT_FLOAT_EQ (processor->ferry.vaivenPosition.load(), c.position);
        EXPECT_FLOAT_EQ (processor->lastFade, c.share);
        for (const int index : { level, pan })
        {
            const float lo = normalised (*processor, index, shoreValue (set, c.continuousFrom, index));
            const float hi = normalised (*processor, index, shoreValue (set, c.continuousTo, index));
            const float expected = processor->params[(size_t) index]->convertFrom0to1 (lo + (hi - lo) * c.frac);
            EXPECT_NEAR (processor->values[(size_t) index], expected, 1.0e-5f) << index;
            EXPECT_EQ (processor->values[(size_t) index], processor->valuesB[(size_t) index]) << index;
        }
        // Stepped values are never blended: each engine takes one shore's whole.
        for (const int index : { striker, modes, (int) global::spaceType })
        {
            EXPECT_EQ (processor->values[(size_t) index], shoreValue (set, c.steppedA, index)) << index;
            EXPECT_EQ (processor->valuesB[(size_t) index], shoreValue (set, c.steppedB, index)) << index;
        }
    }
}

TEST (VaivenBlock, SteppedValuesAreNeverBlendedAnywhereOnTheRoute)
{
    auto processor = makeProcessor();
    const auto set = threeShores();
    processor->putShores (set);
    setVaiven (*processor, 2, 0, 0.0f); // 4 SHORES
    Host host (*processor, 48000.0, 64);
    for (int step = 0; step <= 60; ++step)
    {
        const float position = (float) step / 60.0f;
        setReal (*processor, global::vaivenPos, position);
        host.run (1);
        // Segment k lies between shores k and k + 1; engine A holds the even one.
        const int k = juce::jlimit (0, 2, (int) std::floor (position * 3.0f));
        const int even = k % 2 == 0 ? k : k + 1, odd = k % 2 == 0 ? k + 1 : k;
        for (const int index : { striker, modes, (int) global::spaceType })
        {
            EXPECT_EQ (processor->values[(size_t) index], shoreValue (set, even, index)) << position;
            EXPECT_EQ (processor->valuesB[(size_t) index], shoreValue (set, odd, index)) << position;
        }
    }
}

TEST (VaivenBlock, AnEmptyShoreStandsForTheKnobs)
{
    auto processor = makeProcessor();
    setReal (*processor, level, 0.3f);
    setReal (*processor, striker, 4);
    ShoreSet set;
    set[2] = shoreOf ("C", { { level, 0.9f } }); // beyond the route: never heard
    processor->putShores (set);
    setVaiven (*processor, 0, 0, 0.6f); // 2 SHORES, B empty
    Host host (*processor, 48000.0, 128);
    host.run (1);
    for (int i = 0; i < numParams; ++i)
    {
        EXPECT_NEAR (processor->values[(size_t) i], realValue (*processor, i), 1.0e-4f) << getParamSpec (i).id;
        EXPECT_EQ (processor->values[(size_t) i], processor->valuesB[(size_t) i]) << getParamSpec (i).id;
    }
}

TEST (VaivenBlock, PlayPatternOutputTempoAndVaivenAlwaysComeFromTheKnobs)
{
    auto processor = makeProcessor();
    ShoreSet set;
    set[1] = shoreOf ("B", { { global::playMode, 1 }, { global::seqOn, 0 }, { global::seqRate, 3 }, { global::swing, 0.5f },
                             { global::output, -20 }, { global::tempo, 200 }, { global::vaivenRoute, 5 },
                             { global::vaivenPos, 0.1f }, { global::vaivenCrossing, 8 } });
    processor->putShores (set);
    setVaiven (*processor, 0, 0, 1.0f);
    Host host (*processor, 48000.0, 128);
    host.run (1);
    EXPECT_FLOAT_EQ (processor->lastFade, 1.0f); // engine B, holding B, alone
    for (int i = global::playMode; i < numParams; ++i)
    {
        if (i > global::swing && i < global::output)
            continue; // the CASE does cross
        EXPECT_EQ (processor->values[(size_t) i], realValue (*processor, i)) << getParamSpec (i).id;
        EXPECT_EQ (processor->valuesB[(size_t) i], realValue (*processor, i)) << getParamSpec (i).id;
    }
}

TEST (VaivenBlock, AFourBeatCrossingTakesTwoSecondsAt120AndCutJumps)
{
    for (const bool cut : { false, true })
    {
        SCOPED_TRACE (cut);
        auto processor = makeProcessor (true); // the standalone: tempo from the knob
        setReal (*processor, global::tempo, 120.0f);
        setVaiven (*processor, 3, cut ? 0 : 2, 0.0f); // 5 SHORES, crossing "1/4" (one beat per shore)
        Host host (*processor, 48000.0, 480);
        host.run (1);
        setReal (*processor, global::vaivenPos, 1.0f);

        // 480 samples at 120 BPM are 0.02 beats: 1/200 of the four-beat route per block.
        for (int block = 1; block <= 220; ++block)
        {
            host.run (1);
            const float expected = cut ? 1.0f : juce::jmin (1.0f, (float) block / 200.0f);
            ASSERT_NEAR (processor->ferry.vaivenPosition.load(), expected, 1.0e-4f) << block;
        }
    }
}

TEST (VaivenBlock, TheGlideCountsTheHostTempoHeldToItsRange)
{
    struct Case { double tempo; double perBlock; };
    // One crossing beat per shore on 2 SHORES; 480-sample blocks are 0.01 s.
    const Case cases[] = { { 120, 0.02 }, { 0, 0.02 }, { 10, 20.0 / 6000 }, { 5000, 999.0 / 6000 } };
    for (const auto& c : cases)
    {
        auto processor = makeProcessor();
        FakePlayHead head;
        head.info.setBpm (c.tempo);
        processor->setPlayHead (&head);
        setVaiven (*processor, 0, 2, 1.0f);
        Host host (*processor, 48000.0, 480);
        host.run (3);
        EXPECT_NEAR (processor->ferry.vaivenPosition.load(), 3 * c.perBlock, 1.0e-5) << c.tempo;
        processor->setPlayHead (nullptr);
    }
}

TEST (VaivenBlock, AStepTideHoldsEachShoreForOneBeatOfABarInAPlayingHost)
{
    auto processor = makeProcessor();
    const auto set = threeShores();
    processor->putShores (set);
    setVaiven (*processor, 2, 0, 0.0f); // 4 SHORES
    setTide (*processor, 2, 2);         // 1 BAR, STEP
    FakePlayHead head;
    head.info.setBpm (120.0);
    head.info.setIsPlaying (true);
    processor->setPlayHead (&head);
    Host host (*processor, 48000.0, 480); // 0.02 beats a block

    for (int block = 0; block < 500; ++block) // ten seconds, five bars
    {
        const double beat = block * 0.02;
        head.info.setPpqPosition (beat);
        host.run (1);
        const double phase = beat / 4.0 - std::floor (beat / 4.0);
        const int shore = juce::jmin (3, (int) std::floor (4.0 * phase));
        ASSERT_NEAR (processor->ferry.vaivenPosition.load(), shore / 3.0f, 1.0e-6f) << beat;
        // That shore alone is heard: its continuous values on both engines, and the
        // engine that holds it (A for A and C, B for B and D) at full share.
        EXPECT_NEAR (processor->values[(size_t) level], shoreValue (set, shore, level), 1.0e-5f) << beat;
        EXPECT_FLOAT_EQ (processor->lastFade, shore % 2 == 1 ? 1.0f : 0.0f) << beat;
        const auto& heard = shore % 2 == 1 ? processor->valuesB : processor->values;
        EXPECT_EQ (heard[(size_t) striker], shoreValue (set, shore, striker)) << beat;
    }
    processor->setPlayHead (nullptr);
}

TEST (VaivenBlock, AStoppedHostsTideRunsAtItsTempoAndAStoppedStandaloneTideRests)
{
    // RAMP on 2 SHORES puts the position at the tide's phase; the rate "1/4" is one beat.
    {
        auto processor = makeProcessor();
        FakePlayHead head;
        head.info.setBpm (120.0);
        head.info.setPpqPosition (7.25); // a stopped host's position does not move the tide
        processor->setPlayHead (&head);
        setVaiven (*processor, 0, 0, 0.0f);
        setTide (*processor, 0, 1);
        Host host (*processor, 48000.0, 480);
        for (int block = 1; block <= 45; ++block)
        {
            host.run (1);
            const double phase = block * 0.02;
            ASSERT_NEAR (processor->ferry.vaivenPosition.load(), phase - std::floor (phase), 1.0e-6) << block;
        }
        processor->setPlayHead (nullptr);
    }
    for (const bool running : { false, true })
    {
        auto processor = makeProcessor (true);
        setReal (*processor, global::tempo, 120.0f);
        setVaiven (*processor, 0, 0, 0.0f);
        setTide (*processor, 0, 1);
        processor->engineA.running = running;
        Host host (*processor, 48000.0, 480);
        host.run (11);
        // The tide follows the standalone clock as it stood at each block's start.
        EXPECT_NEAR (processor->ferry.vaivenPosition.load(), running ? 0.2f : 0.0f, 1.0e-6f) << running;
    }
}

TEST (VaivenBlock, ThePadCrossesItsFourCornersByWeight)
{
    const auto set = threeShores();
    struct Case { float x, y; int first, second; float share; };
    const Case cases[] = {
        { 0.0f, 0.0f, 0, 1, 0.0f },   // only A weighs
        { 1.0f, 1.0f, 0, 3, 1.0f },   // straight to D: it takes the place of B
        { 0.25f, 0.5f, 0, 2, 0.5f },  // A and C weigh 0.375 each: C replaces B
        { 0.75f, 0.25f, 0, 1, 0.75f },  // B weighs 0.5625 against A's 0.1875
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + " " + juce::String (c.y));
        auto processor = makeProcessor();
        processor->putShores (set);
        setVaiven (*processor, 0, 0, 0.0f);
        setReal (*processor, global::vaivenPad, 1.0f);
        setReal (*processor, global::vaivenPadX, c.x);
        setReal (*processor, global::vaivenPadY, c.y);
        Host host (*processor, 48000.0, 128);
        host.run (1);

        EXPECT_EQ (processor->ferry.cornerPair[0], c.first);
        EXPECT_EQ (processor->ferry.cornerPair[1], c.second);
        EXPECT_NEAR (processor->lastFade, c.share, 1.0e-6f);
        EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[0].load(), c.x);
        EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[1].load(), c.y);

        const float w[4] = { (1 - c.x) * (1 - c.y), c.x * (1 - c.y), (1 - c.x) * c.y, c.x * c.y };
        for (const int index : { level, pan })
        {
            float blend = 0.0f;
            for (int corner = 0; corner < 4; ++corner)
                blend += w[corner] * normalised (*processor, index, shoreValue (set, corner, index));
            EXPECT_NEAR (processor->values[(size_t) index], processor->params[(size_t) index]->convertFrom0to1 (blend), 1.0e-5f);
        }
        EXPECT_EQ (processor->values[(size_t) striker], shoreValue (set, c.first, striker));
        EXPECT_EQ (processor->valuesB[(size_t) striker], shoreValue (set, c.second, striker));
    }
}

TEST (VaivenBlock, ThePuckGlidesStraightAtTheCrossingsPace)
{
    auto processor = makeProcessor (true);
    setReal (*processor, global::tempo, 120.0f);
    setVaiven (*processor, 0, 2, 0.0f); // one beat per unit of travel
    setReal (*processor, global::vaivenPad, 1.0f);
    Host host (*processor, 48000.0, 480);
    host.run (1);
    setReal (*processor, global::vaivenPadX, 0.6f);
    setReal (*processor, global::vaivenPadY, 0.8f); // a distance of 1: fifty blocks of 0.02
    host.run (25);
    EXPECT_NEAR (processor->ferry.vaivenPuck[0].load(), 0.3f, 1.0e-5f);
    EXPECT_NEAR (processor->ferry.vaivenPuck[1].load(), 0.4f, 1.0e-5f);
    host.run (26);
    EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[0].load(), 0.6f);
    EXPECT_FLOAT_EQ (processor->ferry.vaivenPuck[1].load(), 0.8f);
    // The route's position kept its own value meanwhile.
    EXPECT_EQ (processor->ferry.vaivenPosition.load(), 0.0f);
}

TEST (VaivenBlock, TheCrossfadeFollowsBothEnginesAndNeverClicks)
{
    TwinEngines twin;
    auto& processor = *twin.processor;
    const auto& presets = getFactoryPresets();
    ShoreSet set;
    for (int k = 1; k <= 2; ++k)
    {
        Shore shore;
        shore.name = presets[(size_t) (k + 3)].name;
        std::copy (std::begin (presets[(size_t) (k + 3)].values), std::end (presets[(size_t) (k + 3)].values), shore.values);
        set[(size_t) k] = shore;
    }
    processor.putShores (set);
    setVaiven (processor, 1, 1, 0.0f); // 3 SHORES, crossing "1/16"

    // Glide out to C, jump back to B with CUT, glide home to A.
    struct Move { int atBlock; float position; int crossing; };
    const Move moves[] = { { 10, 1.0f, 1 }, { 120, 0.5f, 0 }, { 160, 0.0f, 1 } };
    float previous[2] {}, previousA[2] {}, previousB[2] {}, previousWeight = 0.0f;
    float loudest = 0.0f, biggestShareStep = 0.0f;
    for (int block = 0; block < 260; ++block)
    {
        for (const auto& move : moves)
            if (block == move.atBlock)
            {
                setReal (processor, global::vaivenPos, move.position);
                setReal (processor, global::vaivenCrossing, (float) move.crossing);
            }
        twin.block();
        biggestShareStep = juce::jmax (biggestShareStep, std::abs (twin.share - twin.from));

        for (int i = 0; i < TwinEngines::blockSize; ++i)
        {
            const float w = twin.weight (i);
            for (int c = 0; c < 2; ++c)
            {
                const float a = twin.a.getSample (c, i), b = twin.b.getSample (c, i);
                const float heard = twin.out.getSample (c, i);
                ASSERT_NEAR (heard, a + (b - a) * w, 1.0e-6f * (1.0f + std::abs (a) + std::abs (b))) << block << " " << i;
                loudest = juce::jmax (loudest, std::abs (heard));
                if (block > 0 || i > 0)
                {
                    // The step between two samples is no more than either engine's own
                    // step plus the gap between them times the share's step.
                    const float own = juce::jmax (std::abs (a - previousA[c]), std::abs (b - previousB[c]));
                    const float gap = juce::jmax (std::abs (b - a), std::abs (previousB[c] - previousA[c]));
                    ASSERT_LE (std::abs (heard - previous[c]), own + gap * std::abs (w - previousWeight) + 1.0e-6f)
                        << block << " " << i;
                }
                previous[c] = heard;
                previousA[c] = a;
                previousB[c] = b;
            }
            previousWeight = w;
        }
        if (block == 119)
        {
            EXPECT_FLOAT_EQ (processor.ferry.vaivenPosition.load(), 1.0f);
        }
    }
    EXPECT_GT (loudest, 1.0e-3f); // the kit did play
    EXPECT_FLOAT_EQ (biggestShareStep, 1.0f); // the CUT jumped from C to B in one block
    EXPECT_FLOAT_EQ (processor.ferry.vaivenPosition.load(), 0.0f);
}

TEST (VaivenBlock, EngineBDoesNoWorkWhileVaivenIsOff)
{
    for (const bool on : { false, true })
    {
        auto processor = makeProcessor();
        processor->loadFactoryPreset (1);
        if (on)
            setVaiven (*processor, 0, 0, 0.5f);
        Host host (*processor, 48000.0, 256);
        for (int block = 0; block < 40; ++block)
        {
            if (block % 10 == 0)
                processor->strike (block / 10, 0.9f);
            const auto before = processor->engineB.view.cpuLoad;
            host.run (1);
            if (! on)
            {
                EXPECT_EQ (processor->engineB.view.cpuLoad, before);
            }
        }
        int sounding = 0;
        for (const auto& voice : processor->engineB.voices)
            sounding += voice.active ? 1 : 0;
        EXPECT_EQ (sounding > 0, on);
        EXPECT_EQ (processor->hasLastFade, on);
    }
}

TEST (VaivenBlock, ABlockLongerThanTheScratchIsRenderedByEngineAWithTheBlend)
{
    auto processor = makeProcessor();
    auto set = threeShores();
    processor->putShores (set);
    setVaiven (*processor, 0, 0, 1.0f); // engine B, holding B, would be heard alone
    Host host (*processor, 48000.0, 128);
    host.run (1);
    ASSERT_TRUE (processor->hasLastFade);

    juce::AudioBuffer<float> longer (2, 256);
    juce::MidiBuffer midi;
    processor->strike (0, 0.9f);
    processor->processBlock (longer, midi);
    EXPECT_FALSE (processor->hasLastFade);
    EXPECT_EQ (processor->engineB.hitCount, 0); // engine B's hits are dropped
    EXPECT_NEAR (processor->values[(size_t) level], 0.2f, 1.0e-5f);
    EXPECT_EQ (processor->values[(size_t) striker], 0.0f); // engine A's stepped shore is A
}

TEST (VaivenBlock, ProcessBlockNeverAllocatesWhileTheTideRuns)
{
    auto processor = makeProcessor (true);
    processor->loadFactoryPreset (1);
    processor->putShores (threeShores());
    setVaiven (*processor, 2, 3, 0.0f);
    setTide (*processor, 0, 0);
    processor->engineA.running = true;
    Host host (*processor, 48000.0, 512);

    long allocations = 0;
    for (int block = 0; block < 400; ++block)
    {
        // Every shape, route and pad mode in turn; the shores republished meanwhile.
        if (block % 50 == 0)
        {
            setReal (*processor, global::vaivenTideShape, (float) ((block / 50) % 4));
            setReal (*processor, global::vaivenPad, (block / 100) % 2 == 1 ? 1.0f : 0.0f);
            auto set = threeShores();
            set[1]->values[level] = (float) block / 400.0f;
            processor->putShores (set);
        }
        if (block % 20 == 0)
            processor->strike (block % 8, 0.8f);
        const AllocationCounter counter;
        processor->processBlock (host.buffer, host.midi);
        allocations += counter.count();
    }
    EXPECT_EQ (allocations, 0);
    EXPECT_TRUE (processor->hasLastFade);
    EXPECT_GT (processor->ferry.tidePhase, 1.0);
}
