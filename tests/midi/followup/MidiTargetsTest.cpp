// The names of MIDI targets, and actions posted by links reaching the tick.
#include "tests/midi/support/FollowUpRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk::test;

TEST (MidiTargets, DescribedByParameterAxisOrAction)
{
    const auto processor = makeProcessor();
    const std::pair<int, juce::String> cases[] = {
        { 0, vesk::tolvane::getParamSpec (0).name.toUpperCase() },
        { 289, vesk::tolvane::getParamSpec (289).name.toUpperCase() },
        { 290, "PAD X" },
        { 291, "PAD Y" },
        { 293, "PAD W" },
        { 100000, "RANDOM" },
        { 100004, "PLAY / STOP (STANDALONE)" },
        { 100005, "TIDE ON / OFF" },
        { 100008, "REDO" },
        { -1, "" },
        { 294, "" },
        { 99999, "" },
        { 100009, "" },
        { std::numeric_limits<int>::min(), "" },
        { std::numeric_limits<int>::max(), "" },
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ (processor->describeMidiTarget (target), expected) << target;

    EXPECT_EQ (processor->describeMidiTarget (11), processor->describeMidiTarget (11).toUpperCase());
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (7), "UNDO");
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (-1), "");
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (9), "");
}

TEST (MidiTargets, OfTwoActionsInOneTickOnlyTheLaterRuns)
{
    FollowUpRig rig;
    setLinks (*rig.processor, { noteLink (1, 60, 100003), noteLink (1, 62, 100004) });

    // NEXT PAD, then PLAY / STOP, between two ticks.
    rig.key (1, 60);
    rig.key (1, 62);
    rig.processor->runMidi();
    EXPECT_EQ (rig.processor->held.selectedPad, 0);
    EXPECT_TRUE (rig.processor->engineA.running.load());
    EXPECT_TRUE (rig.said.isEmpty());

    rig.key (1, 60);
    rig.processor->runMidi();
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI  |  PAD 2"));
}
