// The preset menu walked as built, "<" and ">", and user preset files loaded through the
// menu's handler: what one load changes, keeps and puts back with one UNDO, and the
// files it refuses.
#include "editor/presets/PresetMenu.h"

#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "tests/editor/presets/PresetRig.h"

#include <sys/stat.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

using PresetMenu = PresetRig;

// The menu numbers these from 1, so result 4 loads index 3; the cases below depend on that offset.
const auto& presets()
{
    return getFactoryPresets();
}

// The size is cast before the subtraction, which keeps the arithmetic signed.
int lastPreset()
{
    return (int) presets().size() - 1;
}

//==============================================================================
TEST_F (PresetMenu, FactoryPresetsByGroupThenTheUsersOwnFiles)
{
    // No folder at all, then an empty one: no MY PRESETS.
    for (const bool makeFolder : { false, true })
    {
        // The first pass leaves the folder uncreated, so listing a folder that does not exist has
        // to give an empty list, not an error.
        if (makeFolder)
        {
            ASSERT_TRUE (folder (UserFileKind::preset).createDirectory());
        }
        const auto entries = walk (buildPresetMenu (p.held, listUserFiles (UserFileKind::preset)));
        EXPECT_EQ (find (entries, "MY PRESETS"), nullptr);

        juce::StringArray headers;
        // Counts across the headings, so the numbers must run straight through the groups in table
        // order without starting again.
        int item = 0;
        for (const auto& entry : entries)
        {
            if (entry.header)
            {
                headers.add (entry.text);
                continue;
            }
            // Stops the test before an extra entry would index past the end of the table.
            ASSERT_LT (item, (int) presets().size());
            EXPECT_EQ (entry.id, item + 1);
            EXPECT_EQ (entry.text, presets()[(size_t) item].name);
            EXPECT_TRUE (entry.enabled);
            ++item;
        }
        // The loop would also pass on a menu that ended early; this makes sure the last preset was
        // reached.
        EXPECT_EQ (item, (int) presets().size());
        EXPECT_EQ (headers, juce::StringArray ({ "A CARDBOARD BOX", "KITS", "BUILDS", "WIRED", "BOWED" }));
    }

    // Files directly inside, named without their extension, in the folder's own order.
    for (const char* name : { "b.tolvane", "A.tolvane", "MY BRASK.tolvane" })
        writeFile (UserFileKind::preset, name, "<VESK_TOLVANE/>");
    // Four things that must not be listed: a foreign extension, a kit's extension, a preset in a
    // subfolder, and a directory whose name ends like a preset.
    writeFile (UserFileKind::preset, "notes.txt", "not a preset");
    writeFile (UserFileKind::preset, "a kit.tolvanekit", "<VESK_TOLVANE/>");
    writeFile (UserFileKind::preset, "deeper/c.tolvane", "<VESK_TOLVANE/>");
    ASSERT_TRUE (folder (UserFileKind::preset).getChildFile ("folder.tolvane").createDirectory());

    const auto files = listUserFiles (UserFileKind::preset);
    ASSERT_EQ (files.size(), 3);
    const auto lines = menuLines (buildPresetMenu (p.held, files));
    const auto at = lines.indexOf ("> MY PRESETS");
    // The heading and its three files are the last four lines, so nothing may follow them.
    ASSERT_EQ (at, lines.size() - 4);
    // Compared with the list as returned, without sorting, because the handler later uses the
    // number minus 1000 as an index into that same list.
    for (int k = 0; k < files.size(); ++k)
        EXPECT_EQ (lines[at + 1 + k], "  " + juce::String (1000 + k) + " " + files[k].getFileNameWithoutExtension());
}

