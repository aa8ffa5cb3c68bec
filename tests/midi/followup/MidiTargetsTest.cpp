// The names of MIDI targets, and actions posted by links reaching the tick.
#include "tests/midi/support/FollowUpRig.h"

#include <gtest/gtest.h>

#include <limits>

using namespace vesk::test;
using namespace vesk::tolvane;

// Asks a real processor for the names of target numbers inside and outside the valid ranges, then
// plays linked notes to see which action gets carried out. A played note leaves its action waiting
// until runMidi is called, so the second test controls exactly what falls between two ticks.
TEST (MidiTargets, DescribedByParameterAxisOrAction)
{
    const auto processor = makeProcessor();
    // The numbers just outside each block must give an empty name, and the two extremes of int
    // must be turned away before index arithmetic can overflow on them.
    const std::pair<int, juce::String> cases[] = {
        { 0, getParamSpec (0).name.toUpperCase() },
        { numParams - 1, getParamSpec (numParams - 1).name.toUpperCase() },
        { target::padX, "PAD X" },
        { target::padY, "PAD Y" },
        { target::padW, "PAD W" },
        { target::random, "RANDOM" },
        { target::playStop, "PLAY / STOP (STANDALONE)" },
        { target::tide, "TIDE ON / OFF" },
        { target::redo, "REDO" },
        { -1, "" },
        { numTargets, "" },
        { target::firstAction - 1, "" },
        { target::redo + 1, "" },
        { std::numeric_limits<int>::min(), "" },
        { std::numeric_limits<int>::max(), "" },
    };
    for (const auto& [target, expected] : cases)
        EXPECT_EQ (processor->describeMidiTarget (target), expected) << target;

    const auto aSize = padParam (0, slot::aSize);
    EXPECT_EQ (processor->describeMidiTarget (aSize), processor->describeMidiTarget (aSize).toUpperCase());
    // This function counts from the first action, not from target zero, hence the subtraction.
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (target::undo - target::firstAction), "UNDO");
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (-1), "");
    EXPECT_EQ (VeskTolvaneProcessor::getMidiActionName (target::numActions), "");
}

TEST (MidiTargets, OfTwoActionsInOneTickOnlyTheLaterRuns)
{
    FollowUpRig rig;
    setLinks (*rig.processor, { noteLink (1, 60, target::nextPad), noteLink (1, 62, target::playStop) });

    // NEXT PAD, then PLAY / STOP, between two ticks.
    rig.key (1, 60);
    rig.key (1, 62);
    rig.processor->runMidi();
    // Pad 0 is still selected and nothing was said, so NEXT PAD was dropped, not merely run first.
    EXPECT_EQ (rig.processor->held.selectedPad, 0);
    EXPECT_TRUE (rig.processor->engineA.running.load());
    EXPECT_TRUE (rig.said.isEmpty());

    // The same key alone does move to the second pad, which shows its link was good and only the
    // later action displaced it.
    rig.key (1, 60);
    rig.processor->runMidi();
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI  |  PAD 2"));
}
