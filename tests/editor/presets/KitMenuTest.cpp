// The KITS and SEQUENCES menus walked as built, and each choice carried out through the
// menu's handler: exactly one half of the source changes, as one undo step; the keys'
// lamps; kit and sequence files as written.
#include "editor/presets/KitMenu.h"
#include "editor/presets/PresetMenu.h"

#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "tests/editor/presets/PresetRig.h"

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

using KitMenu = PresetRig;

// A preset's menu result is its index here plus one, because a popup menu returns 0 when it is
// closed without a choice.
const auto& presets()
{
    return getFactoryPresets();
}

// The match is exact and case-sensitive, and a name that is not in the table gives -1. As a menu
// result that would become 0, which chooses nothing, so a caller that relies on finding the name
// should assert it first.
int presetIndex (const juce::String& name)
{
    for (size_t i = 0; i < presets().size(); ++i)
        if (presets()[i].name == name)
            return (int) i;
    return -1;
}

// The parameters a kit leaves as they are: PATTERN on, RATE, SWING, TEMPO and VAIVEN.
bool kitKeeps (int index)
{
    // Both ranges lean on the order of the global indices: seqOn to swing must stay contiguous,
    // and whatever stands at tempo or later counts as kept.
    return (index >= global::seqOn && index <= global::swing) || index >= global::tempo;
}

// This is the first of the two ranges in kitKeeps, so no parameter belongs to both halves. Those
// from tempo upwards belong to neither: a kit keeps them and a sequence does not take them.
bool sequenceTakes (int index)
{
    return index >= global::seqOn && index <= global::swing;
}

// Flattens the two-dimensional parts into one list so that a whole kit compares in a single check.
// Slot 5, for example, reads parts[2][1].
juce::StringArray partNames (const Held& held)
{
    juce::StringArray names;
    for (int slot = 0; slot < numBodies; ++slot)
        names.add (held.parts[slot / 2][slot % 2].name);
    return names;
}

// The tolerance is relative to b once b is larger than 1 and absolute below that: 150 may be off
// by 0.015, 0.4 by 0.0001. Only b sets the scale, so pass the expected value second.
bool near (float a, float b)
{
    return std::abs (a - b) <= 1.0e-4f * std::max (1.0f, std::abs (b));
}

