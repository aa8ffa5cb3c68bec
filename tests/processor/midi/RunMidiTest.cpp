// The timer's follow-up: a posted program change and the nine MIDI actions.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/MessagePump.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;

namespace
{
    // Stands in for the timer: each test posts a request to the MIDI map as the audio side would,
    // calls runMidi directly, and compares the processor's state and the messages collected
    // through onSay.
    struct RunMidi : ::testing::Test
    {
        // The members declared further down are already built when this body runs, so the
        // processor can be used here.
        RunMidi()
        {
            processor->onSay = [this] (const juce::String& text) { said.add (text); };
        }

        void post (int action)
        {
            processor->midiMap->postedAction = action;
            processor->runMidi();
        }

        int numPresets() const { return (int) getFactoryPresets().size(); }

        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();
        juce::StringArray said;
    };
} // namespace

TEST_F (RunMidi, AProgramChangeLoadsThatFactoryPreset)
{
    processor->midiMap->postedProgram = 0;
    processor->runMidi();
    EXPECT_EQ (processor->held.factory, 0);
    EXPECT_EQ (said, juce::StringArray ("MIDI  |  PROGRAM 0  |  INIT"));
    // Taking a request puts -1 back, so the next timer tick does not load the preset again.
    EXPECT_EQ (processor->midiMap->postedProgram.load(), -1);

    processor->midiMap->postedProgram = 4;
    processor->runMidi();
    EXPECT_EQ (processor->held.program, 4);
    EXPECT_EQ (said[1], "MIDI  |  PROGRAM 4  |  " + getFactoryPresets()[4].name.toUpperCase());

    // Beyond the list: taken and dropped.
    processor->midiMap->postedProgram = numPresets();
    // The number of presets is the first index past the end. The request still has to be cleared,
    // or every later tick would meet it again.
    processor->runMidi();
    EXPECT_EQ (processor->held.program, 4);
    EXPECT_EQ (said.size(), 2);
    EXPECT_EQ (processor->midiMap->postedProgram.load(), -1);
}

TEST_F (RunMidi, NextAndPreviousPresetWrapAround)
{
    // Starting on the last preset makes the first step forward wrap to 0 and the step back wrap to
    // the end. The two steps forward at the bottom then go through 0 to 1.
    processor->loadFactoryPreset (numPresets() - 1);
    post (1);
    EXPECT_EQ (processor->held.program, 0);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  INIT");
    post (2);
    EXPECT_EQ (processor->held.program, numPresets() - 1);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  " + getFactoryPresets().back().name.toUpperCase());
    post (1);
    post (1);
    EXPECT_EQ (processor->held.program, 1);
}

TEST_F (RunMidi, NextPadSelectsTheNextPadWithoutAnUndoStep)
{
    // Pads are stored from 0 but announced from 1: index 6 moves to 7, spoken as PAD 8, and the
    // next step wraps to index 0, PAD 1.
    processor->held.selectedPad = 6;
    post (3);
    EXPECT_EQ (processor->held.selectedPad, 7);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  PAD 8");
    post (3);
    EXPECT_EQ (processor->held.selectedPad, 0);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  PAD 1");
    EXPECT_EQ (processor->engineA.keysPad.load(), 0);
    EXPECT_EQ (processor->engineB.keysPad.load(), 0);
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (RunMidi, PlayStopTideAndRandomSayNothing)
{
    // Action 4 is a toggle, so the same post starts the engine and then stops it. Action 5 flips
    // the tide parameter in the same way.
    post (4);
    EXPECT_TRUE (processor->engineA.running.load());
    post (4);
    EXPECT_FALSE (processor->engineA.running.load());

    const auto tide = [this] { return vesk::test::realValue (*processor, global::vaivenTide); };
    EXPECT_EQ (tide(), 0.0f);
    post (5);
    EXPECT_EQ (tide(), 1.0f);
    post (5);
    EXPECT_EQ (tide(), 0.0f);

    EXPECT_FALSE (processor->rollRequested);
    post (0);
    // Posting action 0 has to leave a request raised in rollRequested.
    EXPECT_TRUE (processor->rollRequested);
    EXPECT_TRUE (said.isEmpty());

    // Outside the nine: taken and ignored.
    post (9);
    // Valid actions are 0 to 8, so 9 is the first number outside. It is cleared like any other.
    EXPECT_EQ (processor->midiMap->postedAction.load(), -1);
    EXPECT_TRUE (said.isEmpty());
}

TEST_F (RunMidi, UndoAndRedoSayTheStepTheyMove)
{
    post (7);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  NOTHING TO UNDO");
    post (8);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  NOTHING TO REDO");

    // The indices count from 0 and the label from 1, so row 0, step 0 is announced as STEP 1.
    processor->setStep (0, 0, 1.0f);
    post (7);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  UNDO  |  PATTERN  1 STEP 1 ON");
    EXPECT_EQ (processor->held.pattern.level[0][0], 0.0f);
    post (8);
    EXPECT_EQ (said.strings.getLast(), "MIDI  |  REDO  |  PATTERN  1 STEP 1 ON");
    EXPECT_EQ (processor->held.pattern.level[0][0], 1.0f);
}

TEST_F (RunMidi, TheTimerRunsItOnTheMessageThreadAndEffectsNeedNoEditor)
{
    // With nobody listening, the message has nowhere to go, but the action must still be carried
    // out.
    processor->onSay = nullptr;
    processor->midiMap->postedAction = 3;
    // Nothing calls runMidi here. The processor's 100 ms timer has to do it, and it fires only
    // while messages are being dispatched.
    vesk::test::pump (300);
    EXPECT_EQ (processor->held.selectedPad, 1);
    EXPECT_EQ (processor->midiMap->postedAction.load(), -1);
}
