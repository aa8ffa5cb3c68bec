#include "tests/core/engine/EngineRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace vesk::tolvane;
using vesk::tolvane::testing::EngineRig;

namespace
{
    enum Rate : int { eighth = 0, sixteenth, sixteenthTriplet, thirtySecond };

    // Every cell of a row plays at full level.
    void fillRow (Pattern& pattern, int row)
    {
        for (int s = 0; s < Pattern::steps; ++s)
            pattern.level[row][s] = 1.0f;
    }

    // The standalone clock running with a pattern, its pads switched off so that the
    // steps cost nothing to sound.
    void playSilently (EngineRig& rig, const Pattern& pattern)
    {
        for (int pad = 0; pad < numPads; ++pad)
            rig.param (pad, slot::on) = 0.0f;
        rig.engine->stagePattern (pattern);
        rig.engine->running = true;
    }
} // namespace

//==============================================================================
TEST (PatternClock, StepOnsetsFollowRateTempoAndSwing)
{
    struct Case { int rate; float tempo; float swing; int onsets[4]; };
    const Case cases[] = {
        { sixteenth, 120, 0.0f, { 0, 6000, 12000, 18000 } },        // a step is 6000 samples
        { sixteenth, 120, 0.5f, { 0, 9000, 12000, 21000 } },        // odd steps 3000 late
        { eighth, 120, 0.0f, { 0, 12000, 24000, 36000 } },
        { sixteenthTriplet, 120, 0.0f, { 0, 4000, 8000, 12000 } },
        { thirtySecond, 90, 0.0f, { 0, 4000, 8000, 12000 } },
        { eighth, 60, 0.25f, { 0, 30000, 48000, 78000 } },
        { sixteenth, 100, 0.6f, { 0, 11520, 14400, 25920 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "rate " << c.rate << ", " << c.tempo << " BPM, swing " << c.swing);
        EngineRig rig;
        Pattern pattern;
        fillRow (pattern, 0);
        playSilently (rig, pattern);
        rig.param (global::seqRate) = (float) c.rate;
        rig.param (global::tempo) = c.tempo;
        rig.param (global::swing) = c.swing;

        rig.render (c.onsets[3] + 1, 500);
        const auto steps = rig.stepsOf (0);
        ASSERT_EQ (steps.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR (steps[(size_t) i].offset, c.onsets[i], 1) << "step " << i;
        EXPECT_EQ (rig.steps.size(), 4u) << "only the row that has cells plays";
    }
}

TEST (PatternClock, AStepSoundsFromTheStartOfItsSubBlockWithItsCell)
{
    EngineRig rig;
    rig.dry();
    Pattern pattern;
    pattern.level[2][1] = 0.5f;
    pattern.position[2][1] = 0.9f;
    pattern.pitch[2][1] = 7.0f;
    rig.engine->stagePattern (pattern);
    rig.engine->running = true;
    rig.param (global::seqRate) = sixteenth;
    rig.param (global::tempo) = 120.0f;

    rig.render (6000 + 512);
    ASSERT_EQ (rig.steps.size(), 1u);
    EXPECT_NEAR (rig.steps[0].offset, 6000, 1);
    EXPECT_EQ (rig.steps[0].level, 0.5f);
    EXPECT_EQ (rig.steps[0].position, 0.9f);
    EXPECT_EQ (rig.steps[0].pitch, 7.0f);

    // 6000 lies in the sub-block from 5952: the voice is struck there, and its body
    // answers from the next sample.
    const auto& voice = rig.engine->voices[2];
    EXPECT_EQ (voice.age, rig.rendered - 5952);
    size_t first = 0;
    while (first < rig.left.size() && rig.left[first] == 0.0f)
        ++first;
    EXPECT_EQ (first, 5953u);
    EXPECT_TRUE (voice.active);
    EXPECT_EQ (voice.position, 0.9f);
    EXPECT_EQ (voice.pitch, 7.0f);
}

TEST (PatternClock, ShortRowsCycleOnTheirOwnLength)
{
    EngineRig rig;
    Pattern pattern;
    const float levels[] = { 0.2f, 0.4f, 0.6f };
    pattern.length[0] = 3;
    for (int cell = 0; cell < 3; ++cell)
        pattern.level[0][cell] = levels[cell];
    pattern.level[0][5] = 1.0f; // beyond the row's length: never plays
    pattern.level[1][0] = 1.0f;
    playSilently (rig, pattern);
    rig.param (global::seqRate) = sixteenth;
    rig.param (global::tempo) = 120.0f;

    constexpr int stepSamples = 6000;
    rig.render (49 * stepSamples, 2048);

    const auto shortRow = rig.stepsOf (0);
    ASSERT_EQ (shortRow.size(), 49u);
    std::set<int> bothOnFirstCell;
    for (const auto& step : shortRow)
    {
        const int i = (int) std::lround ((double) step.offset / stepSamples);
        EXPECT_EQ (step.level, levels[i % 3]) << "step " << i;
        if (i % 3 == 0 && i % 16 == 0)
            bothOnFirstCell.insert (i);
    }

    const auto fullRow = rig.stepsOf (1);
    ASSERT_EQ (fullRow.size(), 4u);
    for (size_t k = 0; k < fullRow.size(); ++k)
        EXPECT_NEAR (fullRow[k].offset, (int) k * 16 * stepSamples, 1);

    // Both rows start over together only every 48 steps.
    EXPECT_EQ (bothOnFirstCell, (std::set<int> { 0, 48 }));
}

TEST (PatternClock, ChanceHalfSoundsAboutHalfItsPassesAndSureCellsDrawNothing)
{
    EngineRig rig;
    Pattern pattern;
    pattern.length[0] = pattern.length[1] = 1;
    pattern.level[0][0] = 1.0f;
    pattern.chance[0][0] = 0.5f;
    pattern.level[1][0] = 1.0f; // chance 1
    playSilently (rig, pattern);
    rig.param (global::seqRate) = thirtySecond;
    rig.param (global::tempo) = 240.0f; // a step every 1500 samples

    rig.render (400 * 1500 - 700, 4096);
    EXPECT_EQ (rig.stepsOf (1).size(), 400u);
    const auto sounded = (int) rig.stepsOf (0).size();
    EXPECT_GT (sounded, 160); // 200 expected, ten standard deviations of 10 apart
    EXPECT_LT (sounded, 240);

    // Without an uncertain cell the generator stands where its seed put it.
    EngineRig sure;
    pattern.chance[0][0] = 1.0f;
    playSilently (sure, pattern);
    sure.param (global::seqRate) = thirtySecond;
    sure.param (global::tempo) = 240.0f;
    sure.render (100 * 1500 - 700, 4096);
    EXPECT_EQ (sure.stepsOf (0).size(), 100u);
    EXPECT_EQ (sure.engine->stepRandom.nextInt(), juce::Random (0x544F4C56).nextInt());
}

TEST (PatternClock, MoreThanSixtyFourDueStepsDropTheLaterOnes)
{
    EngineRig rig;
    Pattern pattern;
    for (int row = 0; row < Pattern::rows; ++row)
        fillRow (pattern, row);
    playSilently (rig, pattern);
    rig.param (global::seqRate) = thirtySecond;
    rig.param (global::tempo) = 240.0f;

    rig.block (11 * 1500); // eleven steps of eight pads
    ASSERT_EQ (rig.engine->eventCount, Engine::maxEvents);
    const auto& last = rig.engine->events[Engine::maxEvents - 1];
    EXPECT_EQ (last.pad, 7);
    EXPECT_NEAR (last.offset, 7 * 1500, 1); // the eighth step's last pad
}

//==============================================================================
TEST (PatternClock, StandaloneClockRunsOnTempoAndStartsOverOnStop)
{
    EngineRig rig;
    Pattern pattern;
    fillRow (pattern, 0);
    playSilently (rig, pattern);
    rig.engine->running = false;
    rig.param (global::tempo) = 120.0f;

    rig.block (512);
    EXPECT_EQ (rig.engine->currentStep, -1);
    EXPECT_EQ (rig.engine->view.step, -1);
    EXPECT_TRUE (rig.steps.empty());

    rig.engine->running = true;
    rig.render (23000); // 6000 samples a step at 120 BPM
    EXPECT_NEAR (rig.engine->clockPosition, 23000.0 / 24000.0, 1e-9);
    EXPECT_EQ (rig.engine->view.step, 3); // the last block began at 22528 samples
    EXPECT_EQ (rig.steps.size(), 4u);

    // PATTERN off: the clock goes on, but nothing plays.
    rig.param (global::seqOn) = 0.0f;
    rig.render (12000);
    EXPECT_EQ (rig.steps.size(), 4u);
    EXPECT_NEAR (rig.engine->clockPosition, 35000.0 / 24000.0, 1e-9);

    rig.engine->running = false;
    rig.block (512);
    EXPECT_EQ (rig.engine->currentStep, -1);
    EXPECT_EQ (rig.engine->clockPosition, 0.0);
}

TEST (PatternClock, HostTransportDrivesTheStepEvenInPreRoll)
{
    struct Case { bool playing; double bpm; double ppq; int step; };
    const Case cases[] = {
        { true, 120, 0.0, 0 },
        { true, 120, 1.0, 4 },
        { true, 120, 4.1, 0 },   // the 17th step wraps to the first
        { true, 120, -0.3, 14 }, // pre-roll: two steps before the start
        { true, 120, -4.0, 0 },
        { true, 120, -0.01, 15 },
        { false, 120, 2.0, -1 },
        { true, 0, 2.0, -1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "playing " << c.playing << ", " << c.bpm << " BPM at " << c.ppq);
        EngineRig rig;
        rig.engine->running = true; // the standalone's PLAY counts for nothing under a host
        rig.transport.hostDriven = true;
        rig.transport.playing = c.playing;
        rig.transport.bpm = c.bpm;
        rig.transport.ppqPosition = c.ppq;
        rig.block (256);
        EXPECT_EQ (rig.engine->currentStep, c.step);
        EXPECT_EQ (rig.engine->view.step, c.step);
        EXPECT_EQ (rig.engine->clockPosition, 0.0);
    }
}

TEST (PatternClock, NoStepIsDueBeforeTheStart)
{
    EngineRig rig;
    Pattern pattern;
    fillRow (pattern, 0);
    playSilently (rig, pattern);
    rig.param (global::swing) = 0.5f;
    rig.transport.hostDriven = true;
    rig.transport.playing = true;
    rig.transport.bpm = 120.0;
    rig.transport.ppqPosition = -1.0; // a bar's count-in would start further back still

    for (int done = 0; done < 35000; done += 480)
    {
        rig.block (480);
        EXPECT_GE (rig.engine->view.step, 0);
        EXPECT_LE (rig.engine->view.step, 15);
    }

    // The first step sounds where the host reaches 0, one beat in; the swung second
    // one 9000 samples later.
    const auto steps = rig.stepsOf (0);
    ASSERT_EQ (steps.size(), 2u);
    EXPECT_NEAR (steps[0].offset, 24000, 1);
    EXPECT_NEAR (steps[1].offset, 33000, 1);
}
