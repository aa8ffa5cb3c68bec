// "Pad Templates.xml": its exact text, lenient reading, and writes that never lose the
// user's templates.
#include "pad/templates/TemplateFile.h"
#include "tests/pad/PadRig.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{
using vesk::pad::Template;
using vesk::test::TempFolder;

Template myPad()
{
    // Mixes filled and empty targets with both directions, so each form of the c and d attributes
    // appears in the written text.
    return vesk::test::cornersTemplate ("MY PAD", { "p1Grit", "spaceDecay", "", "p1Felt" }, { false, true, false, true });
}

TEST (PadTemplateFile, ExactTextOfAnEmptyAndAOneTemplateFile)
{
    TempFolder folder;
    const auto file = folder / "Pad Templates.xml";

    ASSERT_TRUE (vesk::pad::writeTemplateFile ({}, file));
    // The line endings are CRLF on any platform, and an empty list still writes a root element, so
    // the file stays readable.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PADTEMPLATES/>\r\n");
    EXPECT_TRUE (vesk::pad::readTemplateFile (file).empty());

    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ myPad() }, file));
    // Attributes run index by index as t, c, d, with empty targets written out. The directions
    // false, true, false, true become 0, 1, 0, 1. The break before d1 is part of the expected
    // text.
    EXPECT_EQ (file.loadFileAsString(),
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
               "<PADTEMPLATES>\r\n"
               "  <TEMPLATE name=\"MY PAD\" corners=\"1\" t0=\"\" c0=\"p1Grit\" d0=\"0\" t1=\"\" c1=\"spaceDecay\"\r\n"
               "            d1=\"1\" t2=\"\" c2=\"\" d2=\"0\" t3=\"\" c3=\"p1Felt\" d3=\"1\"/>\r\n"
               "</PADTEMPLATES>\r\n");
}

TEST (PadTemplateFile, ReadsBackInOrderWithTwinsAndFoldersMadeOnTheWay)
{
    TempFolder folder;
    const auto file = folder.get().getChildFile ("Quessel/VESK TOLVANE/Pad Templates.xml");
    // The same template stands first and last, so a reader that merged duplicates or sorted by
    // name would fail.
    const std::vector<Template> list { myPad(), vesk::test::testTemplates()[0], myPad() };

    ASSERT_TRUE (vesk::pad::writeTemplateFile (list, file));
    EXPECT_EQ (vesk::pad::readTemplateFile (file), list);
}

TEST (PadTemplateFile, ReadsAnyRootAndAnyChildAndBooleansAsTheFrameworkDoes)
{
    TempFolder folder;
    const auto file = folder / "odd.xml";
    // The framework judges a boolean by its first character after any spaces: 1, t or y in either
    // case is true. So "yes" and " 1" count as true, while "2", "f" and an empty value count as
    // false.
    file.replaceWithText ("<?xml version=\"1.0\"?>\n<SOMETHING>\n"
                          "  <FOO name=\"A\" corners=\"yes\" t0=\"p1Grit\" c0=\"p1Felt\" d0=\"T\" d1=\" 1\" d2=\"true\" d3=\"y\"/>\n"
                          "  stray text\n"
                          "  <TEMPLATE name=\"B\" corners=\"no\" d0=\"0\" d1=\"f\" d2=\"2\" d3=\"\"/>\n"
                          "  <TEMPLATE/>\n"
                          "  <TEMPLATE name=\"A\" corners=\"Y\"><INNER/></TEMPLATE>\n"
                          "</SOMETHING>\n");

    const auto read = vesk::pad::readTemplateFile (file);
    // The root's four child elements count whatever their tag, while the stray text and the nested
    // INNER element do not.
    ASSERT_EQ (read.size(), 4u);

    EXPECT_EQ (read[0].name, "A");
    EXPECT_TRUE (read[0].corners);
    EXPECT_EQ (read[0].t[0], "p1Grit");
    EXPECT_EQ (read[0].c[0], "p1Felt");
    EXPECT_EQ (read[0].down, (std::array<bool, 4> { true, true, true, true }));

    EXPECT_EQ (read[1].name, "B");
    EXPECT_FALSE (read[1].corners);
    EXPECT_EQ (read[1].down, (std::array<bool, 4> {}));

    EXPECT_EQ (read[2], Template {}); // no attributes: no name, no targets, AXES
    EXPECT_EQ (read[3].name, "A");    // names may repeat
    EXPECT_TRUE (read[3].corners);
}

TEST (PadTemplateFile, FilesThatDoNotReadGiveNoTemplatesAndAreLeftAlone)
{
    TempFolder folder;
    const std::pair<const char*, const char*> cases[] {
        { "broken", "<PADTEMPLATES><TEMPLATE name=\"MINE\"" },
        { "a doctype", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><PADTEMPLATES><TEMPLATE name=\"&a;\"/></PADTEMPLATES>" },
        { "no root", "<?xml version=\"1.0\"?>" },
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        const auto file = folder / "Pad Templates.xml";
        file.replaceWithText (text);
        EXPECT_TRUE (vesk::pad::readTemplateFile (file).empty());
        // Reading must not repair or rewrite the file, as its text may be all that is left of the
        // user's templates.
        EXPECT_EQ (file.loadFileAsString(), text);
    }
    EXPECT_TRUE (vesk::pad::readTemplateFile (folder / "missing.xml").empty());
}