TEST_F (PresetMenu, ATickNeedsTheHeldProgramAndTheHeldName)
{
    // make brings about the state to be checked. The rows run in order on one fixture without a
    // reset, so each must set whatever its own result depends on.
    struct Case
    {
        const char* what;
        std::function<void()> make;
        juce::StringArray ticked;
    };
    // A user preset leaves the program at 0, which is INIT's. One called SOMETHING therefore ticks
    // nothing, as the name differs, while one called INIT ticks the factory entry. The last row is
    // the reverse: program 3 is held, but its name no longer fits.
    const Case cases[] = {
        { "INIT loaded", [this] { e.presetMenuChosen (1, {}); }, { "INIT" } },
        { "a kit loaded", [this] { e.presetMenuChosen (4, {}); }, { presets()[3].name } },
        { "a user preset loaded", [this] {
              e.loadUserPreset (writeFile (UserFileKind::preset, "SOMETHING.tolvane", "<VESK_TOLVANE/>"));
          }, {} },
        { "a user preset named INIT", [this] {
              e.loadUserPreset (writeFile (UserFileKind::preset, "INIT.tolvane", "<VESK_TOLVANE/>"));
          }, { "INIT" } },
        { "the program without its name", [this] {
              e.presetMenuChosen (4, {});
              p.held.presetName = "RENAMED";
          }, {} },
    };
    for (const auto& c : cases)
    {
        c.make();
        const auto menu = buildPresetMenu (p.held, listUserFiles (UserFileKind::preset));
        // The files saved so far are in this menu too, and the expected lists show that none of
        // them is ticked, not even the one just loaded.
        EXPECT_EQ (tickedItems (menu), c.ticked) << c.what;
    }

    // INIT is ticked under its own heading.
    e.presetMenuChosen (1, {});
    const auto lines = menuLines (buildPresetMenu (p.held, {}));
    EXPECT_EQ (lines[0], "[A CARDBOARD BOX]");
    EXPECT_EQ (lines[1], "1 INIT *");
}

