// The MIDI learn menus walked as built, and their results.
#include "tests/midi/support/FollowUpRig.h"
#include "tests/support/MenuWalker.h"
#include "midi/map/Learn.h"
#include "editor/midi/LearnMenus.h"

#include <gtest/gtest.h>

using namespace vesk::test;
using namespace vesk::tolvane::ui;
namespace target = vesk::tolvane::target;
using vesk::tolvane::global::output;

namespace
{
    // The order sets the ids: the axis at index i has 100 + 2 * i for learn and 101 + 2 * i for
    // forget. Reordering it would change every number in these tests.
    const std::vector<int> padAxes { target::padX, target::padY, target::padZ, target::padW };
    // A target that is not one of the pad axes, used for a learn that was started somewhere else.
    constexpr int aKnob = vesk::tolvane::padParam (0, vesk::tolvane::slot::aSize);

    // Headings are given as 0, so a list of ids also shows where they stand.
    std::vector<int> idsOf (const std::vector<MenuEntry>& entries)
    {
        std::vector<int> ids;
        for (const auto& e : entries)
            ids.push_back (e.header ? 0 : e.id);
        return ids;
    }

    // Whatever a handler says is collected in rig.said, which lets a test check the order of the
    // texts and also that nothing was said.
    struct LearnMenus : ::testing::Test
    {
        FollowUpRig rig;
        SayFunction say = [this] (const juce::String& text) { rig.said.add (text); };
    };
} // namespace

TEST_F (LearnMenus, ForTheFourPadAxesUnderALabel)
{
    // PAD Y on a controller, PAD W on a key; X and Z unlinked.
    setLinks (*rig.processor, { ccLink (2, 20, target::padY), noteLink (1, 60, target::padW) });

    auto entries = topLevel (buildMidiMenuFor (*rig.processor, padAxes, "THE PAD"));
    // 101 and 105 are missing because X and Z have no link to forget. Y has 102 and 103, W has 106
    // and 107.
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 100, 102, 103, 104, 106, 107 }));
    EXPECT_TRUE (entries[0].header);
    EXPECT_EQ (entries[0].text, "THE PAD  |  MIDI");
    EXPECT_EQ (entries[1].text, "MIDI LEARN PAD X  -  then move a knob or fader on your controller");
    EXPECT_EQ (entries[3].text, "FORGET MIDI PAD Y  (CC 20, channel 2)");
    EXPECT_EQ (entries[6].text, "FORGET MIDI PAD W  (CC 60, channel 1)");
    for (const auto& e : entries)
        EXPECT_TRUE (e.enabled && ! e.ticked) << e.text;

    // While any learn waits, the cancel item comes last.
    armLearn (rig.map(), aKnob);
    // The waiting learn is for a knob outside the four axes, yet it can be cancelled here. The
    // menu is a snapshot and has to be built again to show it.
    entries = topLevel (buildMidiMenuFor (*rig.processor, padAxes, "THE PAD"));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 100, 102, 103, 104, 106, 107, 3 }));
    EXPECT_EQ (entries.back().text, "CANCEL MIDI LEARN");
}

TEST_F (LearnMenus, ForOneTarget)
{
    // The name is asked from the processor, so the test does not depend on its wording.
    const auto desc = rig.processor->describeMidiTarget (output);

    auto entries = topLevel (buildMidiMenu (*rig.processor, output));
    // The menu for one target has small ids of its own: 1 learn, 2 forget, 3 cancel. Forget
    // appears only once there is a link.
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 1 }));
    EXPECT_EQ (entries[0].text, desc + "  |  MIDI");
    EXPECT_EQ (entries[1].text, "MIDI LEARN  -  then move a knob or fader on your controller");

    // A key's link shows its number after "CC" all the same; the user's link comes
    // before the controller map's.
    setLinks (*rig.processor, { noteLink (1, 60, output) });
    armLearn (rig.map(), aKnob);
    entries = topLevel (buildMidiMenu (*rig.processor, output));
    EXPECT_EQ (idsOf (entries), (std::vector<int> { 0, 1, 2, 3 }));
    EXPECT_EQ (entries[2].text, "FORGET MIDI  (CC 60, channel 1)");
    EXPECT_EQ (entries[3].text, "CANCEL MIDI LEARN");
}

