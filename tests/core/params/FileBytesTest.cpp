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