TEST_F (PresetMenu, StepsWrapBothWaysAndTheKeyShowsTheNameAtTheNextTick)
{
    struct Case
    {
        int from, direction, to;
    };
    // The first two rows cross the ends of the table; the others are plain steps in each
    // direction.
    const Case cases[] = {
        { 0, -1, lastPreset() },
        { lastPreset(), +1, 0 },
        { 0, +1, 1 },
        { 5, -1, 4 },
    };
    for (const auto& c : cases)
    {
        // Loaded before the steps are counted, so that the one step expected belongs to
        // stepPreset.
        p.loadFactoryPreset (c.from);
        const auto before = steps();
        e.stepPreset (c.direction);

        const auto& preset = presets()[(size_t) c.to];
        EXPECT_EQ (p.getCurrentProgram(), c.to) << c.from << " " << c.direction;
        EXPECT_EQ (steps(), before + 1);
        EXPECT_EQ (newestStep(), "PRESET  " + preset.name);
        EXPECT_EQ (e.statusText, "PRESET  |  " + preset.name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");
        // The key's text is refreshed by the timer, not by the step itself, so a tick has to pass
        // before it is read.
        e.timerCallback();
        EXPECT_EQ (e.presetKey.getButtonText(), preset.name);
    }

    // After a user preset the program is 0 again, so ">" goes to the second preset.
    p.loadFactoryPreset (7);
    // Program 7 is held before this, so a load that failed to reset it would make the next step
    // land on index 8 instead of 1.
    e.loadUserPreset (writeFile (UserFileKind::preset, "MINE.tolvane", "<VESK_TOLVANE/>"));
    e.stepPreset (+1);
    EXPECT_EQ (p.held.presetName, presets()[1].name);
}

TEST_F (PresetMenu, FactoryChoicesLoadAndOthersDoNothing)
{
    e.presetMenuChosen (3, {});
    EXPECT_EQ (p.held.presetName, presets()[2].name);
    EXPECT_EQ (p.held.factory, 2);
    EXPECT_EQ (e.statusText, "PRESET  |  " + presets()[2].name.toUpperCase() + "  |  UNDO BRINGS BACK WHAT YOU HAD");

    // Cleared after the successful load above, whose message would otherwise hide whether the
    // choices below wrote one.
    e.statusText = {};
    const auto before = steps();
    const auto file = writeFile (UserFileKind::preset, "ONE.tolvane", "<VESK_TOLVANE/>");
    // 1001 would be the second file, but the list has just one. 999 does nothing here, and the
    // result after the last factory preset must not run on into the files.
    for (const int result : { 0, -1, (int) presets().size() + 1, 999, 1001 })
        e.presetMenuChosen (result, { file });
    EXPECT_EQ (steps(), before);
    EXPECT_EQ (p.held.presetName, presets()[2].name);
    EXPECT_EQ (e.statusText, "");
}

TEST_F (PresetMenu, TheHandlerLoadsFromTheListItsMenuWasBuiltFrom)
{
    writeFile (UserFileKind::preset, "FIRST.tolvane", "<VESK_TOLVANE/>");
    writeFile (UserFileKind::preset, "SECOND.tolvane", "<VESK_TOLVANE/>");
    // This list stands for the one the open menu was built from, and it is passed unchanged to
    // both choices below.
    const auto files = listUserFiles (UserFileKind::preset);
    ASSERT_EQ (files.size(), 2);

    // A file that joins the folder while the menu is open moves nothing.
    writeFile (UserFileKind::preset, "A NEWCOMER.tolvane", "<VESK_TOLVANE/>");
    // If the handler listed the folder again it would find three files, and 1001 could mean
    // another one.
    e.presetMenuChosen (1001, files);
    EXPECT_EQ (p.held.presetName, files[1].getFileNameWithoutExtension());
    e.presetMenuChosen (1000, files);
    EXPECT_EQ (p.held.presetName, files[0].getFileNameWithoutExtension());
}

//==============================================================================
// Saved through the dialog's handler, loaded through the menu's.
TEST_F (PresetMenu, ASavedPresetLoadsBackAsOneStepThatOneUndoTakesBack)
{
    // The sound is given something in every part of the file: parameters, a replaced part, an
    // uneven row length, and steps with a chance, a pitch and a position. The expected pattern
    // text below is built from these calls.
    p.loadFactoryPreset (3);
    setReal (p, global::tempo, 140.0f);
    setReal (p, global::vaivenPos, 0.25f);
    setReal (p, padParam (2, slot::level), 0.33f);
    p.clearPattern (VeskTolvaneProcessor::clearAll);
    for (int row = 0; row < Pattern::rows; ++row)
        p.setRowLength (row, row == 7 ? 12 : 16);
    p.setStep (0, 3, 0.95f);
    p.setStepLane (0, 3, 0.5f, VeskTolvaneProcessor::laneChance);
    p.setStepLane (0, 3, -5.0f, VeskTolvaneProcessor::lanePitch);
    p.setStep (1, 2, 0.72f);
    p.setStepPosition (1, 2, 0.3f);
    p.setPart (2, 1, getFactoryParts()[9]);
    p.held.selectedPad = 5;
    // Copied before saving, while pad 5 is selected and the preset still has its old name.
    const auto saved = realValues (p);
    const auto savedHeld = p.held;

    e.saveChosen (UserFileKind::preset, folder (UserFileKind::preset).getChildFile ("ROUND TRIP"));
    const auto file = folder (UserFileKind::preset).getChildFile ("ROUND TRIP.tolvane");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (e.statusText, "SAVED  |  ROUND TRIP  |  MY PRESETS");
    EXPECT_EQ (p.held.presetName, "ROUND TRIP");

    // The document as written.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text.substring (0, 80);
    // Once every "\r\n" pair is taken out, a remaining "\n" could only be a line end without its
    // "\r".
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1); // every line ends "\r\n"
    EXPECT_TRUE (text.contains ("\r\n<VESK_TOLVANE presetName=\"ROUND TRIP\" version=\"0.5.9\""));
    int parts = 0;
    // The space after PART keeps longer tags that begin alike out of the count, and at + 1 moves
    // the search past the match just found.
    for (int at = text.indexOf ("<PART "); at >= 0; at = text.indexOf (at + 1, "<PART "))
        ++parts;
    EXPECT_EQ (parts, 16);
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    const auto* pattern = xml->getChildByName ("PATTERN");
    ASSERT_NE (pattern, nullptr);
    // Three fields divided by "|". The first has row.step=level, with @ before a position: step 2
    // of row 1 at 0.72, moved to 0.3. The second has the row lengths, 12 for row 7. The third has
    // the lanes: step 3 of row 0 with chance 0.5 after "~" and pitch -5 after "^".
    EXPECT_EQ (pattern->getStringAttribute ("steps"), "0.3=0.950 1.2=0.720@0.300|16,16,16,16,16,16,16,12|0.3~0.500^-5.00");

    // Another sound, another tempo, another pad; a RANDOM roll on top.
    p.loadFactoryPreset (6);
    setReal (p, global::tempo, 90.0f);
    setReal (p, global::vaivenPos, 0.75f);
    p.held.selectedPad = 2;
    // A roll leaves its own state behind, which the load must clear along with the sound; the
    // assertion after it makes sure there is something to clear.
    p.roll ({ "STRIKER", "PARTS" }, 0.6f);
    ASSERT_TRUE (p.liveRoll.has_value());
    // Taken after the roll, so the undo further down must return to the rolled sound, not to the
    // factory preset beneath it.
    const auto before = realValues (p);
    const auto heldBefore = p.held;
    const auto stepsBefore = steps();

    e.statusText = {};
    e.presetMenuChosen (1000, listUserFiles (UserFileKind::preset));

    EXPECT_EQ (steps(), stepsBefore + 1);
    EXPECT_EQ (newestStep(), "PRESET  ROUND TRIP");
    EXPECT_EQ (e.statusText, "PRESET  |  ROUND TRIP");
    const auto loaded = realValues (p);
    for (int i = 0; i < numParams; ++i)
    {
        // Parameters before tempo come from the file and the rest stay as they are now, so the
        // tempo is expected at 90 although the file was saved at 140.
        const auto want = i < global::tempo ? saved[(size_t) i] : before[(size_t) i];
        EXPECT_NEAR (loaded[(size_t) i], want, 1.0e-4f * std::max (1.0f, std::abs (want))) << getParamSpec (i).id;
    }
    EXPECT_FLOAT_EQ (realValue (p, global::tempo), 90.0f);
    // The copy was made with pad 5 selected and under the older name, so sameHeld has to pass over
    // both for this to hold. That is why pad and name are checked separately.
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, savedHeld));
    EXPECT_EQ (p.held.selectedPad, 2);
    EXPECT_EQ (p.held.presetName, "ROUND TRIP");
    EXPECT_EQ (p.held.program, 0);
    EXPECT_EQ (p.held.factory, -1);
    EXPECT_EQ (p.held.kitName, "");
    EXPECT_EQ (p.held.sequenceName, "");
    EXPECT_FALSE (p.liveRoll.has_value());
    EXPECT_FALSE (p.preRollValues.has_value());

    // One UNDO: every value, the parts, the pattern and the names of before.
    p.undoManager.undo();
    const auto undone = realValues (p);
    for (int i = 0; i < numParams; ++i)
        EXPECT_NEAR (undone[(size_t) i], before[(size_t) i], 1.0e-4f * std::max (1.0f, std::abs (before[(size_t) i])))
            << getParamSpec (i).id;
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, heldBefore));
    EXPECT_EQ (p.held.presetName, heldBefore.presetName);
    // The selection is 2 before the load, after it and after the undo, so neither moves it.
    EXPECT_EQ (p.held.selectedPad, 2);
}