TEST (PadTemplateFile, AnUnreadableFileIsSetAsideBeforeASaveReplacesIt)
{
    TempFolder folder;
    const auto file = folder / "Pad Templates.xml";
    // One text is cut off in the middle of an element and the other was never XML. They differ so
    // that each kept copy can be matched to its save.
    const juce::String first = "<PADTEMPLATES><TEMPLATE name=\"LOST?\"", second = "\x01 not xml";

    file.replaceWithText (first);
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ myPad() }, file));
    file.replaceWithText (second);
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({ myPad() }, file));

    // The first copy takes the plain name. By the second save that name is in use, so the next
    // copy is numbered 2 and the earlier one survives.
    EXPECT_EQ ((folder / "Pad Templates (unreadable).xml").loadFileAsString(), first);
    EXPECT_EQ ((folder / "Pad Templates (unreadable 2).xml").loadFileAsString(), second);
    EXPECT_EQ (vesk::pad::readTemplateFile (file), std::vector<Template> { myPad() });

    // A readable file is simply replaced.
    ASSERT_TRUE (vesk::pad::writeTemplateFile ({}, file));
    // The file being replaced came from the save before and reads well, so no third copy appears.
    // The folder holds the live file and two copies.
    EXPECT_FALSE ((folder / "Pad Templates (unreadable 3).xml").exists());
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles), 3);
}

// A long list, as a user kept 100,000 templates: written in one pass (the writer once
// walked the list to its end for each one, 161 s for these), read back whole rather than
// past a size cap, so the next save does not take the file for an unreadable one.
TEST (PadTemplateFile, ALongListWritesAndReadsBackWhole)
{
    TempFolder folder;
    const auto file = folder / "Pad Templates.xml";
    std::vector<Template> list (100000, myPad());
    // Distinct names let the comparison catch a lost or misplaced entry that identical templates
    // would hide.
    for (size_t i = 0; i < list.size(); ++i)
        list[i].name = "PAD " + juce::String ((int) i);

    ASSERT_TRUE (vesk::pad::writeTemplateFile (list, file));
    // An entry takes roughly 150 bytes, so the file comes to about 15 million bytes, far beyond
    // the 4,194,304 tested here.
    EXPECT_GT (file.getSize(), 4 * 1024 * 1024);
    EXPECT_EQ (vesk::pad::readTemplateFile (file), list);

    // The second save first meets the long file. If that were judged unreadable, a copy would be
    // set aside and the folder would hold two files.
    list.pop_back();
    ASSERT_TRUE (vesk::pad::writeTemplateFile (list, file));
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles), 1) << "nothing set aside";
}

TEST (PadTemplateFile, AFailedWriteSaysSoAndLeavesWhatWasThere)
{
    TempFolder folder;
    const auto inTheWay = folder / "Pad Templates.xml";
    // Creating the inner file also creates its parents, which leaves a folder under the template
    // file's name.
    inTheWay.getChildFile ("keep.txt").create(); // a folder where the file should be
    EXPECT_FALSE (vesk::pad::writeTemplateFile ({ myPad() }, inTheWay));
    EXPECT_TRUE (inTheWay.getChildFile ("keep.txt").existsAsFile());

    // The parent of this path is made as a plain file, so the folder needed for the write cannot
    // be created.
    const auto underAFile = folder.get().getChildFile ("plain/Pad Templates.xml");
    (folder / "plain").create();
    EXPECT_FALSE (vesk::pad::writeTemplateFile ({ myPad() }, underAFile));
    // The two entries are the folder in the way and the plain file, counted without looking inside
    // the folder.
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2); // no stray temporary files
}

TEST (PadTemplateFile, TheEngineReadsAndWritesTheFileItWasGiven)
{
    TempFolder folder;
    // Uses the bare processor rather than PadRig, because file access needs neither targets nor
    // factory templates.
    vesk::test::PadTestProcessor processor;
    vesk::pad::Engine::Setup setup;
    setup.userTemplateFile = folder / "Pad Templates.xml";
    vesk::pad::Engine engine (processor.parameters, std::move (setup));

    EXPECT_TRUE (engine.userTemplates().empty());
    ASSERT_TRUE (engine.writeUserTemplates ({ myPad() }));
    EXPECT_EQ (engine.userTemplates(), std::vector<Template> { myPad() });

    // No engine is built from this default setup, so the check compares just the path.
    EXPECT_EQ (vesk::pad::Engine::Setup().userTemplateFile,
               juce::File::getSpecialLocation (juce::File::userMusicDirectory)
                   .getChildFile ("Quessel/VESK TOLVANE/Pad Templates.xml"));
}

} // namespace
