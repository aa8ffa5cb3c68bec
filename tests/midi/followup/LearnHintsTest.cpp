// The hints while a MIDI learn waits: a key where a knob was wanted, and what the wait
// of 4000 ms found, each once per learn.
#include "tests/midi/support/FollowUpRig.h"
#include "midi/map/Learn.h"

#include <gtest/gtest.h>

using namespace vesk::test;
using vesk::armLearn;

namespace
{
    // Pad 1's body A size, which a key cannot drive.
    constexpr int aKnob = vesk::tolvane::padParam (0, vesk::tolvane::slot::aSize);

    const juce::String keyHint = "MIDI LEARN  |  THAT WAS A KEY  |  MOVE A KNOB OR FADER  |  ESC LETS GO";
    const juce::String arrivesHint = "MIDI LEARN  |  MIDI ARRIVES, NO KNOB YET  |  MOVE A KNOB, FADER OR BUTTON  |  ESC LETS GO";
} // namespace

TEST (LearnHints, NothingArrivingSaysWhereToLook)
{
    struct Case
    {
        juce::AudioProcessor::WrapperType wrapper;
        int channel;
        juce::String expected;
    };
    const Case cases[] = {
        { juce::AudioProcessor::wrapperType_Standalone, 0,
          "MIDI LEARN  |  NO MIDI REACHES BRASK  |  TURN YOUR CONTROLLER ON IN AUDIO / MIDI SETTINGS" },
        { juce::AudioProcessor::wrapperType_VST3, 0,
          "MIDI LEARN  |  NO MIDI REACHES BRASK  |  CHECK YOUR CONTROLLER SENDS TO THIS TRACK" },
        { juce::AudioProcessor::wrapperType_Standalone, 10,
          "MIDI LEARN  |  NOTHING ON CHANNEL 10  |  MIDI SETTINGS > LISTENS ON > OMNI HEARS ALL" },
    };

    for (const auto& c : cases)
    {
        const ScopedWrapperType wrapper (c.wrapper);
        FollowUpRig rig (c.wrapper == juce::AudioProcessor::wrapperType_Standalone);
        rig.processor->listenChannel = c.channel;
        armLearn (rig.map(), aKnob);

        rig.processor->runMidi();
        EXPECT_TRUE (rig.said.isEmpty()) << "before the wait is over";

        rig.waitPastHintDelay();
        rig.processor->runMidi();
        EXPECT_EQ (rig.said, juce::StringArray (c.expected));

        rig.waitPastHintDelay();
        rig.processor->runMidi();
        EXPECT_EQ (rig.said.size(), 1) << "once per learn";
    }
}

TEST (LearnHints, AKeyThenTheWaitEachOncePerLearnAndAgainAfterArming)
{
    FollowUpRig rig;
    armLearn (rig.map(), aKnob);

    // Both are due at the first tick: the key hint comes first, the waiting hint a
    // tick later, and MIDI did arrive.
    rig.key (1, 60);
    rig.waitPastHintDelay();
    rig.processor->runMidi();
    EXPECT_EQ (rig.said, juce::StringArray (keyHint));
    rig.processor->runMidi();
    EXPECT_EQ (rig.said, juce::StringArray (keyHint, arrivesHint));

    rig.key (1, 62);
    rig.processor->runMidi();
    EXPECT_EQ (rig.said.size(), 2) << "each hint once per learn";
    EXPECT_EQ (rig.map().learnTarget.load(), aKnob) << "keys complete no knob's learn";

    // Armed again: both hints can come again.
    armLearn (rig.map(), aKnob);
    rig.processor->runMidi();
    EXPECT_EQ (rig.said.size(), 2);
    rig.key (1, 64);
    rig.processor->runMidi();
    EXPECT_EQ (rig.last(), keyHint);
    rig.waitPastHintDelay();
    rig.processor->runMidi();
    EXPECT_EQ (rig.last(), arrivesHint);
    EXPECT_EQ (rig.said.size(), 4);
}

TEST (LearnHints, NoneWithoutALearnOrOnceItIsDone)
{
    FollowUpRig rig;
    rig.key (1, 60);
    rig.map().learnStartMs = juce::Time::getMillisecondCounter() - 10000;
    rig.processor->runMidi();
    EXPECT_TRUE (rig.said.isEmpty());

    // A learn that a controller completed reports itself, with no hint after it.
    armLearn (rig.map(), aKnob);
    rig.cc (1, 7, 64);
    rig.waitPastHintDelay();
    rig.processor->runMidi();
    rig.processor->runMidi();
    EXPECT_EQ (rig.said.size(), 1);
    EXPECT_TRUE (rig.said[0].startsWith ("MIDI  |  ")) << rig.said[0];
}