TEST_F (PresetMenu, AFileWithNoParametersGivesDefaultsButStillItsPartsAndPattern)
{
    p.loadFactoryPreset (4);
    setReal (p, global::tempo, 133.0f);
    const auto tree = p.makeStateTree();
    // Rebuilds the saved state without its PARAM children but with the root's properties. Children
    // are copied because a ValueTree node can have one parent only.
    juce::ValueTree bare (tree.getType());
    bare.copyPropertiesFrom (tree, nullptr);
    for (const auto& child : tree)
        if (! child.hasType ("PARAM"))
            bare.appendChild (child.createCopy(), nullptr);
    const auto file = folder (UserFileKind::preset).getChildFile ("BARE.tolvane");
    ASSERT_TRUE (folder (UserFileKind::preset).createDirectory());
    ASSERT_TRUE (bare.createXml()->writeTo (file));
    // Copied before the next preset is loaded, since these are the parts and pattern the file must
    // bring back.
    const auto heldThen = p.held;

    // Another preset in between, so that the defaults and the old pattern cannot simply be left
    // over.
    p.loadFactoryPreset (8);
    e.presetMenuChosen (1000, { file });
    for (int i = 0; i < global::tempo; ++i)
        EXPECT_NEAR (realValue (p, i), getParamSpec (i).def, 1.0e-4f * std::max (1.0f, std::abs (getParamSpec (i).def)))
            << getParamSpec (i).id;
    // The file has no tempo in it and the default is not applied either: 133 was set before both
    // loads and outlasts them.
    EXPECT_FLOAT_EQ (realValue (p, global::tempo), 133.0f);
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, heldThen));
}

