// The MIDI learn menus walked as built, and their results.
#include "tests/midi/support/FollowUpRig.h"
#include "tests/support/MenuWalker.h"
#include "midi/map/Learn.h"
#include "editor/midi/LearnMenus.h"

#include <gtest/gtest.h>

using namespace vesk::test;
using namespace vesk::tolvane::ui;

namespace
{
    const std::vector<int> padAxes { 290, 291, 292, 293 };

    std::vector<int> idsOf (const std::vector<MenuEntry>& entries)
    {
        std::vector<int> ids;
        for (const auto& e : entries)
            ids.push_back (e.header ? 0 : e.id);
        return ids;
    }

    struct LearnMenus : ::testing::Test
    {
        FollowUpRig rig;
        SayFunction say = [this] (const juce::String& text) { rig.said.add (text); };
    };
} // namespace

TEST_F (LearnMenus, ForTheFourPadAxesUnderALabel)
{
    // PAD Y on a controller, PAD W on a key; X and Z unlinked.
    setLinks (*rig.processor, { ccLink (2, 20, 291), noteLink (1, 60, 293) });

    auto entries = topLevel (buildMidiMenuFor (*rig.processor, padAxes, "THE PAD"));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 100, 102, 103, 104, 106, 107 }));
    EXPECT_TRUE (entries[0].header);
    EXPECT_EQ (entries[0].text, "THE PAD  |  MIDI");
    EXPECT_EQ (entries[1].text, "MIDI LEARN PAD X  -  then move a knob or fader on your controller");
    EXPECT_EQ (entries[3].text, "FORGET MIDI PAD Y  (CC 20, channel 2)");
    EXPECT_EQ (entries[6].text, "FORGET MIDI PAD W  (CC 60, channel 1)");
    for (const auto& e : entries)
        EXPECT_TRUE (e.enabled && ! e.ticked) << e.text;

    // While any learn waits, the cancel item comes last.
    armLearn (rig.map(), 11);
    entries = topLevel (buildMidiMenuFor (*rig.processor, padAxes, "THE PAD"));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 100, 102, 103, 104, 106, 107, 3 }));
    EXPECT_EQ (entries.back().text, "CANCEL MIDI LEARN");
}

TEST_F (LearnMenus, ForOneTarget)
{
    constexpr int target = 278;
    const auto desc = rig.processor->describeMidiTarget (target);

    auto entries = topLevel (buildMidiMenu (*rig.processor, target));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (entries[0].text, desc + "  |  MIDI");
    EXPECT_EQ (entries[1].text, "MIDI LEARN  -  then move a knob or fader on your controller");

    // A key's link shows its number after "CC" all the same; the user's link comes
    // before the controller map's.
    setLinks (*rig.processor, { noteLink (1, 60, target) });
    armLearn (rig.map(), 5);
    entries = topLevel (buildMidiMenu (*rig.processor, target));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (entries[2].text, "FORGET MIDI  (CC 60, channel 1)");
    EXPECT_EQ (entries[3].text, "CANCEL MIDI LEARN");
}

TEST_F (LearnMenus, LearnArmsTheTargetLastAndRestartsTheHints)
{
    rig.key (1, 60);
    rig.map().timeHinted = rig.map().keyHinted = true;
    rig.map().learnStartMs = 0;

    handleMidiMenuFor (*rig.processor, padAxes, 102, say);
    EXPECT_EQ (rig.map().learnTarget.load(), 291);
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI LEARN  |  PAD Y  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER"));
    EXPECT_FALSE (rig.map().timeHinted);
    EXPECT_FALSE (rig.map().keyHinted);
    EXPECT_EQ (rig.map().midiSeenAtLearn, rig.map().midiSeen.load());
    EXPECT_EQ (rig.map().keysSeenAtLearn, rig.map().keysSeen.load());
    EXPECT_LE (juce::Time::getMillisecondCounter() - rig.map().learnStartMs, 1000u);

    // Another learn replaces the waiting one, which stays unlinked.
    handleMidiMenu (*rig.processor, 278, rig.processor->describeMidiTarget (278), learnItem, say);
    EXPECT_EQ (rig.map().learnTarget.load(), 278);
    rig.cc (1, 7, 64);
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
    EXPECT_EQ (rig.map().getLinks()[0].target, 278);
}

TEST_F (LearnMenus, ForgetAndCancel)
{
    setLinks (*rig.processor, { ccLink (1, 20, 291), ccLink (1, 21, 278) });

    handleMidiMenuFor (*rig.processor, padAxes, 103, say);
    EXPECT_EQ (rig.last(), "MIDI  |  PAD Y  |  FORGOTTEN");
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
    EXPECT_TRUE (rig.map().undoTree.isValid());
    EXPECT_TRUE (rig.map().defaultFile().existsAsFile());

    rig.blockMapFile();
    const auto desc = rig.processor->describeMidiTarget (278);
    handleMidiMenu (*rig.processor, 278, desc, forgetItem, say);
    EXPECT_EQ (rig.last(), "MIDI  |  " + desc + "  |  FORGOTTEN  |  NOT SAVED");
    EXPECT_TRUE (rig.map().getLinks().empty());

    // Cancel ends whatever learn waits, from either menu.
    armLearn (rig.map(), 11);
    handleMidiMenuFor (*rig.processor, padAxes, cancelLearnItem, say);
    EXPECT_EQ (rig.map().learnTarget.load(), -1);
    EXPECT_EQ (rig.last(), "MIDI LEARN  |  CANCELLED");
    armLearn (rig.map(), 290);
    handleMidiMenu (*rig.processor, 278, desc, cancelLearnItem, nullptr);
    EXPECT_EQ (rig.map().learnTarget.load(), -1);
}

TEST_F (LearnMenus, OtherIdsDoNothing)
{
    setLinks (*rig.processor, { ccLink (1, 20, 291) });
    armLearn (rig.map(), 11);

    for (const int id : { 0, 1, 2, 4, 99, 108, 109, -1 })
        handleMidiMenuFor (*rig.processor, padAxes, id, say);
    for (const int id : { 0, 4, 100, -1 })
        handleMidiMenu (*rig.processor, 291, "PAD Y", id, say);

    EXPECT_TRUE (rig.said.isEmpty());
    EXPECT_EQ (rig.map().learnTarget.load(), 11);
    EXPECT_EQ (rig.map().getLinks().size(), 1u);
    EXPECT_FALSE (rig.map().undoTree.isValid());
}

TEST (MenuResult, ReachesItsHandlerOnlyWhileTheAnchorLives)
{
    std::vector<int> picked;
    const auto onPicked = [&picked] (int id) { picked.push_back (id); };

    auto anchor = std::make_unique<juce::Component>();
    const auto result = guardedResult (anchor.get(), onPicked);
    result (0);
    result (2);
    anchor.reset();
    result (3);
    guardedResult (nullptr, onPicked) (4);

    EXPECT_EQ (picked, (std::vector<int> { 2, 4 }));
}
