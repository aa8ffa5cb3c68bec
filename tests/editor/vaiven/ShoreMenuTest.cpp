// The menu of one shore walked as built on each face, and its choices: the knobs now, a
// factory preset, one of the player's preset files, nothing; each one undo step that
// touches only its own shore, and said on the status line only as it went.
#include "tests/editor/vaiven/VaivenRig.h"

#include "core/factory/FactoryPresets.h"
#include "core/params/UserFolders.h"
#include "tests/editor/support/ShownMenu.h"
#include "tests/support/MenuWalker.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using Strip = ui::VaivenStrip;

juce::File presetFolder()
{
    // Made on demand, since tests write files straight into it.
    auto folder = VeskTolvaneProcessor::getUserPresetFolder();
    folder.createDirectory();
    return folder;
}

// A preset file as the editor saves one: a processor's state tree, with one level set.
juce::File writePreset (const juce::String& name, float level)
{
    // A second processor, so that setting the level leaves the fixture's own knobs and undo
    // history alone.
    auto other = makeProcessor();
    setReal (*other, padParam (0, slot::level), level);
    const auto file = presetFolder().getChildFile (name + ".tolvane");
    // EXPECT, because gtest's ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE (other->makeStateTree().createXml()->writeTo (file));
    return file;
}

// The shores' names and values, to compare whole.
juce::StringArray describe (const ShoreSet& shores)
{
    // One entry a shore: its name followed by its values, or a lone "-" when it is empty.
    // Comparing two lists therefore shows a changed value as well as a changed name.
    juce::StringArray out;
    for (const auto& shore : shores)
    {
        juce::String text = shore ? shore->name : "-";
        if (shore)
            for (const float v : shore->values)
                text << " " << v;
        out.add (text);
    }
    return out;
}

class ShoreMenu : public VaivenFixture
{
protected:
    void fillShores()
    {
        // Only B (index 1) and E (index 4) are filled, with levels that differ, so tests can rely
        // on C, D, F, G and H being empty.
        ShoreSet shores;
        shores[1] = shoreFrom (p, "Shore Bee", { { padParam (0, slot::level), 0.1f } });
        shores[4] = shoreFrom (p, "Shore Eee", { { padParam (0, slot::level), 0.4f } });
        p.putShores (shores);
    }

    juce::StringArray steps()
    {
        // copyState first writes pending parameter values into the tree; without it a change still
        // waiting there would be missing from the labels.
        p.parameters.copyState();
        return undoLabels (p.undoManager);
    }
};