TEST_F (LearnMenus, LearnArmsTheTargetLastAndRestartsTheHints)
{
    rig.key (1, 60);
    // Leaves the hints and the start time as a long past learn would, so that each must visibly be
    // reset by the new one.
    rig.map().timeHinted = rig.map().keyHinted = true;
    rig.map().learnStartMs = 0;

    // 102 is learn for index (102 - 100) / 2 = 1, which is PAD Y.
    handleMidiMenuFor (*rig.processor, padAxes, 102, say);
    EXPECT_EQ (rig.map().learnTarget.load(), target::padY);
    EXPECT_EQ (rig.said, juce::StringArray ("MIDI LEARN  |  PAD Y  |  MOVE A KNOB OR FADER ON YOUR CONTROLLER"));
    EXPECT_FALSE (rig.map().timeHinted);
    EXPECT_FALSE (rig.map().keyHinted);
    // The counters are copied when the learn is armed, so that only MIDI arriving afterwards
    // counts as a response to it.
    EXPECT_EQ (rig.map().midiSeenAtLearn, rig.map().midiSeen.load());
    EXPECT_EQ (rig.map().keysSeenAtLearn, rig.map().keysSeen.load());
    // Unsigned subtraction gives the right distance even if the millisecond counter wraps around
    // between the two readings.
    EXPECT_LE (juce::Time::getMillisecondCounter() - rig.map().learnStartMs, 1000u);

    // Another learn replaces the waiting one, which stays unlinked.
    handleMidiMenu (*rig.processor, output, rig.processor->describeMidiTarget (output), learnItem, say);
    EXPECT_EQ (rig.map().learnTarget.load(), output);
    // One controller message completes the learn that is waiting. A single link to output shows
    // that PAD Y was dropped and not queued.
    rig.cc (1, 7, 64);
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
    EXPECT_EQ (rig.map().getLinks()[0].target, output);
}

TEST_F (LearnMenus, ForgetAndCancel)
{
    setLinks (*rig.processor, { ccLink (1, 20, target::padY), ccLink (1, 21, output) });

    // 103 is forget for index 1, PAD Y, so the link on output stays.
    handleMidiMenuFor (*rig.processor, padAxes, 103, say);
    EXPECT_EQ (rig.last(), "MIDI  |  PAD Y  |  FORGOTTEN");
    ASSERT_EQ (rig.map().getLinks().size(), 1u);
    // Forgetting takes a snapshot for undo and writes the map file at once, without waiting for
    // the project to be saved.
    EXPECT_TRUE (rig.map().undoTree.isValid());
    EXPECT_TRUE (rig.map().defaultFile().existsAsFile());

    rig.blockMapFile();
    const auto desc = rig.processor->describeMidiTarget (output);
    handleMidiMenu (*rig.processor, output, desc, forgetItem, say);
    // The file cannot be written, but the link is gone from memory all the same. The text is what
    // tells the user that the change may not last.
    EXPECT_EQ (rig.last(), "MIDI  |  " + desc + "  |  FORGOTTEN  |  NOT SAVED");
    EXPECT_TRUE (rig.map().getLinks().empty());

    // Cancel ends whatever learn waits, from either menu.
    armLearn (rig.map(), aKnob);
    handleMidiMenuFor (*rig.processor, padAxes, cancelLearnItem, say);
    EXPECT_EQ (rig.map().learnTarget.load(), -1);
    EXPECT_EQ (rig.last(), "MIDI LEARN  |  CANCELLED");
    armLearn (rig.map(), target::padX);
    // The handler has to accept an empty say function and still cancel.
    handleMidiMenu (*rig.processor, output, desc, cancelLearnItem, nullptr);
    EXPECT_EQ (rig.map().learnTarget.load(), -1);
}

TEST_F (LearnMenus, OtherIdsDoNothing)
{
    setLinks (*rig.processor, { ccLink (1, 20, target::padY) });
    armLearn (rig.map(), aKnob);

    // 1 and 2 belong to the menu for one target and must not act here, and 108 and 109 would be a
    // fifth axis. 3 is left out because it cancels in both menus.
    for (const int id : { 0, 1, 2, 4, 99, 108, 109, -1 })
        handleMidiMenuFor (*rig.processor, padAxes, id, say);
    // The reverse case: 100 is learn in the menu for several targets and means nothing here.
    for (const int id : { 0, 4, 100, -1 })
        handleMidiMenu (*rig.processor, target::padY, "PAD Y", id, say);

    EXPECT_TRUE (rig.said.isEmpty());
    EXPECT_EQ (rig.map().learnTarget.load(), aKnob);
    EXPECT_EQ (rig.map().getLinks().size(), 1u);
    // No snapshot may be taken for an id that does nothing, or the menu would offer an undo with
    // nothing behind it.
    EXPECT_FALSE (rig.map().undoTree.isValid());
}

TEST (MenuResult, ReachesItsHandlerOnlyWhileTheAnchorLives)
{
    std::vector<int> picked;
    const auto onPicked = [&picked] (int id) { picked.push_back (id); };

    auto anchor = std::make_unique<juce::Component>();
    // The wrapper drops 0, the dismissed menu, and passes on 2. Once the anchor is deleted 3 is
    // dropped too, as the handler might use what went with it.
    const auto result = guardedResult (anchor.get(), onPicked);
    result (0);
    result (2);
    anchor.reset();
    result (3);
    // A null anchor from the start means there is nothing to guard, so 4 gets through. This
    // differs from an anchor that has since died.
    guardedResult (nullptr, onPicked) (4);

    EXPECT_EQ (picked, (std::vector<int> { 2, 4 }));
}
