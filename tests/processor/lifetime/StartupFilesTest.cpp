// Start-up with the user's folders in every state: a MIDI map file that is valid, one
// that is not, and a Music folder that cannot be written.
#include "tests/processor/ProcessorRig.h"
#include "core/params/UserFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace vesk::tolvane;

namespace
{
    constexpr int aDecay = padParam (0, slot::aDecay);

    juce::File midiMapFile() { return getProductFolder().getSiblingFile ("VESK TOLVANE").getChildFile ("MIDI Map.xml"); }

    juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }
} // namespace

TEST (StartupFiles, TheMidiMapFileIsReadWithoutBeingWrittenBack)
{
    const vesk::test::FreshMusicFolder fresh;
    {
        // A map with one learned link, saved the way the map saves itself.
        auto maker = vesk::test::makeProcessor();
        maker->midiMap->linkUser (vesk::MidiMap::Source::cc, 2, 74, aDecay);
        ASSERT_TRUE (maker->midiMap->saveDefault());
    }
    const auto file = midiMapFile();
    ASSERT_TRUE (file.existsAsFile());
    const auto written = juce::Time (2001, 0, 1, 0, 0);
    ASSERT_TRUE (file.setLastModificationTime (written));
    const auto bytes = bytesOf (file);

    auto processor = vesk::test::makeProcessor();
    const auto links = processor->midiMap->getLinks();
    ASSERT_EQ (links.size(), 1u);
    EXPECT_EQ (links[0].channel, 2);
    EXPECT_EQ (links[0].number, 74);
    EXPECT_EQ (links[0].target, aDecay);
    EXPECT_EQ (file.getLastModificationTime(), written);
    EXPECT_EQ (bytesOf (file), bytes);
}

TEST (StartupFiles, AnUnreadableMidiMapFileStartsAnEmptyMapAndStaysOnDisk)
{
    const char* contents[] = {
        "<MIDI_MAP version=\"2\"><LINK channel=\"1\" cc=\"7\" param=\"p1Level\"",          // cut short
        "<PRESET version=\"2\"><LINK channel=\"1\" cc=\"7\" param=\"p1Level\"/></PRESET>", // another root
        ("<?xml version=\"1.0\"?>\n<!DOCTYPE MIDI_MAP [ <!ENTITY a \"aaaa\"> ]>\n"
         "<MIDI_MAP version=\"2\"><LINK channel=\"1\" cc=\"7\" param=\"p1Level\"/></MIDI_MAP>"), // a document type
        "\x01\x02 not xml at all",
    };
    const vesk::test::FreshMusicFolder fresh;
    for (const auto* text : contents)
    {
        const auto file = midiMapFile();
        ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (file.replaceWithText (text));
        const auto bytes = bytesOf (file);

        auto processor = vesk::test::makeProcessor();
        EXPECT_TRUE (processor->midiMap->getLinks().empty()) << text;
        EXPECT_EQ (processor->midiMap->getJobs().size(), 48u);
        processor.reset();
        EXPECT_EQ (bytesOf (file), bytes) << text;
    }
}

TEST (StartupFiles, AMusicFolderThatCannotBeWrittenDoesNotStopStartUp)
{
    const vesk::test::FreshMusicFolder fresh;
    const auto music = juce::File::getSpecialLocation (juce::File::userMusicDirectory);
    ASSERT_TRUE (music.createDirectory().wasOk());

    // Read-only (which binds every user but root), and "Quessel" a file where its
    // folder should be (which binds root too).
    ASSERT_TRUE (music.getChildFile ("Quessel").replaceWithText ("in the way"));
    ASSERT_EQ (chmod (music.getFullPathName().toRawUTF8(), 0555), 0);

    auto processor = vesk::test::makeProcessor();
    EXPECT_EQ (processor->getParameters().size(), vesk::tolvane::numTargets);
    EXPECT_EQ (processor->midiMap->getJobs().size(), 48u);
    EXPECT_FALSE (vesk::MidiMap::controllersFolder().getChildFile ("Products").exists());

    chmod (music.getFullPathName().toRawUTF8(), 0755);
    EXPECT_EQ (music.getChildFile ("Quessel").loadFileAsString(), "in the way");
}