//==============================================================================
TEST_F (KitMenu, MenusForEveryMixOfFiles)
{
    // The file names are given without an extension; the loop below adds the one that fits the
    // kind.
    struct Case
    {
        bool sequences;
        juce::StringArray own, presetFiles;
        juce::StringArray tail; // after the factory presets
    };
    // Numbering starts at 1000 and runs on from the user's own files into the preset files, so
    // with DRUMS and PANS at 1000 and 1001, DEEP WELL gets 1002. A submenu without files is left
    // out, while the separator and item 999 are there in each row.
    const Case cases[] = {
        { false, {}, {}, { "--", "999 SAVE THIS KIT ..." } },
        { true, {}, {}, { "--", "999 SAVE THIS SEQUENCE ..." } },
        { false, { "DRUMS" }, {}, { "> MY KITS", "  1000 DRUMS", "--", "999 SAVE THIS KIT ..." } },
        { true, {}, { "DEEP WELL", "TIN" },
          { "> FROM MY PRESETS (THEIR PATTERN)", "  1000 DEEP WELL", "  1001 TIN", "--", "999 SAVE THIS SEQUENCE ..." } },
        { false, { "DRUMS", "PANS" }, { "DEEP WELL" },
          { "> MY KITS", "  1000 DRUMS", "  1001 PANS", "> FROM MY PRESETS (THEIR KIT)", "  1002 DEEP WELL", "--",
            "999 SAVE THIS KIT ..." } },
        { true, { "SHUFFLE" }, { "DEEP WELL" },
          { "> MY SEQUENCES", "  1000 SHUFFLE", "> FROM MY PRESETS (THEIR PATTERN)", "  1001 DEEP WELL", "--",
            "999 SAVE THIS SEQUENCE ..." } },
    };

    for (const auto& c : cases)
    {
        const auto trace = juce::String (c.sequences ? "SEQUENCES " : "KITS ") + c.own.joinIntoString (",") + " / "
                           + c.presetFiles.joinIntoString (",");
        // Without this the files of the row before would still be listed and shift the numbers
        // from 1000 up.
        FreshMusicFolder::wipe();
        const auto kind = c.sequences ? UserFileKind::sequence : UserFileKind::kit;
        for (const auto& name : c.own)
            writeFile (kind, name + "." + wordsOf (kind).extension, "<VESK_TOLVANE/>");
        // Preset files are written for both menus, since each offers its own half of them.
        for (const auto& name : c.presetFiles)
            writeFile (UserFileKind::preset, name + ".tolvane", "<VESK_TOLVANE/>");
        auto own = listUserFiles (kind);
        auto presetFiles = listUserFiles (UserFileKind::preset);
        // Sorted so the table can name them; the menu keeps the order it is given.
        const auto byName = [] (const juce::File& a, const juce::File& b) { return a.getFileName() < b.getFileName(); };
        std::sort (own.begin(), own.end(), byName);
        std::sort (presetFiles.begin(), presetFiles.end(), byName);

        const auto lines = menuLines (buildKitMenu (c.sequences, p.held, own, presetFiles));
        EXPECT_EQ (lines[0], c.sequences ? "[SEQUENCES  (THE PATTERN, RATE, SWING; THE KIT STAYS)]"
                                         : "[KITS  (THE BUILDS, PARTS, CASE; THE PATTERN STAYS)]")
            << trace;
        // The factory presets as the preset menu has them, "INIT" under "A CARDBOARD BOX".
        const auto presetLines = menuLines (buildPresetMenu (Held {}, {}));
        juce::StringArray factory;
        factory.addArray (lines, 1, presetLines.size());
        // A default Held may tick a preset there, so the " *" is cut off; a line without it comes
        // back whole. The kit menu's lines are compared uncut, so a tick among them would fail the
        // test.
        juce::StringArray untickedPresets;
        for (const auto& line : presetLines)
            untickedPresets.add (line.upToLastOccurrenceOf (" *", false, false));
        EXPECT_EQ (factory, untickedPresets) << trace;
        EXPECT_EQ (factory[0], "[A CARDBOARD BOX]");

        juce::StringArray tail;
        tail.addArray (lines, 1 + presetLines.size());
        EXPECT_EQ (tail, c.tail) << trace;
    }
}

// The two menus share one held state but look at different names in it, so each step checks both:
// choosing in one must not tick or untick the other.
TEST_F (KitMenu, TheHeldHalfNameTicksAFactoryEntry)
{
    const auto machine = presetIndex ("MACHINE ROOM");
    ASSERT_GE (machine, 0);

    // Neither half has a name yet, so not even INIT is ticked, although the preset menu may tick
    // it.
    EXPECT_EQ (tickedItems (buildKitMenu (false, p.held, {}, {})), juce::StringArray());
    EXPECT_EQ (tickedItems (buildKitMenu (true, p.held, {}, {})), juce::StringArray());

    // No files are passed, as a factory result is looked up in the preset table.
    e.kitMenuChosen (machine + 1, false, {});
    EXPECT_EQ (tickedItems (buildKitMenu (false, p.held, {}, {})), juce::StringArray ({ "MACHINE ROOM" }));
    EXPECT_EQ (tickedItems (buildKitMenu (true, p.held, {}, {})), juce::StringArray());

    // The program plays no part: the preset menu's INIT is not the kit's.
    e.kitMenuChosen (1, true, {});
    EXPECT_EQ (tickedItems (buildKitMenu (true, p.held, {}, {})), juce::StringArray ({ "INIT" }));
    EXPECT_EQ (tickedItems (buildKitMenu (false, p.held, {}, {})), juce::StringArray ({ "MACHINE ROOM" }));

    // A preset load clears both names.
    e.stepPreset (+1);
    EXPECT_EQ (tickedItems (buildKitMenu (false, p.held, {}, {})), juce::StringArray());
    EXPECT_EQ (tickedItems (buildKitMenu (true, p.held, {}, {})), juce::StringArray());
}