TEST_F (ShoreMenu, IsHeadedByTheFaceAndListsWhatAShoreCanTake)
{
    fillShores();
    // Mixed case on purpose: the menu item must show it in capitals.
    p.held.presetName = "Machine Room";
    const auto& presets = getFactoryPresets();

    // The pad comes last because the corner checks after the loop need it still on.
    for (const bool pad : { false, true })
    {
        SCOPED_TRACE (pad ? "pad" : "route");
        setReal (p, global::vaivenPad, pad ? 1.0f : 0.0f);
        // With no files passed, the top level is five entries: header, knobs, factory submenu,
        // separator, EMPTY.
        const auto top = topLevel (strip.buildShoreMenu (1, {}));
        ASSERT_EQ (top.size(), 5u);
        EXPECT_TRUE (top[0].header);
        EXPECT_EQ (top[0].text, pad ? "CORNER X  (SHORE B)" : "SHORE B");
        EXPECT_EQ (top[1].id, Strip::knobsNowItem);
        EXPECT_EQ (top[1].text, "THE KNOBS NOW  (MACHINE ROOM)");
        EXPECT_TRUE (top[2].hasSubMenu);
        EXPECT_EQ (top[2].text, "A FACTORY PRESET");
        EXPECT_TRUE (top[3].separator);
        EXPECT_EQ (top[4].id, Strip::emptyItem);
        EXPECT_EQ (top[4].text, "EMPTY");
        EXPECT_TRUE (top[4].enabled); // B holds a shore
        for (const auto& e : top)
            EXPECT_FALSE (e.ticked) << e.text;
    }

    // The corner letters on the pad: shores 2 and 3 are Y and Z.
    EXPECT_EQ (topLevel (strip.buildShoreMenu (2, {}))[0].text, "CORNER Y  (SHORE C)");
    EXPECT_EQ (topLevel (strip.buildShoreMenu (3, {}))[0].text, "CORNER Z  (SHORE D)");
    EXPECT_FALSE (topLevel (strip.buildShoreMenu (3, {}))[4].enabled); // D is empty
    // Back to the route face, where the header is the plain shore letter: index 7 is H.
    setReal (p, global::vaivenPad, 0.0f);
    EXPECT_EQ (topLevel (strip.buildShoreMenu (7, {}))[0].text, "SHORE H");
    EXPECT_TRUE (topLevel (strip.buildShoreMenu (4, {}))[4].enabled); // E holds one

    // Every factory preset, by its index from 100, in its group's submenu, the groups in
    // the list's order.
    const auto entries = walk (strip.buildShoreMenu (1, {}));
    juce::StringArray groups;
    // Depth 1 is the level just inside a submenu. With no preset files the factory submenu is the
    // only one at the top, so these entries are its groups.
    for (const auto& e : entries)
        if (e.depth == 1)
            groups.add (e.text);
    EXPECT_EQ (groups, juce::StringArray ({ "INIT", "KITS", "BUILDS", "WIRED", "BOWED" }));
    for (size_t k = 0; k < presets.size(); ++k)
    {
        const auto* item = findId (entries, Strip::firstFactoryItem + (int) k);
        ASSERT_NE (item, nullptr) << k;
        EXPECT_EQ (item->path, "A FACTORY PRESET > " + presets[k].group + " > " + presets[k].name);
    }
    // Pins the number itself; the loop above would pass with a different first id.
    EXPECT_EQ (findId (entries, 100)->text, "INIT");
    EXPECT_EQ (find (entries, "MY PRESETS"), nullptr); // no files: no submenu
}

TEST_F (ShoreMenu, ListsThePlayersPresetFilesAsTheFolderGivesThem)
{
    writePreset ("my drums", 0.2f);
    writePreset ("WIDE", 0.3f);
    // Neither the text file nor the preset one folder down may be listed, which leaves two of the
    // four files written here.
    presetFolder().getChildFile ("notes.txt").replaceWithText ("not a preset");
    presetFolder().getChildFile ("deeper").createDirectory();
    presetFolder().getChildFile ("deeper").getChildFile ("hidden.tolvane").replaceWithText ("x");

    const auto files = listUserFiles (presetFolder(), "*.tolvane");
    ASSERT_EQ (files.size(), 2);
    const auto entries = walk (strip.buildShoreMenu (2, files));
    const auto top = topLevel (strip.buildShoreMenu (2, files));
    // MY PRESETS comes in at index 3 and pushes the separator and EMPTY down by one, so five
    // entries become six.
    ASSERT_EQ (top.size(), 6u);
    EXPECT_EQ (top[3].text, "MY PRESETS");
    for (int k = 0; k < files.size(); ++k)
    {
        // An item's id is its place in the list passed in, so firstFileItem + 1 means files[1]. A
        // choice has to be read against the same list the menu was built from.
        const auto* item = findId (entries, Strip::firstFileItem + k);
        ASSERT_NE (item, nullptr);
        EXPECT_EQ (item->path, "MY PRESETS > " + files[k].getFileNameWithoutExtension()); // lower case kept
    }
}

