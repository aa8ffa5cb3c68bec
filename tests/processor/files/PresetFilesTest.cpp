// The user's folders and part files, preset files read back, kits and sequences
// applied as one undo step each, and files that are damaged or hostile.
#include "tests/processor/ProcessorRig.h"
#include "tests/support/TempFolder.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"
#include "core/params/PartFile.h"
#include "core/params/XmlFile.h"
#include "processor/state/PatternSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <unistd.h>

using namespace vesk::tolvane;
using namespace vesk::test;

namespace
{
    using Values = VeskTolvaneProcessor::Values;

    // Values and a held state that a refused read must leave as they are.
    struct Sentinel
    {
        // Fills in marks that the test can recognise afterwards. The number is a whole one that a
        // float holds exactly, so comparing with != is sound.
        Sentinel()
        {
            values.fill (-12345.0f);
            held.presetName = "UNTOUCHED";
        }
        // One changed value is enough to fail. Of the held state only the preset name is looked
        // at, so it stands for the rest.
        bool untouched() const
        {
            for (const float v : values)
                if (v != -12345.0f)
                    return false;
            return held.presetName == "UNTOUCHED";
        }
        Values values;
        Held held;
    };

    // Hands the file back so that a call can sit inside another one's arguments.
    juce::File writeText (const juce::File& file, const juce::String& text)
    {
        file.replaceWithText (text);
        return file;
    }
} // namespace

TEST (UserFolders, PresetKitAndSequenceFoldersAreNamedNotMade)
{
    // Has to come before the music directory is looked up: the last check needs a place where
    // nothing has made the product's folder yet.
    FreshMusicFolder music;
    const auto product = juce::File::getSpecialLocation (juce::File::userMusicDirectory).getChildFile ("Quessel").getChildFile ("VESK TOLVANE");
    EXPECT_EQ (VeskTolvaneProcessor::getUserPresetFolder(), product.getChildFile ("Presets"));
    EXPECT_EQ (VeskTolvaneProcessor::getUserKitFolder(), product.getChildFile ("Kits"));
    EXPECT_EQ (VeskTolvaneProcessor::getUserSequenceFolder(), product.getChildFile ("Sequences"));
    EXPECT_FALSE (product.exists());
}

TEST (UserFolders, PartFilesAreTheFolderOwnPartFilesSortedIgnoringCase)
{
    FreshMusicFolder music;
    const auto folder = getUserPartFolder();
    EXPECT_TRUE (VeskTolvaneProcessor::getUserPartFiles().isEmpty()); // missing
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_TRUE (VeskTolvaneProcessor::getUserPartFiles().isEmpty()); // empty

    // Any valid part will do, as the listing is judged by file names alone.
    const auto& part = getFactoryParts()[3];
    for (const char* name : { "b.part", "A.part", "c.part", "Zed.part" })
        ASSERT_TRUE (savePartFile (folder.getChildFile (name), name, part.part));
    writeText (folder.getChildFile ("notes.txt"), "not a part");
    // Its content is no part, yet it is expected in the list: files are chosen by extension,
    // without being opened and checked.
    writeText (folder.getChildFile ("upper.PART"), "the framework matches names ignoring case");
    // A folder whose name matches must not be listed, and neither must the part inside it.
    ASSERT_TRUE (folder.getChildFile ("x.part").createDirectory());
    ASSERT_TRUE (savePartFile (folder.getChildFile ("x.part").getChildFile ("inside.part"), "INSIDE", part.part));
    ASSERT_TRUE (savePartFile (folder.getChildFile ("sub").getChildFile ("deep.part"), "DEEP", part.part));
    const vesk::test::TempFolder elsewhere;
    ASSERT_TRUE (savePartFile (elsewhere / "away.part", "AWAY", part.part));
    // Links to a folder elsewhere, one with a plain name and one ending in .part. Neither may
    // appear, nor may the part behind them. symlink returns 0 on success.
    ASSERT_EQ (symlink (elsewhere.get().getFullPathName().toRawUTF8(), folder.getChildFile ("linked").getFullPathName().toRawUTF8()), 0);
    ASSERT_EQ (symlink (elsewhere.get().getFullPathName().toRawUTF8(), folder.getChildFile ("linked.part").getFullPathName().toRawUTF8()), 0);

    juce::StringArray names;
    for (const auto& file : VeskTolvaneProcessor::getUserPartFiles())
    {
        EXPECT_EQ (file.getParentDirectory(), folder);
        names.add (file.getFileName());
    }
    // A plain character sort would put Zed.part straight after A.part, since capitals come before
    // small letters. Ignoring case puts it last.
    EXPECT_EQ (names, juce::StringArray ({ "A.part", "b.part", "c.part", "upper.PART", "Zed.part" })) << names.joinIntoString (", ");
}

