/*
 * Saves parts as small XML documents through savePartFile and reads them back through
 * loadPartFile, checking both the stored characters and the loaded values. Tests that write do so
 * in a temporary folder of their own. bell() gives the valid part that is saved, and its text form
 * is also embedded in the hand-written documents that write() puts on disk. The last test only
 * inspects the path of the user's part folder.
 */
#include "core/params/PartFile.h"
#include "core/params/PartText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;

namespace
{
// SavesTheDocumentFormat looks for this f0 and count as "v1;440.0000;2;", and LoadCases expects a
// count of 2, so a change here must be carried there.
Part bell()
{
    Part p;
    p.f0 = 440.0f;
    p.count = 2;
    p.ratio[0] = 1.0f; p.decay[0] = 2.5f; p.amp[0] = 1.0f;
    p.ratio[1] = 2.76f; p.decay[1] = 1.1f; p.amp[1] = 0.4f;
    p.nSamples = 3;
    p.samples[0] = 0.25f; p.samples[1] = -1.0f; p.samples[2] = 0.5f;
    return p;
}

// A failed ASSERT returns only from this helper, so the calling test is marked as failed but
// carries on.
void write (const juce::File& file, const juce::String& text) { ASSERT_TRUE (file.replaceWithText (text)); }
} // namespace

TEST (PartFile, SavesTheDocumentFormat)
{
    vesk::test::TempFolder temp;
    const auto file = temp / "deep/er/Bell.part"; // missing folders are created
    ASSERT_TRUE (savePartFile (file, "BIG BELL", bell()));

    juce::MemoryBlock raw;
    ASSERT_TRUE (file.loadFileAsData (raw));
    const auto text = raw.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.contains ("\r\n"));
    // Once each "\r\n" pair is removed, any newline left over was written without its carriage
    // return.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const int nameAt = text.indexOf ("name=\"BIG BELL\"");
    const int partAt = text.indexOf ("part=\"v1;440.0000;2;");
    // indexOf gives -1 for missing text. With nameAt known to be positive, the next check also
    // proves that the part attribute was found.
    ASSERT_GT (nameAt, 0);
    EXPECT_GT (partAt, nameAt); // the name comes first
    EXPECT_TRUE (text.contains ("<VESK_TOLVANE_PART"));

    // a short first line takes the part attribute too
    EXPECT_TRUE (text.fromFirstOccurrenceOf ("name=\"BIG BELL\"", false, false).startsWith (" part="));

    NamedPart back;
    ASSERT_TRUE (loadPartFile (file, back));
    EXPECT_EQ (back.name, "BIG BELL");
    EXPECT_EQ (back.family, "MINE");
    // Comparing text forms compares at the written precision, so digits rounded away by saving do
    // not count as a difference.
    EXPECT_EQ (toText (back.part), toText (bell()));
}

TEST (PartFile, WrapsAfterALineLongerThanSixty)
{
    vesk::test::TempFolder temp;
    const auto file = temp / "Long.part";
    // name="..." with 60 letters takes 67 characters, past the limit of sixty, so part= must start
    // a new line. With "BIG BELL" it takes 15, and part= stays on the same line.
    const auto longName = juce::String::repeatedString ("N", 60);
    ASSERT_TRUE (savePartFile (file, longName, bell()));
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.fromFirstOccurrenceOf (longName + "\"", false, false).startsWith ("\r\n")) << text;
}

TEST (PartFile, ReplacesAnExistingFile)
{
    vesk::test::TempFolder temp;
    const auto file = temp / "Bell.part";
    // This is 20,000 characters, far longer than the document saved over it, so the save has to
    // replace a larger file.
    write (file, juce::String::repeatedString ("old ", 5000));
    ASSERT_TRUE (savePartFile (file, "NEW", bell()));
    NamedPart back;
    ASSERT_TRUE (loadPartFile (file, back));
    EXPECT_EQ (back.name, "NEW");
}

// A part named from a recording with a long name: its file fits the system's limit,
// and so must the hidden copy it is written through.
TEST (PartFile, ALongNameSaves)
{
    vesk::test::TempFolder temp;
    // With ".part" added the file names have 242 and 255 characters. 255 bytes is the usual limit
    // for one name on Linux, which leaves no room for a hidden copy named by adding to it.
    for (const int length : { 237, 250 })
    {
        const auto name = juce::String::repeatedString ("LONG RECORDING ", 20).substring (0, length);
        const auto file = temp / (name + ".part");
        ASSERT_TRUE (savePartFile (file, name, bell())) << length;
        NamedPart back;
        ASSERT_TRUE (loadPartFile (file, back));
        EXPECT_EQ (back.name, name);
    }
}

