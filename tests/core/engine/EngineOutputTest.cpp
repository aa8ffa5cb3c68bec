/*
 * Renders strikes and checks the samples that come out, along with what the engine keeps between
 * blocks: effect tails, level ramps, the clock, the View and the set-up of ringing voices. The
 * effect tests render until only a tail is left, note the sample count, change one value and
 * measure windows counted from there. Many comparisons are exact rather than within a tolerance,
 * so two renders held against each other need the same strikes and the same run of blocks.
 */
#include "tests/core/engine/EngineRig.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;
using vesk::tolvane::testing::oneModePart;

namespace
{
    // The range is half open and cut to the samples there are. An empty range gives 0, so a test
    // for silence proves something only if its window was really rendered.
    float loudestIn (const std::vector<float>& samples, size_t from, size_t to)
    {
        float peak = 0.0f;
        for (size_t n = from; n < std::min (to, samples.size()); ++n)
            peak = std::max (peak, std::abs (samples[n]));
        return peak;
    }
} // namespace

//==============================================================================
// A short strike leaves only the effect's tail; switching the effect off must fade
// that tail in 20 ms and empty the effect, so switching it on again brings nothing back.
TEST (Case, AnEffectSwitchedOffFadesOutAndComesBackWithoutItsOldTail)
{
    // sendSlot is the one send opened on pad 0; the other stays at 0, so the tail comes from the
    // effect under test alone.
    struct Case { const char* what; int onSwitch; int sendSlot; };
    const Case cases[] = { { "SPACE", global::spaceOn, slot::space }, { "ECHO", global::echoOn, slot::echo } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        rig.dry();
        rig.param (c.onSwitch) = 1.0f;
        rig.param (global::spaceType) = (float) vesk::SpaceReverb::hall;
        rig.param (global::spaceDecay) = 8.0f;
        rig.param (global::echoFeedback) = 1.0f;
        rig.param (global::echoTime) = 0.0f; // 1/16: repeats every 7200 samples at 100 BPM
        rig.param (0, slot::space) = rig.param (0, slot::echo) = 0.0f;
        rig.param (0, c.sendSlot) = 1.0f;
        rig.engine->stagePart (0, 0, oneModePart (440.0f, 0.02f));
        rig.engine->pushHit (0, 1.0f, true);

        rig.render (24000);
        ASSERT_FALSE (rig.engine->voices[0].active) << "only the tail is left";
        // The window must hold a repeat for ECHO to pass: with 7200 samples between them they fall
        // at 7200, 14400 and 21600, and the last lies within 19200 to 24000. The channels are
        // added so that a tail on either side counts.
        ASSERT_GT (loudestIn (rig.left, 19200, 24000) + loudestIn (rig.right, 19200, 24000), 1e-4f);

        // Off: 20 ms (960 samples) of fade, whole sub-blocks, then exact silence.
        rig.param (c.onSwitch) = 0.0f;
        const size_t off = rig.left.size();
        rig.render (4800, 64);
        // The first sub-block after the switch must still sound, or the tail was cut instead of
        // faded.
        EXPECT_GT (loudestIn (rig.left, off, off + 64) + loudestIn (rig.right, off, off + 64), 0.0f);
        // 960 samples are 15 sub-blocks of 64; the window opens at 1024, one sub-block later, and
        // from there each sample must be exactly 0.
        EXPECT_EQ (loudestIn (rig.left, off + 1024, off + 4800), 0.0f);
        EXPECT_EQ (loudestIn (rig.right, off + 1024, off + 4800), 0.0f);

        rig.param (c.onSwitch) = 1.0f;
        const size_t on = rig.left.size();
        // 24000 samples span three echo repeats, so anything left in the delay line would show up
        // here. No new strike is made before this check.
        rig.render (24000);
        EXPECT_EQ (loudestIn (rig.left, on, rig.left.size()), 0.0f);
        EXPECT_EQ (loudestIn (rig.right, on, rig.right.size()), 0.0f);

        // And it works again for a new strike.
        rig.engine->pushHit (0, 1.0f, true);
        rig.render (24000);
        // The new strike falls at on + 24000. Starting 9600 samples later skips the strike itself
        // and leaves the repeats at 14400 and 21600 in the window.
        EXPECT_GT (loudestIn (rig.left, on + 24000 + 9600, rig.left.size()), 1e-4f);
    }
}