namespace
{
    struct PresetFiles : ::testing::Test
    {
        PresetFiles()
        {
            // Loaded before the edits below, which would otherwise be overwritten by the preset.
            source->loadFactoryPreset (14);
            NamedPart mine { "TIN ROOF", "MINE", makeIdeal (idealBell, 523.0f) };
            // Pad 3, body 1, both counted from 0. The kit test looks for this name in
            // held.parts[3][1].
            source->setPart (3, 1, mine);
            source->setStep (6, 7, 0.42f);
            source->setStepLane (6, 7, 0.25f, VeskTolvaneProcessor::laneChance);
            source->setStepLane (6, 7, 7.0f, VeskTolvaneProcessor::lanePitch);
            // A row length of 9 is what the sequence test expects to find again in length[6].
            source->setRowLength (6, 9);
            setReal (*source, padParam (2, slot::strTime), 777.7f);
            setReal (*source, global::swing, 0.3f);
            setReal (*source, global::seqRate, 3.0f);
            setReal (*source, global::output, -9.5f);
            setReal (*source, global::playMode, 1.0f);
            setReal (*source, global::spaceSize, 0.91f);
            setReal (*source, global::tempo, 171.0f);
            setReal (*source, global::vaivenOn, 1.0f);
        }

        // The file the editor writes: the state tree alone, with the kit's additions.
        juce::File write (const juce::String& name, const char* holds = nullptr)
        {
            // The name and the optional "holds" mark are set on the tree, not through the
            // processor's own held state. With no mark given, the property is left out altogether.
            auto tree = source->makeStateTree();
            tree.setProperty ("presetName", name, nullptr);
            if (holds != nullptr)
                tree.setProperty ("holds", holds, nullptr);
            const auto file = folder / (name + ".tolvane");
            // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
            // cannot be used in a function that returns one.
            EXPECT_TRUE (writeXmlFile (*tree.createXml(), file));
            return file;
        }

        // Declared first so that both processors are constructed with the fresh folder in place
        // and are gone before it is.
        FreshMusicFolder music;
        vesk::test::TempFolder folder;
        std::unique_ptr<VeskTolvaneProcessor> source = makeProcessor();
        std::unique_ptr<VeskTolvaneProcessor> processor = makeProcessor();
    };
} // namespace

TEST_F (PresetFiles, AStateTreeWrittenToAFileReadsBackItsValuesPartsAndPattern)
{
    const auto file = write ("SOMETHING");
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml") && text.contains ("\r\n"));

    // Gives the live processor a state that differs from the file's, so that a read that leaked
    // into it, or took too much from the file, would show.
    processor->held.presetName = "LIVE";
    processor->held.program = 4;
    processor->held.selectedPad = 5;
    processor->setStep (0, 0, 0.9f);
    const auto liveHeld = processor->held;
    const auto liveValues = realValues (*processor);
    const int steps = processor->undoManager.getUndoDescriptions().size();

    Values values;
    Held held;
    ASSERT_TRUE (processor->readPresetFile (file, values, held));

    for (int i = 0; i < numParams; ++i)
    {
        const float want = realValue (*source, i);
        // Values pass through decimal text and back, so each may be off by one step to the
        // neighbouring float, and by no more.
        EXPECT_TRUE (values[(size_t) i] == want || std::nextafter (values[(size_t) i], want) == want) << getParamSpec (i).id;
    }
    // The bodies are numbered straight through, two to a pad: slot 7 is parts[3][1], since 7 / 2
    // is 3 and 7 % 2 is 1.
    for (int slot = 0; slot < numBodies; ++slot)
    {
        EXPECT_EQ (held.parts[slot / 2][slot % 2].name, source->held.parts[slot / 2][slot % 2].name);
        EXPECT_EQ (held.parts[slot / 2][slot % 2].family, source->held.parts[slot / 2][slot % 2].family);
    }
    EXPECT_EQ (toStepsText (held.pattern), toStepsText (source->held.pattern));
    // The names and numbers the file does not set are the live state's.
    EXPECT_EQ (held.presetName, "LIVE");
    EXPECT_EQ (held.program, 4);
    EXPECT_EQ (held.selectedPad, 5);

    // And the processor itself never changed.
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, liveHeld));
    EXPECT_EQ (processor->held.presetName, "LIVE");
    EXPECT_EQ (realValues (*processor), liveValues);
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), steps);
}

