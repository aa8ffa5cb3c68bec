// Every reader of the program's own files goes through readFileBytes, and every writer
// through replaceFile: a pipe or a device in a file's place must not block the program,
// and a write that cannot finish must leave the old file whole.
#include "core/params/FileBytes.h"
#include "core/params/XmlFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vesk::tolvane;

TEST (FileBytes, ReadsRegularFilesAndLinksToThemUpToTheCap)
{
    const vesk::test::TempFolder folder;
    const auto file = folder / "a.xml";
    ASSERT_TRUE (file.replaceWithText ("<a/>"));
    const auto link = folder / "link.xml";
    ASSERT_TRUE (file.createSymbolicLink (link, true));

    struct Case { juce::File file; juce::int64 cap; FileRefusal refusal; size_t size; };
    const Case cases[] {
        { file, 4, FileRefusal::none, 4 },
        { file, 1024, FileRefusal::none, 4 },
        { link, 4, FileRefusal::none, 4 },
        { file, 3, FileRefusal::tooLarge, 0 },
        { file, -1, FileRefusal::notAFile, 0 },
        { folder / "missing.xml", 1024, FileRefusal::notAFile, 0 },
        { folder.get(), 1024, FileRefusal::notAFile, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName() + " cap " + juce::String (c.cap));
        juce::MemoryBlock bytes ("left over", 9);
        EXPECT_EQ (readFileBytes (c.file, c.cap, bytes), c.refusal);
        EXPECT_EQ (bytes.getSize(), c.size);
    }
}

// Opening a pipe to read waits for a writer that never comes.
TEST (FileBytes, APipeInAFilesPlaceIsRefusedWithoutOpeningIt)
{
    const vesk::test::TempFolder folder;
    const auto pipe = folder / "MIDI Map.xml";
    ASSERT_EQ (mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    juce::MemoryBlock bytes;
    EXPECT_EQ (readFileBytes (pipe, 1024, bytes), FileRefusal::notAFile);
    EXPECT_EQ (parseXmlFile (pipe), nullptr);
}

TEST (FileBytes, ReplacingWritesEverythingAndLeavesNothingBeside)
{
    const vesk::test::TempFolder folder;
    const auto file = folder / "x.txt";
    ASSERT_TRUE (file.replaceWithText ("old"));

    EXPECT_TRUE (replaceFile (file, [] (juce::OutputStream& out) { out.writeText ("new", false, false, nullptr); }));
    EXPECT_EQ (file.loadFileAsString(), "new");
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);

    // A folder that is not empty in the file's place: the move fails, and the written
    // copy does not stay behind.
    const auto blocked = folder / "blocked";
    ASSERT_TRUE (blocked.getChildFile ("keep").create());
    EXPECT_FALSE (replaceFile (blocked, [] (juce::OutputStream& out) { out.writeText ("new", false, false, nullptr); }));
    EXPECT_TRUE (blocked.getChildFile ("keep").existsAsFile());
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 2);
}

// The hidden copy is named short whatever the file's own name: a name at the system's
// 255-byte limit still saves.
TEST (FileBytes, ANameAtTheLengthLimitStillSaves)
{
    const vesk::test::TempFolder folder;
    const auto write = [] (juce::OutputStream& out) { out.writeText ("new", false, false, nullptr); };
    for (const int length : { 230, 245, 250, 255 })
    {
        SCOPED_TRACE (length);
        const auto file = folder / (juce::String::repeatedString ("K", length - 5) + ".part");
        ASSERT_EQ (file.getFileName().getNumBytesAsUTF8(), (size_t) length);
        EXPECT_TRUE (replaceFile (file, write));
        EXPECT_EQ (file.loadFileAsString(), "new");
    }
    EXPECT_EQ (folder.get().getNumberOfChildFiles (juce::File::findFiles, "*"), 4);
}

// A save killed midway leaves its hidden copy; the next save of that file removes what
// saves of it left, in this form and in the framework's own, and nothing else.
TEST (FileBytes, TheNextSaveRemovesWhatKilledSavesLeft)
{
    const vesk::test::TempFolder folder;
    const auto file = folder / "MIDI Map.xml";
    const auto other = folder / "Pad Templates.xml";
    ASSERT_TRUE (file.replaceWithText ("old"));

    // A save killed before its move leaves its hidden copy: each save's copy is caught
    // while it is written and put back once the save is done, twice for each file.
    const auto interrupted = [&folder] (const juce::File& target)
    {
        juce::StringArray names;
        replaceFile (target, [&] (juce::OutputStream& out)
        {
            out.writeText ("half", false, false, nullptr);
            for (const auto& f : leftoverTemporaryFiles (target))
                names.add (f.getFileName());
        });
        for (const auto& name : names)
            (folder / name).replaceWithText ("half");
        return names.size();
    };
    for (const auto& target : { file, file, other, other })
        ASSERT_EQ (interrupted (target), 1);
    // And one in the framework's form, as earlier versions left them.
    ASSERT_TRUE ((folder / ".MIDI Map_temp1f3a9c0d.xml").replaceWithText ("half"));
    ASSERT_TRUE ((folder / ".MIDI Map_notes.xml").replaceWithText ("the user's own"));
    // Each file's second save already took away what its first left.
    EXPECT_EQ (leftoverTemporaryFiles (file).size(), 2);
    EXPECT_EQ (leftoverTemporaryFiles (other).size(), 1);

    ASSERT_TRUE (replaceFile (file, [] (juce::OutputStream& out) { out.writeText ("new", false, false, nullptr); }));
    EXPECT_EQ (file.loadFileAsString(), "new");
    EXPECT_TRUE (leftoverTemporaryFiles (file).isEmpty());
    EXPECT_EQ (leftoverTemporaryFiles (other).size(), 1) << "another file's are its own";
    EXPECT_TRUE ((folder / ".MIDI Map_notes.xml").existsAsFile());
}

// One decoding for every text file: a lone byte-order mark is an empty text, and
// nothing past the bytes given is read.
TEST (FileBytes, TextOfBytesDecodesAsTheFrameworkDoesWithinTheBytes)
{
    const char bytes[] = "\xef\xbb\xbfX<a/>";
    EXPECT_EQ (textOfBytes (bytes, 3), "");
    EXPECT_EQ (textOfBytes (bytes, 4), "X");
    EXPECT_EQ (textOfBytes (bytes + 3, 1), "X");
    EXPECT_EQ (textOfBytes ("\xff\xfe<\0a\0", 6), "<a");
    EXPECT_EQ (textOfBytes ("caf\xe9", 4), juce::String::fromUTF8 ("caf\xc3\xa9")) << "Windows-1252";
    EXPECT_EQ (textOfBytes (nullptr, 0), "");
}