TEST_F (ShoreMenu, EachChoiceChangesOnlyItsShoreAsOneStep)
{
    const auto lowerCase = writePreset ("my drums", 0.2f);
    const auto broken = presetFolder().getChildFile ("broken.tolvane");
    // Cut-off XML: the file exists and can be chosen, but it does not parse.
    broken.replaceWithText ("<VESK_TOLVANE><unclosed");
    // Listed by hand to fix the order: firstFileItem is "my drums", + 1 is the broken file, and +
    // 2 is past the end.
    const juce::Array<juce::File> files { lowerCase, broken };
    const auto& presets = getFactoryPresets();
    const int kits = 1; // the first preset of group KITS

    // The step and the message differ in case: a file's name stays "my drums" in the undo label
    // and is MY DRUMS on the status line. The offer to undo stands only in rows that make a step.
    // A choice that leads nowhere says what the shore still holds, as "SHORE B  |  SHORE BEE" for
    // id 77.
    const struct
    {
        const char* name;
        int shore;
        int result;
        const char* step; // "" for no step
        const char* says;
        const char* nameAfter; // "" for an empty shore
    } rows[] = {
        { "the knobs now", 2, Strip::knobsNowItem, "SHORE C  INIT (THE KNOBS)", "SHORE C  |  INIT  |  UNDO TAKES IT BACK",
          "INIT" },
        { "empty a filled shore", 1, Strip::emptyItem, "SHORE B  EMPTY", "SHORE B  |  EMPTY  |  UNDO TAKES IT BACK", "" },
        { "empty an empty shore", 3, Strip::emptyItem, "", "SHORE D  |  EMPTY", "" },
        { "INIT", 6, Strip::firstFactoryItem, "SHORE G  INIT", "SHORE G  |  INIT  |  UNDO TAKES IT BACK", "INIT" },
        { "a preset file", 4, Strip::firstFileItem, "SHORE E  my drums", "SHORE E  |  MY DRUMS  |  UNDO TAKES IT BACK",
          "my drums" },
        { "an unreadable file", 4, Strip::firstFileItem + 1, "", "SHORE E  |  COULD NOT READ BROKEN", "Shore Eee" },
        { "a file not listed", 4, Strip::firstFileItem + 2, "", "SHORE E  |  SHORE EEE", "Shore Eee" },
        { "past the factory list", 2, Strip::firstFactoryItem + (int) presets.size(), "", "SHORE C  |  EMPTY", "" },
        { "an id of no item", 1, 77, "", "SHORE B  |  SHORE BEE", "Shore Bee" },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        // A new processor and strip for each row, so no shore or undo step carries over from the
        // row before.
        auto fresh = makeProcessor();
        auto& q = *fresh;
        Strip menuStrip (q);
        juce::StringArray heard;
        menuStrip.onSay = [&] (const juce::String& text) { heard.add (text); };
        ShoreSet shores;
        shores[1] = shoreFrom (q, "Shore Bee", { { padParam (0, slot::level), 0.1f } });
        shores[4] = shoreFrom (q, "Shore Eee", { { padParam (0, slot::level), 0.4f } });
        q.putShores (shores);
        // Unlike the level in either filled shore, 0.1 and 0.4.
        setReal (q, padParam (0, slot::level), 0.65f); // the knobs now
        // Settles the knob's move before the steps are counted; left pending, it could be counted
        // as part of the choice.
        q.parameters.copyState();
        const auto before = describe (q.shores);
        const auto stepsBefore = q.undoManager.getUndoDescriptions();

        menuStrip.shoreMenuChosen (r.shore, r.result, files);

        // The whole list is compared, so a second message would fail as well as a wrong one.
        EXPECT_EQ (heard, juce::StringArray (r.says));
        const auto after = describe (q.shores);
        // The chosen shore is left out here; its name is checked next, and rows without a step
        // compare all the shores below.
        for (int k = 0; k < numShores; ++k)
            EXPECT_TRUE (k == r.shore || after[k] == before[k]) << "shore " << k;
        const auto& shore = q.shores[(size_t) r.shore];
        EXPECT_EQ (shore ? shore->name : juce::String(), r.nameAfter);

        q.parameters.copyState();
        if (juce::String (r.step).isEmpty())
        {
            // Without a step even the chosen shore keeps its values, so a file that fails to read
            // must not leave it half filled.
            EXPECT_EQ (after, before);
            EXPECT_EQ (q.undoManager.getUndoDescriptions(), stepsBefore);
            continue;
        }
        // ASSERT, since the newest label is read at index 0 next.
        ASSERT_EQ (q.undoManager.getUndoDescriptions().size(), stepsBefore.size() + 1);
        EXPECT_EQ (undoLabels (q.undoManager)[0], r.step);
        q.undoManager.undo(); // all eight back as they were
        EXPECT_EQ (describe (q.shores), before);
    }

    // What each choice puts in: the knobs as they stand, a preset's values, a file's.
    fillShores();
    setReal (p, padParam (0, slot::level), 0.65f);
    strip.shoreMenuChosen (2, Strip::knobsNowItem, files);
    // Compared with what the parameter reads back, not with 0.65, since the trip through its range
    // may shift the value slightly.
    EXPECT_EQ (p.shores[2]->values[padParam (0, slot::level)], realValue (p, padParam (0, slot::level)));
    strip.shoreMenuChosen (3, Strip::firstFactoryItem + kits, files);
    EXPECT_EQ (p.shores[3]->name, presets[(size_t) kits].name);
    // Exact equality: a factory preset's values must arrive unrounded. ASSERT stops at the first
    // parameter that differs.
    for (int i = 0; i < numParams; ++i)
        ASSERT_EQ (p.shores[3]->values[i], presets[(size_t) kits].values[i]) << i;
    strip.shoreMenuChosen (5, Strip::firstFileItem, files);
    // Near, not equal, because this level was written out as text and read back.
    EXPECT_NEAR (p.shores[5]->values[padParam (0, slot::level)], 0.2f, 1e-6f);
}

