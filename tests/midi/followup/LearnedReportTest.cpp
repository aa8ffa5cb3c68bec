// A learn completed on the audio thread is saved into "MIDI Map.xml" and said on the
// next tick, with the saving's failure said too.
#include "tests/midi/support/FollowUpRig.h"
#include "midi/map/Learn.h"

#include <gtest/gtest.h>

using namespace vesk::test;
using namespace vesk::tolvane;
using vesk::armLearn;

// Arms a learn, completes it with one controller or key event, then runs the tick by hand to see
// what it saves and says. The event alone ends the learn and leaves a mark in learned; runMidi()
// takes that mark, writes the file and reports, so the checks before and after it must keep their
// order. The later tests repeat this path with a file that cannot be written and with nobody
// listening.
TEST (LearnedReport, SavedAndSaidForAControllerAndAKey)
{
    struct Case
    {
        int target;
        bool key;
        int channel, number;
        juce::String expected;
    };
    // Note names count octaves so that 60 is C3: 60 / 12 - 2 = 3, and 36 / 12 - 2 = 1 gives C1.
    const Case cases[] = {
        { target::padX, false, 1, 7, "MIDI  |  PAD X  <  CC 7  ch 1" },
        { target::nextPad, true, 10, 60, "MIDI  |  NEXT PAD  <  NOTE C3  ch 10" },
        { global::spaceOn, true, 2, 36, "MIDI  |  " + getParamSpec (global::spaceOn).name.toUpperCase() + "  <  NOTE C1  ch 2" },
    };

    for (const auto& c : cases)
    {
        FollowUpRig rig;
        armLearn (rig.map(), c.target);
        if (c.key)
            rig.key (c.channel, c.number);
        else
            rig.cc (c.channel, c.number, 64);
        ASSERT_EQ (rig.map().learnTarget.load(), -1);
        EXPECT_FALSE (rig.map().defaultFile().exists()) << "the audio thread saves nothing";

        rig.processor->runMidi();
        EXPECT_EQ (rig.said, juce::StringArray (c.expected));
        EXPECT_EQ (rig.map().learned.load(), 0);

        // What the file holds is the link just learned.
        const auto xml = juce::parseXML (rig.map().defaultFile());
        ASSERT_NE (xml, nullptr) << c.expected;
        // A second map over the same targets starts without the rig's links, so what it holds
        // after fromTree() can only come from the file.
        MidiMap fresh (rig.map().targets);
        fresh.fromTree (juce::ValueTree::fromXml (*xml), false);
        const auto links = fresh.getLinks();
        ASSERT_EQ (links.size(), 1u);
        EXPECT_EQ (links[0].target, c.target);
        EXPECT_EQ (links[0].channel, c.channel);
        EXPECT_EQ (links[0].number, c.number);
        EXPECT_EQ (links[0].source, c.key ? MidiMap::Source::note : MidiMap::Source::cc);

        rig.processor->runMidi();
        EXPECT_EQ (rig.said.size(), 1) << "the report is taken once";
    }
}

TEST (LearnedReport, AFailedSaveIsSaidAndTheLinkStays)
{
    FollowUpRig rig;
    // A directory now sits at the map file's path, so the save cannot write there.
    rig.blockMapFile();
    armLearn (rig.map(), target::padX);
    rig.cc (1, 7, 64);
    rig.processor->runMidi();
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI  |  PAD X  <  CC 7  ch 1  |  NOT SAVED"));
    EXPECT_TRUE (rig.map().defaultFile().isDirectory());
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
}

TEST (LearnedReport, NoEditorNoTextButTheFileIsWritten)
{
    FollowUpRig rig;
    // With no callback the tick must still clear learned, or the report would stay pending.
    rig.processor->onSay = nullptr;
    armLearn (rig.map(), target::padY);
    rig.cc (3, 20, 1);
    rig.processor->runMidi();
    EXPECT_TRUE (rig.map().defaultFile().existsAsFile());
    EXPECT_EQ (rig.map().learned.load(), 0);
}