//==============================================================================
// One preset file, saved from one sound and applied as either half over another.
TEST_F (KitMenu, AHalfFromAPresetFileChangesExactlyItsOwnParametersInOneStep)
{
    // The source is made to differ from the sounds it will be applied over in each kind of value:
    // sequence parameters (PATTERN on and swing 0.4, against off and 0.1), a pad's tune, a part, a
    // step, and the tempo (150 against 95), which neither half may carry across.
    p.loadFactoryPreset (presetIndex ("MACHINE ROOM"));
    setReal (p, global::seqOn, 1.0f);
    setReal (p, global::swing, 0.4f);
    setReal (p, global::tempo, 150.0f);
    setReal (p, padParam (1, slot::tune), 3.0f);
    p.setPart (0, 0, getFactoryParts()[11]);
    p.setStep (3, 5, 0.95f);
    // Values and held state are copied before the save, so they describe the sound itself and not
    // what saving does to its name.
    const auto source = realValues (p);
    const auto sourceHeld = p.held;
    e.saveChosen (UserFileKind::preset, folder (UserFileKind::preset).getChildFile ("SOURCE"));
    const auto files = listUserFiles (UserFileKind::preset);
    ASSERT_EQ (files.size(), 1);

    for (const bool sequences : { false, true })
    {
        // Each half is applied over a freshly loaded factory sound, so the second pass does not
        // start from what the first one left behind.
        p.loadFactoryPreset (sequences ? 2 : 5);
        setReal (p, global::seqOn, 0.0f);
        setReal (p, global::swing, 0.1f);
        setReal (p, global::tempo, 95.0f);
        setReal (p, global::vaivenPos, 0.8f);
        // The selection is part of the held state but of neither half; an unusual pad makes a load
        // that resets it show up below.
        p.held.selectedPad = 6;
        // Taken after the setup, so that the choice is the one thing between these copies and the
        // checks, and the setup's own undo steps are not counted.
        const auto before = realValues (p);
        const auto heldBefore = p.held;
        const auto stepsBefore = steps();

        // 1000 is the first entry of the list passed in, here the one saved file.
        e.kitMenuChosen (1000, sequences, files);

        const auto trace = sequences ? "SEQUENCES" : "KITS";
        EXPECT_EQ (steps(), stepsBefore + 1) << trace;
        EXPECT_EQ (newestStep(), sequences ? "SEQUENCE  SOURCE" : "KIT  SOURCE");
        const auto now = realValues (p);
        int changed = 0;
        for (int i = 0; i < numParams; ++i)
        {
            // Every parameter is checked, not just those that should move. Swing, for example,
            // must stay 0.1 after the kit and become 0.4 after the sequence, while tempo must be
            // 95 after both.
            const bool takes = sequences ? sequenceTakes (i) : ! kitKeeps (i);
            EXPECT_TRUE (near (now[(size_t) i], takes ? source[(size_t) i] : before[(size_t) i]))
                << trace << " " << getParamSpec (i).id << " " << now[(size_t) i];
            // Counts the parameters that are taken and really differ between the two sounds. At
            // zero the loop above would pass even if the choice had changed nothing.
            changed += takes && ! near (source[(size_t) i], before[(size_t) i]) ? 1 : 0;
        }
        EXPECT_GT (changed, 0) << trace; // the two sounds differ where the half takes over

        const auto& held = p.held;
        // Parts and pattern go opposite ways: whichever half was chosen comes from the source and
        // the other from the state just before.
        EXPECT_EQ (partNames (held), partNames (sequences ? heldBefore : sourceHeld)) << trace;
        EXPECT_TRUE (held.pattern == (sequences ? sourceHeld : heldBefore).pattern) << trace;
        // A choice renames its own half only. The preset's name and program stay as they were, but
        // factory, which a factory load sets to the preset's index, drops to -1 because the sound
        // is now a mixture.
        EXPECT_EQ (held.kitName, sequences ? heldBefore.kitName : juce::String ("SOURCE"));
        EXPECT_EQ (held.sequenceName, sequences ? juce::String ("SOURCE") : heldBefore.sequenceName);
        EXPECT_EQ (held.presetName, heldBefore.presetName);
        EXPECT_EQ (held.program, heldBefore.program);
        EXPECT_EQ (held.factory, -1);
        EXPECT_EQ (held.selectedPad, 6);
        EXPECT_EQ (e.statusText, sequences ? "SEQUENCE  |  SOURCE  |  THE KIT STAYS  |  UNDO BRINGS BACK WHAT YOU HAD"
                                           : "KIT  |  SOURCE  |  THE PATTERN STAYS  |  UNDO BRINGS BACK WHAT YOU HAD");

        // One undo must bring back the parameters together with the parts and pattern, which shows
        // that the single step counted above covers both.
        p.undoManager.undo();
        const auto undone = realValues (p);
        for (int i = 0; i < numParams; ++i)
            EXPECT_TRUE (near (undone[(size_t) i], before[(size_t) i])) << trace << " " << getParamSpec (i).id;
        EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, heldBefore)) << trace;
    }
}