TEST_F (PresetFiles, HostileOrForeignFilesAreRefusedAndNumbersAreMended)
{
    auto tree = source->makeStateTree();
    const auto file = folder / "numbers.tolvane";
    // Five kinds of damage in a file that is otherwise whole: not a number, out of range,
    // infinite, too large for a float, and missing. None of them makes the read fail; each value
    // is mended on its own.
    tree.getChildWithProperty ("id", "p1Level").setProperty ("value", "nan", nullptr);
    tree.getChildWithProperty ("id", "p2Tune").setProperty ("value", "99", nullptr);
    tree.getChildWithProperty ("id", "p3Pan").setProperty ("value", "-inf", nullptr);
    tree.getChildWithProperty ("id", "spaceDecay").setProperty ("value", "1e999", nullptr);
    tree.removeChild (tree.getChildWithProperty ("id", "p4Hard"), nullptr);
    ASSERT_TRUE (writeXmlFile (*tree.createXml(), file));

    Values values;
    Held held;
    ASSERT_TRUE (processor->readPresetFile (file, values, held));
    EXPECT_EQ (values[(size_t) padParam (0, slot::level)], 0.75f);
    // 99 is brought down to 24, whereas infinities are not treated as very large or small numbers:
    // the overflowing decay falls back to its default.
    EXPECT_EQ (values[(size_t) padParam (1, slot::tune)], 24.0f);
    EXPECT_EQ (values[(size_t) padParam (2, slot::pan)], 0.0f);
    EXPECT_EQ (values[(size_t) global::spaceDecay], getParamSpec (global::spaceDecay).def);
    EXPECT_EQ (values[(size_t) padParam (3, slot::hard)], getParamSpec (padParam (3, slot::hard)).def);
    // NaN fails both comparisons, so this also catches one that slipped through.
    for (int i = 0; i < numParams; ++i)
        EXPECT_TRUE (values[(size_t) i] >= getParamSpec (i).min && values[(size_t) i] <= getParamSpec (i).max) << i;

    // Most cases are made from this readable text with one thing altered, so that the alteration
    // alone can be the reason for refusal. The huge one, for instance, only has a preset name of 5
    // MiB.
    const auto good = write ("GOOD").loadFileAsString();
    struct Case { const char* name; juce::String text; };
    const Case cases[] = {
        { "doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE VESK_TOLVANE [<!ENTITY a \"aaaaaaaa\">]>\n" + good.fromFirstOccurrenceOf ("?>", false, false) },
        { "part file root", good.replace ("VESK_TOLVANE", "VESK_TOLVANE_PART") },
        { "midi map", "<?xml version=\"1.0\"?><MIDI_MAP version=\"2\"/>" },
        { "not xml", "VESK TOLVANE" },
        { "cut short", good.substring (0, good.length() / 2) },
        { "empty", "" },
        { "huge", good.replace ("presetName=\"", "presetName=\"" + juce::String::repeatedString ("A", 5 * 1024 * 1024)) },
    };
    for (const auto& c : cases)
    {
        // A new one for each case, so that a failure in one does not carry over to the next.
        Sentinel sentinel;
        EXPECT_FALSE (processor->readPresetFile (writeText (folder / (juce::String (c.name) + ".tolvane"), c.text), sentinel.values, sentinel.held)) << c.name;
        EXPECT_TRUE (sentinel.untouched()) << c.name;
    }
    Sentinel missing;
    EXPECT_FALSE (processor->readPresetFile (folder / "nowhere.tolvane", missing.values, missing.held));
    EXPECT_TRUE (missing.untouched());
}

