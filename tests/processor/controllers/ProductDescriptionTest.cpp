/*
 * Checks the JSON text that describes a processor's targets and front panel jobs, and the file
 * that text is kept in. The fixture gives its tests a fresh music folder and a processor made
 * inside it, whose construction already writes the file. One helper builds the text again from the
 * live MIDI map and another finds the file, so a test can hold the two against each other. The
 * tests after the fixture's build a map by hand or work in a temporary folder, to reach cases a
 * whole processor does not show.
 */
#include "tests/processor/ProcessorRig.h"
#include "tests/support/TempFolder.h"
#include "processor/controllers/FrontPanelJobs.h"
#include "processor/controllers/ProductDescription.h"

#include <gtest/gtest.h>

#include <map>

using namespace vesk::tolvane;

namespace
{
    // The order of the members matters: the fresh folder has to stand before the processor is
    // constructed, because construction writes into it, and it is destroyed only after the
    // processor.
    struct Description : ::testing::Test
    {
        const vesk::test::FreshMusicFolder fresh;
        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();

        juce::String text() const { return productDescriptionText (*processor->midiMap); }
        juce::File file() const { return productDescriptionFile (vesk::MidiMap::controllersFolder(), "VESK TOLVANE"); }
    };

    // Gives a member of the first entry with this job name, as text, so the number 8 comes back as
    // "8". An entry without the member gives an empty string, which keeps it apart from "missing"
    // for a job that is not listed.
    juce::String jobParam (const juce::var& frontPanel, const juce::String& job, const char* member)
    {
        for (const auto& entry : *frontPanel.getArray())
            if (entry["job"].toString() == job)
                return entry[member].toString();
        return "missing";
    }
} // namespace