// The same tail taken down by SPACE LEVEL, ECHO LEVEL or OUTPUT: never in one step,
// always within the 15 ms (720 samples) of a ramp. After the ramp the output is exactly
// what it would be had the level stood at its new value all along; within it, not yet.
TEST (Case, LevelsGlideOverFifteenMilliseconds)
{
    // lowest is the value the level drops to. For OUTPUT that is -24 dB, which is quiet but not
    // silent.
    struct Case { const char* what; int sendSlot; int level; float lowest; };
    const Case cases[] = {
        { "SPACE LEVEL", slot::space, global::spaceLevel, 0.0f },
        { "ECHO LEVEL", slot::echo, global::echoLevel, 0.0f },
        { "OUTPUT", slot::space, global::output, -24.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Plays one strike down to its tail, then lowers the level and renders 2400 samples more.
        // With lowFromTheStart the later change sets the value already there, so no ramp runs and
        // the render serves as the reference. The lambda returns nothing because ASSERT_FALSE
        // needs a void function.
        auto play = [&c] (EngineRig& rig, bool lowFromTheStart)
        {
            rig.param (global::spaceType) = (float) vesk::SpaceReverb::hall;
            rig.param (global::spaceDecay) = 8.0f;
            rig.param (global::echoFeedback) = 1.0f;
            rig.param (global::echoTime) = 0.0f;
            rig.param (0, slot::space) = rig.param (0, slot::echo) = 0.0f;
            rig.param (0, c.sendSlot) = 1.0f;
            if (lowFromTheStart)
                rig.param (c.level) = c.lowest;
            rig.engine->stagePart (0, 0, oneModePart (440.0f, 0.02f));
            rig.engine->pushHit (0, 1.0f, true);
            rig.render (24000);
            ASSERT_FALSE (rig.engine->voices[0].active);
            rig.param (c.level) = c.lowest;
            rig.render (2400, 64);
        };
        EngineRig rig, low;
        play (rig, false);
        play (low, true);

        const size_t change = 24000;
        // Compares bit-exact values on both channels over a half-open range; one differing sample
        // on either side is enough.
        auto differs = [&] (size_t from, size_t to)
        {
            for (size_t n = from; n < to; ++n)
                if (rig.left[n] != low.left[n] || rig.right[n] != low.right[n])
                    return true;
            return false;
        };
        EXPECT_GT (loudestIn (rig.left, change, change + 64) + loudestIn (rig.right, change, change + 64), 0.0f);
        EXPECT_TRUE (differs (change, change + 64));
        // 640 to 704 is the last whole sub-block before the ramp ends at 720, so a ramp that
        // finishes early is caught here and one that finishes late by the next check.
        EXPECT_TRUE (differs (change + 640, change + 704));
        EXPECT_FALSE (differs (change + 720, change + 2400));
        // Only a level of 0 silences the tail; OUTPUT at its lowest still lets it through at about
        // 0.06 of its amplitude.
        if (c.lowest == 0.0f)
        {
            EXPECT_EQ (loudestIn (rig.left, change + 720, change + 2400) + loudestIn (rig.right, change + 720, change + 2400), 0.0f);
        }
    }
}

TEST (Output, SixDecibelsOnAHotMixNeverLeavesPlusMinusOne)
{
    EngineRig rig;
    rig.param (global::output) = 6.0f;
    for (int pad = 0; pad < numPads; ++pad)
    {
        rig.param (pad, slot::level) = 1.0f;
        // Pads alternate between hard left and hard right, so their levels pile up on each channel
        // instead of being shared between the two.
        rig.param (pad, slot::pan) = pad % 2 == 0 ? -1.0f : 1.0f;
        rig.param (pad, slot::hard) = 1.0f;
        rig.param (pad, slot::velocity) = 0.0f;
        rig.engine->stagePart (pad, 0, makeIdeal (idealPlate, 60.0f + 20.0f * (float) pad));
        rig.engine->pushHit (pad, 1.0f, true);
    }
    rig.render (48000);

    EXPECT_LE (rig.loudest(), 1.0f);
    EXPECT_GT (rig.loudest(), 0.95f) << "the mix must run hot enough for the clip to bend it";
}

TEST (Output, OneChannelGetsTheLeftSignalAndFurtherChannelsStaySilent)
{
    auto renderInto = [] (int channels)
    {
        EngineRig rig;
        // Panned off centre so that left and right differ. Otherwise a mono output taken from the
        // right channel would pass as the left.
        rig.param (0, slot::pan) = -0.5f;
        rig.engine->pushHit (0, 1.0f, true);
        juce::AudioBuffer<float> buffer (channels, 512);
        std::vector<std::vector<float>> out ((size_t) channels);
        for (int b = 0; b < 8; ++b)
        {
            // Filling each channel with 0.25 before every block shows up an engine that adds to
            // the buffer or leaves a channel unwritten.
            for (int ch = 0; ch < channels; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 0.25f, 512); // stale samples
            rig.engine->process (rig.values.data(), buffer, {}, rig.transport);
            for (int ch = 0; ch < channels; ++ch)
                out[(size_t) ch].insert (out[(size_t) ch].end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + 512);
        }
        return out;
    };

    const auto stereo = renderInto (2);
    const auto mono = renderInto (1);
    const auto four = renderInto (4);
    EXPECT_EQ (mono[0], stereo[0]);
    EXPECT_EQ (four[0], stereo[0]);
    EXPECT_EQ (four[1], stereo[1]);
    EXPECT_NE (stereo[0], stereo[1]);
    for (const int ch : { 2, 3 })
        EXPECT_EQ (loudestIn (four[(size_t) ch], 0, four[(size_t) ch].size()), 0.0f);
}

//==============================================================================
TEST (Engine, AnEmptyBlockRendersNothingAndKeepsTheClockButUpdatesTheView)
{
    EngineRig rig;
    rig.engine->running = true;
    rig.render (1000);
    const double position = rig.engine->clockPosition;

    // The empty block must still take the hit from the queue and start its voice, yet not age it:
    // age stays 0 until the 64 samples of the next block.
    rig.engine->pushHit (3, 1.0f, true);
    rig.block (0);
    EXPECT_EQ (rig.engine->clockPosition, position);
    EXPECT_EQ (rig.engine->view.activeVoices, 1);
    EXPECT_EQ (rig.engine->voices[3].age, 0);
    EXPECT_EQ (rig.engine->voices[3].strikeSample, 0);

    rig.block (64);
    EXPECT_EQ (rig.engine->voices[3].age, 64);
}

TEST (Engine, RendersAreRepeatableBitForBit)
{
    auto render = []
    {
        EngineRig rig;
        vesk::test::scenes::loadPreset (*rig.engine, rig.values, vesk::test::scenes::factoryPreset ("MACHINE ROOM"));
        // A copy of the preset's staged pattern, so only the chances change and its other settings
        // stay as loaded.
        Pattern pattern = rig.engine->stagedPattern;
        for (int row = 0; row < Pattern::rows; ++row)
            for (int s = 0; s < Pattern::steps; ++s)
                pattern.chance[row][s] = 0.6f; // every cell draws
        rig.engine->stagePattern (pattern);
        rig.block (480, rig.noteOn (50));
        rig.render (96000, 480);
        return rig.left;
    };

    const auto first = render();
    const auto second = render();
    ASSERT_EQ (first.size(), second.size());
    // Comparing bytes is stricter than comparing floats, as it tells 0 from -0. The loudness check
    // after it rules out two silent renders that match.
    EXPECT_EQ (std::memcmp (first.data(), second.data(), first.size() * sizeof (float)), 0);
    EXPECT_GT (loudestIn (first, 0, first.size()), 0.01f);
}

//==============================================================================
TEST (View, ShowsTheSelectedPadsVoiceAndSkipsABlockWhileTheEditorReadsIt)
{
    EngineRig rig;
    rig.engine->keysPad = 3;
    rig.engine->stagePart (3, 0, makeIdeal (idealBar, 300.0f));
    rig.engine->pushHit (3, 1.0f, true);
    rig.engine->pushHit (5, 1.0f, true);
    rig.block (128);

    // Both are references, so later reads show the state after the latest block; the copy named
    // before is what keeps an old View.
    const auto& view = rig.engine->view;
    const auto& shown = rig.engine->voices[3];
    EXPECT_EQ (view.activeVoices, 2);
    EXPECT_EQ (view.modeFreqA[0], shown.bodyA.frequency[0]);
    EXPECT_GT (view.modeLevelA[0], 0.0f);
    EXPECT_GT (view.padLevel[3], 0.0f);
    EXPECT_GT (view.padLevel[5], 0.0f);
    EXPECT_EQ (view.padLevel[0], 0.0f);
    EXPECT_GE (view.strike, 0.2f); // its striker still acts
    EXPECT_GT (view.cpuLoad, 0.0f);

    // In KEYS mode a note on the selected pad is what is shown.
    rig.param (global::playMode) = 1.0f;
    rig.block (128, rig.noteOn (70));
    // Pad 3's own voice was struck earlier, but the View must now follow the pool voice that note
    // 70 started.
    EXPECT_EQ (view.modeFreqA[0], rig.engine->voices[Engine::firstPoolVoice].bodyA.frequency[0]);

    // While the editor holds the View the block leaves it be, and the pads' peaks wait.
    const View before = view;
    rig.engine->pushHit (0, 1.0f, true);
    {
        // The lock is held on the thread that renders. A juce::SpinLock is not re-entrant, so
        // process must only try it; waiting for it would hang the test here.
        const juce::SpinLock::ScopedLockType reading (rig.engine->meterLock);
        rig.block (128);
    }
    EXPECT_EQ (std::memcmp (&before, &view, sizeof (View)), 0);
    EXPECT_GT (rig.engine->padPeak[0], 0.0f);
    rig.block (128);
    EXPECT_GT (view.padLevel[0], 0.0f);
    // Handing a peak to the View clears it, so the next one is measured afresh. While the lock was
    // held, the peak of the hit on pad 0 had to survive.
    EXPECT_EQ (rig.engine->padPeak[0], 0.0f);
}

// A ringing voice skips a set-up whose pad values did not change since the last block:
// every change must still reach it, a change back as well, and so must the block values
// after a set-up from values of the caller's own.
TEST (Engine, APadValueChangedBetweenBlocksReachesItsRingingVoice)
{
    // TUNE and A DECAY are looked for in the poles and PAN in panLeft, so the set-up read below
    // takes in both.
    struct Case { const char* what; int slotIndex; float changed; };
    const Case cases[] = { { "TUNE", slot::tune, 5.0f }, { "A DECAY", slot::aDecay, 0.5f }, { "PAN", slot::pan, 0.7f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EngineRig rig;
        rig.dry();
        rig.param (0, slot::aDecay) = 4.0f;
        rig.engine->pushHit (0, 1.0f, true);
        rig.render (2048);
        const auto& voice = rig.engine->voices[0];
        ASSERT_TRUE (voice.active);
        // Copies the poles up to maxModes and the left pan gain into a vector, so that later
        // set-ups can be compared exactly with this one.
        const auto setUp = [&voice]
        {
            std::vector<float> shown (voice.bodyA.poleRe, voice.bodyA.poleRe + EngineBody::maxModes);
            shown.insert (shown.end(), voice.bodyA.poleIm, voice.bodyA.poleIm + EngineBody::maxModes);
            shown.push_back (voice.panLeft);
            return shown;
        };
        const auto before = setUp();

        const float kept = rig.param (0, c.slotIndex);
        rig.param (0, c.slotIndex) = c.changed;
        rig.render (512, 64);
        EXPECT_NE (setUp(), before);

        // Going back must give the first set-up bit for bit, which holds only if the poles are
        // worked out anew from the values and not adjusted from the last ones.
        rig.param (0, c.slotIndex) = kept;
        rig.render (512, 64);
        EXPECT_EQ (setUp(), before);

        // The change goes into a copy, so rig.values stays as the last block saw it. Comparing one
        // block's values with the next would find no difference and leave the voice on the
        // caller's set-up; the engine must also know that setupVoice was called in between.
        auto own = rig.values;
        own[(size_t) padParam (0, c.slotIndex)] = c.changed;
        rig.engine->setupVoice (rig.engine->voices[0], own.data());
        EXPECT_NE (setUp(), before);
        rig.render (64);
        EXPECT_EQ (setUp(), before);
    }
}