TEST_F (KitMenu, AFactoryPresetsHalf)
{
    const auto machine = presetIndex ("MACHINE ROOM");
    const auto& preset = presets()[(size_t) machine];
    // The preset stores part names, so they are looked up to get the names that end up in the held
    // state. A name that is not found gives a negative index, which is raised to 0 and so expects
    // the first factory part.
    juce::StringArray names;
    for (const auto& name : preset.partNames)
        names.add (getFactoryParts()[(size_t) std::max (0, findFactoryPart (name))].name);

    for (const bool sequences : { false, true })
    {
        // The base is loaded anew for each half, and its tempo of 97 must survive both, since
        // neither half takes the tempo.
        p.loadFactoryPreset (0);
        setReal (p, global::tempo, 97.0f);
        const auto before = realValues (p);
        const auto heldBefore = p.held;
        const auto stepsBefore = steps();
        e.kitMenuChosen (machine + 1, sequences, {});

        const auto trace = sequences ? "SEQUENCES" : "KITS";
        EXPECT_EQ (steps(), stepsBefore + 1) << trace;
        EXPECT_EQ (partNames (p.held), sequences ? partNames (heldBefore) : names) << trace;
        EXPECT_TRUE (p.held.pattern == (sequences ? preset.pattern : heldBefore.pattern)) << trace;
        EXPECT_EQ (sequences ? p.held.sequenceName : p.held.kitName, "MACHINE ROOM");
        const auto now = realValues (p);
        for (int i = 0; i < numParams; ++i)
        {
            const bool takes = sequences ? sequenceTakes (i) : ! kitKeeps (i);
            // The expectation comes straight from the preset's table, not from a loaded copy, so
            // an error shared by both ways of loading cannot hide.
            EXPECT_TRUE (near (now[(size_t) i], takes ? preset.values[i] : before[(size_t) i]))
                << trace << " " << getParamSpec (i).id;
        }
    }
}

TEST_F (KitMenu, ChoicesThatLeadNowhereDoNothing)
{
    // Deleting the file after taking its path imitates a menu still open while a listed file
    // disappears.
    const auto file = writeFile (UserFileKind::kit, "GONE.tolvanekit", "<VESK_TOLVANE/>");
    const juce::Array<juce::File> files { file };
    file.deleteFile();
    // This one exists and parses as XML, but its root is not VESK_TOLVANE.
    const auto notATree = writeFile (UserFileKind::kit, "NOT A TREE.tolvanekit", "<KIT/>");

    // In turn: closed without a choice, a negative result, one past the last factory preset, a
    // number just below the save item, the deleted file, and the file with the wrong root. 999 is
    // left out because it is the menu's save item.
    for (const bool sequences : { false, true })
        for (const int result : { 0, -3, (int) presets().size() + 1, 998, 1000, 1001 })
        {
            const auto before = steps();
            const auto values = realValues (p);
            // Emptied first, so that an empty text afterwards proves no message was shown.
            e.statusText = {};
            // Only 1001 gets the longer list, where it means the second file; with the shorter one
            // it would merely be out of range.
            e.kitMenuChosen (result, sequences, result == 1001 ? juce::Array<juce::File> { file, notATree } : files);
            EXPECT_EQ (steps(), before) << result;
            EXPECT_EQ (realValues (p), values) << result;
            EXPECT_EQ (e.statusText, "") << result;
            EXPECT_EQ (p.held.kitName, "");
            EXPECT_EQ (p.held.sequenceName, "");
        }
}

TEST_F (KitMenu, OnlyTheExtensionSaysWhichMenuListsAFile)
{
    // A sequence file with the kit extension in the Kits folder is a kit.
    e.saveChosen (UserFileKind::sequence, folder (UserFileKind::sequence).getChildFile ("GROOVE"));
    // The name was given without an extension, and the save added the one for sequences.
    const auto sequenceFile = folder (UserFileKind::sequence).getChildFile ("GROOVE.tolvaneseq");
    ASSERT_TRUE (folder (UserFileKind::kit).createDirectory());
    ASSERT_TRUE (sequenceFile.copyFileTo (folder (UserFileKind::kit).getChildFile ("GROOVE.tolvanekit")));

    const auto kits = listUserFiles (UserFileKind::kit);
    ASSERT_EQ (kits.size(), 1);
    // The file says it holds a sequence, but it was chosen in the kits menu and is applied and
    // named as a kit.
    e.kitMenuChosen (1000, false, kits);
    EXPECT_EQ (p.held.kitName, "GROOVE");
    EXPECT_EQ (newestStep(), "KIT  GROOVE");
}