TEST (PartFile, FailsWhenTheFolderCannotBeMade)
{
    vesk::test::TempFolder temp;
    // A regular file stands where the parent folder would have to be, so creating the folder fails
    // and the save must report it.
    write (temp / "blocker", "a file, not a folder");
    EXPECT_FALSE (savePartFile (temp / "blocker/Bell.part", "X", bell()));
}

TEST (PartFile, LoadCases)
{
    vesk::test::TempFolder temp;
    const auto partText = toText (bell());
    struct Case { const char* fileName; juce::String content; bool loads; const char* name; };
    // The root tag matches in either case, but attribute names must match exactly: NAME counts as
    // absent, and PART leaves no part to read. An absent name falls back to the file name without
    // its extension, while an empty one stays empty. A document with a DOCTYPE is refused even
    // though its part text is valid.
    const std::vector<Case> cases = {
        { "Lower.part", "<vesk_tolvane_part name=\"LOW\" part=\"" + partText + "\"/>", true, "LOW" },
        { "Bell.part", "<VESK_TOLVANE_PART part=\"" + partText + "\"/>", true, "Bell" },
        { "Empty.part", "<VESK_TOLVANE_PART name=\"\" part=\"" + partText + "\"/>", true, "" },
        { "Root.part", "<PART name=\"X\" part=\"" + partText + "\"/>", false, nullptr },
        { "NoPart.part", "<VESK_TOLVANE_PART name=\"X\"/>", false, nullptr },
        { "CasePart.part", "<VESK_TOLVANE_PART name=\"X\" PART=\"" + partText + "\"/>", false, nullptr },
        { "NameCase.part", "<VESK_TOLVANE_PART NAME=\"X\" part=\"" + partText + "\"/>", true, "NameCase" },
        { "BadText.part", "<VESK_TOLVANE_PART name=\"X\" part=\"v1;220;0;;0.\"/>", false, nullptr },
        { "Garbage.part", "this is not xml", false, nullptr },
        { "Empty2.part", "", false, nullptr },
        { "Doctype.part", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"aaaa\">]><VESK_TOLVANE_PART name=\"&a;\" part=\""
                            + partText + "\"/>", false, nullptr },
    };

    for (const auto& c : cases)
    {
        const auto file = temp / c.fileName;
        write (file, c.content);
        // The default part has a count of 0 and a loaded one has 2, so the count also shows
        // whether a refused file touched the output.
        NamedPart out { "UNCHANGED", "SENTINEL", {} };
        EXPECT_EQ (loadPartFile (file, out), c.loads) << c.fileName;
        if (c.loads)
        {
            EXPECT_EQ (out.name, juce::String (c.name)) << c.fileName;
            EXPECT_EQ (out.family, "MINE");
            EXPECT_EQ (out.part.count, 2);
        }
        else
        {
            EXPECT_EQ (out.name, "UNCHANGED") << c.fileName;
            EXPECT_EQ (out.family, "SENTINEL");
            EXPECT_EQ (out.part.count, 0);
        }
    }

    NamedPart out;
    EXPECT_FALSE (loadPartFile (temp / "missing.part", out));
}

TEST (PartFile, RefusesHugeFiles)
{
    vesk::test::TempFolder temp;
    const auto file = temp / "Huge.part";
    // Five MiB of spaces follow a complete document, so it is the size and not the content that
    // gets the file refused.
    juce::String padding = juce::String::repeatedString (" ", 5 * 1024 * 1024);
    write (file, "<VESK_TOLVANE_PART name=\"X\" part=\"" + toText (bell()) + "\"/>" + padding);
    NamedPart out;
    EXPECT_FALSE (loadPartFile (file, out));
}

TEST (PartFile, UserFolderLivesUnderMusic)
{
    const auto folder = getUserPartFolder();
    EXPECT_EQ (folder.getFileName(), "Parts");
    EXPECT_EQ (folder.getParentDirectory().getFileName(), "VESK TOLVANE");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getFileName(), "Quessel");
    EXPECT_EQ (folder.getParentDirectory().getParentDirectory().getParentDirectory(),
               juce::File::getSpecialLocation (juce::File::userMusicDirectory));
    // This holds only while nothing else in the run has created the folder under the same home.
    EXPECT_FALSE (folder.exists()); // naming it does not create it
    // the test run has a home of its own
    EXPECT_TRUE (folder.getFullPathName().contains ("vesk-test-home-"));
}