TEST_F (PresetMenu, HostileFilesAreRefusedWholeOrReadAsDefaultsAndClampedValues)
{
    const int level = padParam (0, slot::level);
    const auto& spec = getParamSpec (level);
    // The argument is the whole attribute with its leading space, so an empty string makes a PARAM
    // that has an id but no value.
    const auto param = [&] (const juce::String& value) {
        return "<VESK_TOLVANE><PARAM id=\"" + spec.id + "\"" + value + "/></VESK_TOLVANE>";
    };

    // level is read for accepted files only; in refused rows it is a filler.
    struct Case
    {
        const char* what;
        juce::String text; // empty: made otherwise, below
        bool refused;
        float level;
    };
    // A file is refused for what it is: not XML, the wrong root (the match is case-sensitive), a
    // DOCTYPE, or no regular file. A bad number does not refuse it: a missing value or nan gives
    // the default, text reads as 0 and is then clamped, and huge values stop at the limits.
    const Case cases[] = {
        { "not XML", "this is no XML at all", true, 0.0f },
        { "another root", "<vesk_tolvane><PARAM id=\"" + spec.id + "\" value=\"0.1\"/></vesk_tolvane>", true, 0.0f },
        { "a DOCTYPE", "<?xml version=\"1.0\"?><!DOCTYPE VESK_TOLVANE [<!ENTITY e \"x\">]><VESK_TOLVANE/>", true, 0.0f },
        { "a pipe", {}, true, 0.0f },
        { "gone", {}, true, 0.0f },
        { "no value", param (""), false, spec.def },
        { "abc", param (" value=\"abc\""), false, juce::jlimit (spec.min, spec.max, 0.0f) }, // no number reads as 0
        { "nan", param (" value=\"nan\""), false, spec.def },
        { "1e9", param (" value=\"1e9\""), false, spec.max },
        { "-1e9", param (" value=\"-1e9\""), false, spec.min },
    };
    // The starting value below is halfway between default and maximum. If those two were equal it
    // would equal both, and a load that changed nothing would pass as correct.
    ASSERT_NE (spec.def, spec.max);

    for (const auto& c : cases)
    {
        p.loadFactoryPreset (2);
        p.held.presetName = "UNTOUCHED";
        setReal (p, level, (spec.def + spec.max) / 2.0f);
        e.statusText = {};
        const auto before = realValues (p);
        const auto heldBefore = p.held;
        const auto stepsBefore = steps();

        const auto file = folder (UserFileKind::preset).getChildFile ("HOSTILE.tolvane");
        // The same path is used in every row, so it must be free first: mkfifo fails on an
        // existing name, and the "gone" row needs no file there at all.
        file.deleteFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        if (juce::String (c.what) == "a pipe")
        {
            // Opening a pipe for reading waits for a writer, and none ever comes here, so a loader
            // that opened it without checking would hang the test.
            ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        }
        else if (c.text.isNotEmpty())
        {
            ASSERT_TRUE (file.replaceWithText (c.text));
        }

        // The file is passed directly and not through listUserFiles, so the handler itself has to
        // cope with a path that is missing or is not a regular file.
        e.presetMenuChosen (1000, { file });

        // Refused means refused whole: no undo step, no changed value, the old name and no
        // message.
        if (c.refused)
        {
            EXPECT_EQ (steps(), stepsBefore) << c.what;
            EXPECT_EQ (realValues (p), before) << c.what;
            EXPECT_EQ (p.held.presetName, "UNTOUCHED") << c.what;
            EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, heldBefore)) << c.what;
            EXPECT_EQ (e.statusText, "") << c.what;
        }
        else
        {
            // A file with a bad value still loads as one ordinary step and takes the file's name;
            // just the value itself is corrected.
            EXPECT_EQ (steps(), stepsBefore + 1) << c.what;
            EXPECT_FLOAT_EQ (realValue (p, level), c.level) << c.what;
            EXPECT_EQ (p.held.presetName, "HOSTILE") << c.what;
            EXPECT_EQ (e.statusText, "PRESET  |  HOSTILE") << c.what;
        }
        file.deleteFile();
    }
}

} // namespace