//==============================================================================
TEST_F (KitMenu, TheLampsFollowTheHeldNames)
{
    // The tick comes first because the keys take their state from the held names there; read
    // earlier, they would show the state of the tick before.
    const auto lamps = [&] {
        e.timerCallback();
        return juce::String (e.kitKey.getToggleState() ? "KIT" : "-") + " " + (e.seqKey.getToggleState() ? "SEQ" : "-");
    };
    EXPECT_EQ (lamps(), "- -");

    // Saving names nothing, so the key stays dark.
    e.saveChosen (UserFileKind::kit, folder (UserFileKind::kit).getChildFile ("SAVED KIT"));
    EXPECT_EQ (lamps(), "- -");

    // Loading the very file just saved does light the lamp, as it gives the held state a kit name.
    e.kitMenuChosen (1000, false, listUserFiles (UserFileKind::kit));
    EXPECT_EQ (lamps(), "KIT -");
    e.kitMenuChosen (presetIndex ("MACHINE ROOM") + 1, true, {});
    EXPECT_EQ (lamps(), "KIT SEQ");
    // A whole preset replaces both halves, so neither name is valid any longer and both lamps go
    // out.
    e.presetMenuChosen (2, {});
    EXPECT_EQ (lamps(), "- -");
    e.kitMenuChosen (3, true, {});
    EXPECT_EQ (lamps(), "- SEQ");
    // A user preset clears the names just as a factory one does, even when the file is a bare root
    // element.
    e.loadUserPreset (writeFile (UserFileKind::preset, "P.tolvane", "<VESK_TOLVANE/>"));
    EXPECT_EQ (lamps(), "- -");
}

TEST_F (KitMenu, AHalfsFileSaysWhatItHoldsLastAndNamesNothingHeld)
{
    // tag is how the root element's opening tag must end, which makes the attribute's position
    // part of the check and not just its presence.
    struct Case
    {
        bool sequences;
        const char* tag;
        const char* said;
    };
    const Case cases[] = {
        { false, " holds=\"KIT\">", "SAVED  |  TIN ROOF  |  MY KITS" },
        { true, " holds=\"SEQUENCE\">", "SAVED  |  TIN ROOF  |  MY SEQUENCES" },
    };
    for (const auto& c : cases)
    {
        // Three known names, one of them empty, so that a save that wrote its own name into any of
        // them would be noticed.
        p.held.presetName = "DEEP WELL";
        p.held.kitName = {};
        p.held.sequenceName = "SHUFFLE";
        const auto kind = c.sequences ? UserFileKind::sequence : UserFileKind::kit;
        // The extension passed is that of a preset on purpose: the file must still appear with the
        // extension of its kind, as .tolvanekit or .tolvaneseq.
        e.saveChosen (kind, folder (kind).getChildFile ("TIN ROOF.tolvane"));

        const auto file = folder (kind).getChildFile (juce::String ("TIN ROOF.") + wordsOf (kind).extension);
        const auto text = file.loadFileAsString();
        // Cutting off the XML declaration matters, since the first ">" in the text would otherwise
        // be the declaration's and not the root's.
        const auto root = text.fromFirstOccurrenceOf ("<VESK_TOLVANE", true, false);
        EXPECT_TRUE (root.upToFirstOccurrenceOf (">", true, false).endsWith (c.tag)) << root.substring (0, 200);
        EXPECT_TRUE (root.startsWith ("<VESK_TOLVANE presetName=\"TIN ROOF\" version=\"0.5.9\""));
        EXPECT_EQ (e.statusText, juce::String (c.said));
        // Saving a half leaves the held names alone, unlike saving a preset, which gives the held
        // sound the file's name.
        EXPECT_EQ (p.held.presetName, "DEEP WELL");
        EXPECT_EQ (p.held.kitName, "");
        EXPECT_EQ (p.held.sequenceName, "SHUFFLE");
    }
}

} // namespace