TEST (FrontPanelJobs, AreFortyEightUpperCaseNamesWithTheirTargets)
{
    const auto jobs = frontPanelJobs();
    std::map<juce::String, int> byName;
    for (const auto& job : jobs)
    {
        const auto& name = job.name;
        EXPECT_EQ (name, name.trim().toUpperCase());
        EXPECT_TRUE (name.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ")) << name; // plain ASCII
        // emplace leaves an earlier entry alone, so a repeated name would add nothing to the size
        // checked after the loop.
        byName.emplace (name, job.target);
    }
    EXPECT_EQ ((int) byName.size(), 48); // no name twice
    EXPECT_EQ (jobs.front().name, "MAIN 1");
    EXPECT_EQ (jobs[15].target, global::output);
    EXPECT_EQ (jobs[23].target, global::vaivenOn);
    // Strips are named from 1 and pads counted from 0, so STRIP 5 is pad 4.
    EXPECT_EQ (byName["STRIP 5 LEVEL"], padParam (4, slot::level));
    EXPECT_EQ (byName["VAIVEN"], byName["ZEDERA"]);
    EXPECT_EQ (jobs.back().name, "REDO");
    EXPECT_EQ (jobs.back().target, target::redo);
}

TEST_F (Description, ListsEveryTargetWithItsKindAndTheFrontPanel)
{
    const auto json = juce::JSON::parse (text());
    ASSERT_TRUE (json.isObject());

    // The property set keeps the order in which members were added, so reading the names by index
    // checks their order in the text as well.
    auto& members = json.getDynamicObject()->getProperties();
    ASSERT_EQ (members.size(), 4);
    EXPECT_EQ (members.getName (0).toString(), "veskproduct");
    EXPECT_EQ (members.getName (1).toString(), "product");
    EXPECT_EQ (members.getName (2).toString(), "params");
    EXPECT_EQ (members.getName (3).toString(), "frontPanel");
    EXPECT_TRUE (json["veskproduct"].isInt());
    EXPECT_EQ ((int) json["veskproduct"], 1);
    EXPECT_EQ (json["product"].toString(), "VESK TOLVANE");

    const auto* params = json["params"].getArray();
    // One entry per target, in target order: a target's number is its index here, and the pad axes
    // are listed along with the parameters.
    ASSERT_EQ (params->size(), numTargets);
    EXPECT_EQ ((*params)[0]["id"].toString(), "p1On");
    EXPECT_EQ ((*params)[0]["name"].toString(), "1 PAD");
    EXPECT_EQ ((*params)[0]["kind"].toString(), "switch");
    EXPECT_EQ ((*params)[target::padW]["id"].toString(), "padW");
    EXPECT_EQ ((*params)[target::padW]["kind"].toString(), "knob");

    // The three counts add up to 294. A target that changes kind moves two of them, and a new one
    // moves a single count.
    std::map<juce::String, int> kinds;
    for (const auto& p : *params)
    {
        ++kinds[p["kind"].toString()];
        EXPECT_EQ (p.getDynamicObject()->getProperties().getName (0).toString(), "id");
    }
    EXPECT_EQ (kinds["switch"], 47);
    EXPECT_EQ (kinds["steps"], 24);
    EXPECT_EQ (kinds["knob"], 223);
    EXPECT_EQ ((*params)[padParam (0, slot::aModes)]["kind"].toString(), "knob");
    EXPECT_EQ ((*params)[global::playMode]["kind"].toString(), "switch"); // KIT or KEYS
    EXPECT_EQ ((*params)[global::vaivenOn]["name"].toString(), "ZEDERA");

    const auto& frontPanel = json["frontPanel"];
    ASSERT_EQ (frontPanel.getArray()->size(), 48);
    // A job that moves a target names it by the id used in params, while a job that triggers
    // something has an action number instead. The first and the last entry show that neither has
    // both.
    EXPECT_EQ (jobParam (frontPanel, "MAIN 1", "param"), "p1ASize");
    EXPECT_EQ (jobParam (frontPanel, "PAD X", "param"), "padX");
    EXPECT_EQ (jobParam (frontPanel, "STRIP 8 LEVEL", "param"), "p8Level");
    EXPECT_EQ (jobParam (frontPanel, "VAIVEN", "param"), "vaivenPos");
    EXPECT_EQ (jobParam (frontPanel, "ZEDERA", "param"), "vaivenPos");
    EXPECT_EQ (jobParam (frontPanel, "RANDOM", "action"), "0");
    EXPECT_EQ (jobParam (frontPanel, "REDO", "action"), "8");
    EXPECT_FALSE ((*frontPanel.getArray())[0].hasProperty ("action"));
    EXPECT_FALSE ((*frontPanel.getArray())[47].hasProperty ("param"));
}

// The text must come out identical each time, because the file is rewritten only when its text
// differs from what is on disk.
TEST_F (Description, IsTheSameMultiLineAsciiTextEveryTime)
{
    const auto first = text();
    EXPECT_EQ (first, text());
    EXPECT_GT (first.indexOf ("\r\n"), 0);
    EXPECT_EQ (first.replace ("\r\n", "").indexOfChar ('\n'), -1); // every line ends "\r\n"
    for (auto c : first)
        EXPECT_LT ((int) c, 128);
}

TEST_F (Description, IsWrittenAtConstructionAndLeftAloneWhenUnchanged)
{
    // Made from a home with no Controllers or Products folder.
    ASSERT_TRUE (file().existsAsFile());
    EXPECT_EQ (file().loadFileAsString(), text());
    EXPECT_EQ (file().getParentDirectory().getParentDirectory(), vesk::MidiMap::controllersFolder());
    EXPECT_EQ (processor->midiMap->getJobs().size(), 48u);

    // January 2001, as months count from 0. Any rewrite would stamp the file with the present
    // time, so finding this date again proves that it was not touched.
    const auto written = juce::Time (2001, 0, 1, 0, 0);
    ASSERT_TRUE (file().setLastModificationTime (written));
    // Destroyed first, since assignment alone would construct the second processor while the first
    // still exists.
    processor.reset();
    processor = vesk::test::makeProcessor();
    EXPECT_EQ (file().getLastModificationTime(), written);

    // One from an earlier version is replaced whole.
    ASSERT_TRUE (file().replaceWithText ("{ \"veskproduct\": 0 }"));
    processor.reset();
    processor = vesk::test::makeProcessor();
    EXPECT_EQ (file().loadFileAsString(), text());
}

TEST (DescriptionKind, AJobWithoutAParameterKeepsOnlyItsName)
{
    // A map with no parameters: LOST points at a parameter that cannot be found and keeps its name
    // alone, while PLAY still gets its number, counted from the first action.
    vesk::MidiMap map ({});
    map.setJobs ({ { "LOST", padParam (0, slot::echo) }, { "PLAY", target::playStop } });
    const auto text = productDescriptionText (map);
    const auto json = juce::JSON::parse (text);
    EXPECT_EQ (json["params"].getArray()->size(), 0);
    const auto& lost = (*json["frontPanel"].getArray())[0];
    EXPECT_EQ (lost.getDynamicObject()->getProperties().size(), 1);
    EXPECT_EQ ((int) (*json["frontPanel"].getArray())[1]["action"], target::playStop - target::firstAction);
}

TEST (DescriptionFile, IsWrittenOnceAndReplacedOnlyWhenItsTextChanges)
{
    vesk::test::TempFolder folder;
    const auto file = productDescriptionFile (folder / "Controllers", "VESK TOLVANE");
    EXPECT_EQ (file.getFullPathName(), (folder / "Controllers").getFullPathName() + "/Products/VESK TOLVANE.json");

    // The Controllers and Products folders do not exist yet, so the write has to make them. True
    // means that the file was written.
    EXPECT_TRUE (writeProductDescription (file, "{\r\n  \"a\": 1\r\n}"));
    EXPECT_EQ (file.loadFileAsString(), "{\r\n  \"a\": 1\r\n}");

    const auto written = juce::Time (2001, 0, 1, 0, 0);
    file.setLastModificationTime (written);
    // False here means that there was nothing to do. The same answer stands for a failed write in
    // the next test, so a caller cannot tell the two apart by it.
    EXPECT_FALSE (writeProductDescription (file, "{\r\n  \"a\": 1\r\n}"));
    EXPECT_EQ (file.getLastModificationTime(), written);

    EXPECT_TRUE (writeProductDescription (file, "{\r\n  \"a\": 2\r\n}"));
    EXPECT_EQ (file.loadFileAsString(), "{\r\n  \"a\": 2\r\n}");
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "*").size(), 1); // no temporary left
}

TEST (DescriptionFile, GivesUpQuietlyWhereItCannotWrite)
{
    vesk::test::TempFolder folder;

    // A folder stands where the file should be: it stays, empty or not.
    const auto inTheWay = productDescriptionFile (folder / "Controllers", "VESK TOLVANE");
    // Creates the parents as well, so only the last part of the path is in the way.
    ASSERT_TRUE (inTheWay.createDirectory().wasOk());
    EXPECT_FALSE (writeProductDescription (inTheWay, "{}"));
    EXPECT_TRUE (inTheWay.isDirectory());

    // A file stands where its folder should be.
    ASSERT_TRUE ((folder / "Blocked").replaceWithText ("not a folder"));
    EXPECT_FALSE (writeProductDescription (productDescriptionFile (folder / "Blocked", "VESK TOLVANE"), "{}"));
    EXPECT_EQ ((folder / "Blocked").loadFileAsString(), "not a folder");
}