TEST_F (PresetFiles, AKitIsOneStepOfPadsPartsPlayCaseAndOutputOnly)
{
    const auto file = write ("MY KIT", "KIT");
    Values values;
    Held read;
    ASSERT_TRUE (processor->readPresetFile (file, values, read));

    // Pad, program and pattern are set before the copy is taken: a kit must leave them alone, and
    // undo must return to this state.
    processor->held.selectedPad = 1;
    processor->held.program = 6;
    processor->setStep (2, 2, 0.8f);
    const auto heldBefore = processor->held;
    const auto before = realValues (*processor);
    // Leaves a roll in progress. Applying the kit has to end it, which the checks on liveRoll and
    // preRollValues show.
    processor->roll ({ "STRIKER" }, 0.5f);
    const auto rolled = realValues (*processor);
    // Counted after the roll, so the difference below is the kit's own single step.
    const int steps = processor->undoManager.getUndoDescriptions().size();

    processor->applyKit (values, read.parts, "MY KIT");
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ (undoLabels (processor->undoManager)[0], "KIT  MY KIT");
    EXPECT_FALSE (processor->liveRoll || processor->preRollValues);

    const auto after = realValues (*processor);
    for (int i = 0; i < numParams; ++i)
    {
        // Rests on the order of the parameter numbers: everything from seqOn to swing, and
        // everything from tempo on, stays with the live state. The rest comes from the file,
        // within a ten-thousandth of the parameter's range.
        const bool kept = (i >= global::seqOn && i <= global::swing) || i >= global::tempo;
        if (kept)
            EXPECT_EQ (after[(size_t) i], rolled[(size_t) i]) << getParamSpec (i).id;
        else
            EXPECT_NEAR (after[(size_t) i], values[(size_t) i], 1.0e-4f * (getParamSpec (i).max - getParamSpec (i).min)) << getParamSpec (i).id;
    }
    EXPECT_EQ (after[global::playMode], 1.0f);
    EXPECT_NEAR (after[global::output], -9.5f, 1.0e-5f);
    EXPECT_NEAR (after[global::spaceSize], 0.91f, 1.0e-5f);
    EXPECT_EQ (processor->held.parts[3][1].name, "TIN ROOF");
    EXPECT_EQ (processor->held.kitName, "MY KIT");
    // With a kit applied the state no longer counts as a factory preset, but the program number
    // stays.
    EXPECT_EQ (processor->held.factory, -1);
    EXPECT_EQ (processor->held.program, 6);
    EXPECT_TRUE (processor->held.pattern == heldBefore.pattern);

    // One undo brings back the values and the bodies together, and keeps the pad now selected.
    processor->held.selectedPad = 7;
    processor->undoManager.undo();
    // heldBefore has pad 1 selected and the processor now has pad 7, so sameHeld does not compare
    // the selected pad. That is why it is checked by itself below.
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (processor->held, heldBefore));
    EXPECT_TRUE (processor->held.kitName.isEmpty());
    EXPECT_EQ (processor->held.selectedPad, 7);
    // Undo returns to the rolled values, not to those from before the roll. The tolerance grows
    // with the size of the value: about 0.00002 at 1 and 0.01 at 1000.
    const auto undone = realValues (*processor);
    for (int i = 0; i < numParams; ++i)
        EXPECT_NEAR (undone[(size_t) i], rolled[(size_t) i], 1.0e-5f * (1 + std::abs (rolled[(size_t) i]))) << getParamSpec (i).id;
    (void) before;
}

TEST_F (PresetFiles, ASequenceIsOneStepOfThePatternItsSwitchRateAndSwing)
{
    const auto file = write ("GROOVE", "SEQUENCE");
    Values values;
    Held read;
    ASSERT_TRUE (processor->readPresetFile (file, values, read));
    // Written directly to the held state, which makes no undo step, so the sequence's step is the
    // only one counted below.
    processor->held.kitName = "KEEP ME";
    const auto heldBefore = processor->held;
    const auto before = realValues (*processor);

    processor->applySequence (values, read.pattern, "GROOVE");
    // The newest step comes first in the labels.
    EXPECT_EQ (undoLabels (processor->undoManager)[0], "SEQUENCE  GROOVE");
    EXPECT_EQ (processor->undoManager.getUndoDescriptions().size(), 1);
    const auto after = realValues (*processor);
    for (int i = 0; i < numParams; ++i)
    {
        // The reverse of the kit's split, except for tempo: neither a kit nor a sequence brings it
        // along. The values outside the range must be exactly equal, as nothing may write to them.
        if (i >= global::seqOn && i <= global::swing)
            EXPECT_NEAR (after[(size_t) i], values[(size_t) i], 1.0e-5f) << getParamSpec (i).id;
        else
            EXPECT_EQ (after[(size_t) i], before[(size_t) i]) << getParamSpec (i).id;
    }
    EXPECT_TRUE (processor->held.pattern == read.pattern);
    EXPECT_EQ (processor->held.pattern.length[6], 9);
    EXPECT_EQ (processor->held.sequenceName, "GROOVE");
    EXPECT_EQ (processor->held.kitName, "KEEP ME");
    for (int slot = 0; slot < numBodies; ++slot)
        EXPECT_EQ (processor->held.parts[slot / 2][slot % 2].name, heldBefore.parts[slot / 2][slot % 2].name);

    // One undo has to take back the pattern, the sequence name and the parameters together, since
    // they were applied as one step.
    processor->undoManager.undo();
    EXPECT_TRUE (processor->held.pattern == heldBefore.pattern);
    EXPECT_TRUE (processor->held.sequenceName.isEmpty());
    EXPECT_NEAR (realValue (*processor, global::swing), before[global::swing], 1.0e-6f);
}