TEST_F (ShoreMenu, AnIndexOutsideBToHChangesNothingAndSaysNothing)
{
    fillShores();
    const auto before = describe (p.shores);
    // -1 and 8 lie outside the eight shores, and 0 is shore A, which this menu may not change.
    // Each is tried with three results that do something on a valid shore.
    for (const int i : { -1, 0, 8 })
        for (const int result : { (int) Strip::knobsNowItem, (int) Strip::emptyItem, (int) Strip::firstFactoryItem })
            strip.shoreMenuChosen (i, result, {});
    EXPECT_EQ (describe (p.shores), before);
    EXPECT_TRUE (said.isEmpty());
    // Filling the shores leaves no step of its own, so the list must be empty, not just unchanged.
    EXPECT_TRUE (steps().isEmpty());
}

TEST_F (ShoreMenu, AShoreBoxOrCornerRowOpensItsMenuAndAPickAfterTheStripWentDoesNothing)
{
    fillShores();
    forgiveXErrors(); // a menu opens a window of its own
    // Boxes lie one pitch apart: 7.5 pitches is the middle of box 7, shore H, and 1.5 that of box
    // 1, shore B.
    const float s = strip.shorePitch();

    // A box beyond the route opens its shore's menu too.
    for (const auto& [pad, at, header] : { std::tuple { false, juce::Point<float> (7.5f * s, 15), "SHORE H" },
                                           { false, { 1.5f * s, 15 }, "SHORE B" },
                                           { true, { 170, 50 }, "CORNER Y  (SHORE C)" } })
    {
        setReal (p, global::vaivenPad, pad ? 1.0f : 0.0f);
        strip.mouseDown (MouseEventBuilder (strip).at (at).build());
        const auto shown = shownMenuTexts();
        // If no menu came up, index 0 of the empty list reads as an empty string, so this fails
        // without crashing.
        EXPECT_EQ (shown[0], header) << shown.joinIntoString ("/");
        // Closed before the next pass, or its items would be read along with the next menu's.
        dismissMenus();
    }
    EXPECT_TRUE (said.isEmpty()); // dismissed: nothing

    // Chosen on the desktop: the shore changes.
    setReal (p, global::vaivenPad, 0.0f);
    strip.showShoreMenu (2);
    ASSERT_TRUE (chooseShown ("THE KNOBS NOW  (INIT)"));
    // The menu's result comes through the message loop, after chooseShown has returned. Shore C
    // was empty, so its having a value shows the pick arrived.
    ASSERT_TRUE (pumpUntil ([&] { return p.shores[2].has_value(); }));
    EXPECT_EQ (lastSaid(), "SHORE C  |  INIT  |  UNDO TAKES IT BACK");

    // The dock closes while the menu is open: a later pick does nothing at all.
    strip.showShoreMenu (3);
    const auto before = describe (p.shores);
    // Drops the message from the pick on shore C, so that anything heard later comes from the menu
    // on D.
    said.clear();
    // The strip goes with its dock, so nothing below may use it again.
    dock = nullptr;
    // The return value is ignored: the menu may or may not still offer the item, and either way
    // nothing may change.
    chooseShown ("THE KNOBS NOW  (INIT)");
    // Leaves time for a late result to arrive before the shores are compared.
    pump (100);
    dismissMenus();
    EXPECT_EQ (describe (p.shores), before);
    EXPECT_TRUE (said.isEmpty());
}

} // namespace
