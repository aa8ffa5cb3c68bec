// Recordings become parts: analysed on the worker, saved under a free name among the
// user's parts, put on the body as one undo step, and reported to the caller once.
#include "tests/processor/recordings/RecordingRig.h"
#include "tests/support/Parts.h"
#include "tests/support/TempFolder.h"
#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"
#include "processor/recordings/RecordingAnalysis.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

using namespace vesk::tolvane;
using vesk::test::Made;
using vesk::test::samePart;
using vesk::test::userPartFileNames;

namespace
{
// One text for a missing file, a file that does not decode and an analysis that throws. The tests
// compare it letter by letter, so a change of wording in the processor must be made here too.
const juce::String notASoundFile = "NOT A SOUND FILE I CAN READ (WAV, AIFF, FLAC, MP3, M4A)";

} // namespace

TEST (PartsFromRecordings, AWavBecomesAPartFileAndAPartOnTheBodyInOneStep)
{
    // The two folders are declared before the processor and so outlive it: destruction runs in
    // reverse order.
    const vesk::test::FreshMusicFolder music;
    const vesk::test::TempFolder temp;
    auto processor = vesk::test::makeProcessor();
    const auto recording = vesk::test::writeRecording (temp / "kick drum.wav");

    Made made;
    processor->makePartFromFile (2, 0, recording, made.callback());
    // Set by the call itself, before any message is handled, so a caller can show at once that
    // work is going on.
    EXPECT_TRUE (processor->listening.load());
    EXPECT_EQ (made.calls, 0); // nothing before the message loop runs again
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { return made.calls > 0; }, 20000));
    // Goes on pumping after the first callback, so that a second one would have time to arrive and
    // spoil the count of one below.
    vesk::test::pump (50);

    EXPECT_EQ (made.calls, 1);
    EXPECT_TRUE (made.ok);
    EXPECT_EQ (made.text, "KICK DRUM");
    EXPECT_FALSE (processor->listening.load());

    const auto& body = processor->held.parts[2][0];
    EXPECT_EQ (body.name, "KICK DRUM");
    EXPECT_EQ (body.family, "MINE");
    // The two partials of the recording. A mode's frequency is the part's f0 times its ratio, so
    // this checks the sound that was found and not only the name.
    EXPECT_TRUE (vesk::test::hasModeNear (body.part, 330.0f, 2.0f));
    EXPECT_TRUE (vesk::test::hasModeNear (body.part, 870.0f, 3.0f));
    // The engines keep the bodies in one flat row, two to a pad, so body A of pad 2 is at 2 * 2 +
    // 0 = 4. Both engines must get the part, or the sound would depend on which one is playing.
    for (auto* engine : { &processor->engineA, &processor->engineB })
        EXPECT_TRUE (samePart (engine->staged[4], body.part));

    EXPECT_EQ (userPartFileNames(), juce::StringArray ("KICK DRUM.part"));
    NamedPart saved;
    // Reads the file back, since a file that merely exists could still hold a different part.
    ASSERT_TRUE (loadPartFile (getUserPartFolder().getChildFile ("KICK DRUM.part"), saved));
    EXPECT_EQ (saved.name, "KICK DRUM");
    EXPECT_EQ (saved.part.count, body.part.count);
    EXPECT_NEAR (saved.part.f0, body.part.f0, 0.01f);

    // Labels count pads from 1 and name the bodies A and B, so pad 2 body 0 reads 3 A.
    EXPECT_EQ (vesk::test::undoLabels (processor->undoManager), juce::StringArray ("PART  KICK DRUM ON 3 A"));
    processor->undoManager.undo();
    // A new processor has the first factory part on this body, so that is what the undo must bring
    // back, in the held state and in the engine alike.
    EXPECT_EQ (processor->held.parts[2][0].name, getFactoryParts().front().name);
    EXPECT_TRUE (samePart (processor->engineA.staged[4], getFactoryParts().front().part));
    EXPECT_TRUE (getUserPartFolder().getChildFile ("KICK DRUM.part").existsAsFile()); // undo keeps the file
    processor->undoManager.redo();
    EXPECT_EQ (processor->held.parts[2][0].name, "KICK DRUM");

    // Without a callback the part still arrives; any body but 0 is B.
    processor->makePartFromFile (5, 7, recording, {});
    // With no callback to wait for, the listening flag going down is the sign that the part has
    // arrived.
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { return ! processor->listening.load(); }, 20000));
    // The redo did not free the name: the first part's file is still in the folder, so the same
    // recording is numbered 2.
    EXPECT_EQ (processor->held.parts[5][1].name, "KICK DRUM 2");
    // The newest step comes first in the list, so index 0 is this part and not the first one.
    EXPECT_EQ (vesk::test::undoLabels (processor->undoManager)[0], "PART  KICK DRUM 2 ON 6 B");
}

// The name comes from the recording's file name; taken names count up from 2. Whatever
// the recording is called, its part file lands in the parts folder.
TEST (PartsFromRecordings, NamesTheFileAfterTheRecordingAndNumbersTakenNames)
{
    struct Case
    {
        const char* recording;
        // Entries placed in the parts folder before the recording is turned into a part. Files and
        // folders are listed apart because either kind makes a name count as taken.
        juce::StringArray existingFiles;
        juce::StringArray existingFolders;
        const char* name;
    };
    // Only the last extension is cut, so v2 stays in the name, while brackets and outer spaces go.
    // A name of dots is kept: "...wav" leaves two dots. "..wav" leaves one, whose file would be
    // "..part", and as that is taken the name becomes ". 2".
    const std::vector<Case> cases = {
        { "kick drum.wav", {}, {}, "KICK DRUM" },
        { "kick drum.wav", { "KICK DRUM.part" }, {}, "KICK DRUM 2" },
        { "kick drum.wav", { "KICK DRUM.part", "KICK DRUM 2.part" }, {}, "KICK DRUM 3" },
        { "kick drum.wav", {}, { "KICK DRUM.part" }, "KICK DRUM 2" }, // a folder holds the name
        { "snare.aif", { "SNARE.part", "SNARE 2.part" }, {}, "SNARE 3" },
        { "Glass (long).aif", {}, {}, "GLASS LONG" },
        { "  tin #3 _b-side.v2 .wav", {}, {}, "TIN #3 _B-SIDE.V2" },
        { "\xe6\x97\xa5\xe6\x9c\xac.wav", {}, {}, "MY PART" }, // nothing of the name is kept
        { "\xe6\x97\xa5\xe6\x9c\xac.wav", { "MY PART.part" }, {}, "MY PART 2" },
        { "...wav", {}, {}, ".." },
        { "..wav", { "..part" }, {}, ". 2" },
    };

    const vesk::test::TempFolder temp;
    auto processor = vesk::test::makeProcessor();
    const auto bell = vesk::test::stereoRinging (48000.0, 48000, vesk::test::twoPartials);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::fromUTF8 (c.recording));
        // A new music folder for each case, so a file saved by one case does not take the name the
        // next one expects.
        const vesk::test::FreshMusicFolder music;
        const auto parts = getUserPartFolder();
        ASSERT_TRUE (parts.createDirectory().wasOk());
        // The word in the file is a marker: if it is still there at the end, the new part was not
        // written over it.
        for (const auto& name : c.existingFiles)
            ASSERT_TRUE (parts.getChildFile (name).replaceWithText ("taken"));
        for (const auto& name : c.existingFolders)
            ASSERT_TRUE (parts.getChildFile (name).createDirectory().wasOk());

        juce::File recording = temp.get().getChildFile (juce::String::fromUTF8 (c.recording));
        // The recording is written in the format its extension promises, so the AIFF names also
        // take the analysis through the AIFF reader.
        if (recording.hasFileExtension ("aif"))
        {
            juce::AiffAudioFormat aiff;
            ASSERT_TRUE (vesk::test::writeAudioFile (aiff, recording, bell, 48000.0, 24));
        }
        else
            vesk::test::writeWav (recording, bell, 48000.0, 24);

        const auto made = vesk::test::makePart (*processor, 1, 1, recording);
        EXPECT_TRUE (made.ok);
        EXPECT_EQ (made.text, c.name);
        EXPECT_EQ (processor->held.parts[1][1].name, c.name);

        const auto file = parts.getChildFile (juce::String (c.name) + ".part");
        // Shows that a name made of dots still gives a file directly in the parts folder and does
        // not lead to a folder above it.
        EXPECT_EQ (file.getParentDirectory(), parts);
        NamedPart saved;
        ASSERT_TRUE (loadPartFile (file, saved)) << file.getFullPathName();
        EXPECT_EQ (saved.name, c.name);
        for (const auto& name : c.existingFiles) // nothing taken is overwritten
            EXPECT_EQ (parts.getChildFile (name).loadFileAsString(), "taken");
    }
}

// The sound the user made is never thrown away: when its file cannot be written the
// part still goes on the body, and the caller hears why it was not saved.
TEST (PartsFromRecordings, AFileThatCannotBeWrittenLeavesThePartOnTheBodyAndSaysSo)
{
    const vesk::test::FreshMusicFolder music;
    const vesk::test::TempFolder temp;
    auto processor = vesk::test::makeProcessor();
    const auto parts = getUserPartFolder();
    // The parent has to exist first, or the plain file that blocks the folder could not be
    // written.
    ASSERT_TRUE (parts.getParentDirectory().createDirectory().wasOk());
    // With a file at this path the folder cannot be created, so saving fails while the analysis
    // still succeeds.
    ASSERT_TRUE (parts.replaceWithText ("a file where the folder should be"));

    const auto made = vesk::test::makePart (*processor, 0, 0, vesk::test::writeRecording (temp / "bowl.wav"));
    // The result tells whether the part was saved, not whether it arrived. A caller must not take
    // false to mean that the body is unchanged.
    EXPECT_FALSE (made.ok);
    EXPECT_EQ (made.text, "NOT SAVED: THE PART COULD NOT BE WRITTEN TO " + parts.getFullPathName());
    EXPECT_EQ (processor->held.parts[0][0].name, "BOWL");
    EXPECT_EQ (processor->held.parts[0][0].family, "MINE");
    EXPECT_EQ (vesk::test::undoLabels (processor->undoManager), juce::StringArray ("PART  BOWL ON 1 A"));
    EXPECT_TRUE (parts.existsAsFile());
}

TEST (PartsFromRecordings, AFailedAnalysisGivesItsTextAndChangesNothing)
{
    const vesk::test::FreshMusicFolder music;
    const vesk::test::TempFolder temp;
    auto processor = vesk::test::makeProcessor();

    struct Case { const char* label; juce::File file; juce::String text; };
    const auto textFile = temp / "notes.wav";
    ASSERT_TRUE (textFile.replaceWithText ("these are not samples"));
    juce::AudioBuffer<float> silence (2, 48000);
    silence.clear();
    // The text file ends in .wav, so the extension alone must not be enough. The short recording
    // has 2000 frames at 48000 Hz, about 42 ms, which is under the limit of 80.
    const std::vector<Case> cases = {
        { "missing", temp / "nowhere.wav", notASoundFile },
        { "text", textFile, notASoundFile },
        { "silent", vesk::test::writeWav (temp / "silence.wav", silence, 48000.0, 24), "SILENT" },
        { "short", vesk::test::writeWav (temp / "blip.wav", vesk::test::stereoRinging (48000.0, 2000, vesk::test::twoPartials), 48000.0, 24),
          "TOO SHORT TO RING (UNDER 80 MS)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const auto made = vesk::test::makePart (*processor, 3, 0, c.file);
        // Time for a second callback to show itself before the count is checked.
        vesk::test::pump (50);
        EXPECT_EQ (made.calls, 1);
        EXPECT_FALSE (made.ok);
        EXPECT_EQ (made.text, c.text);
        EXPECT_FALSE (processor->listening.load());
        EXPECT_EQ (processor->held.parts[3][0].name, getFactoryParts().front().name);
        // A failure must not leave an empty undo step. The processor is shared by the cases, so
        // this also covers the failures before it.
        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_TRUE (userPartFileNames().isEmpty());
    }
}

// Anything the analysis throws (a crafted file can exhaust memory) stays on the worker.
TEST (PartsFromRecordings, AnAnalysisThatThrowsFailsAsAFileThatCannotBeRead)
{
    const std::vector<std::pair<const char*, FileAnalyser>> cases = {
        { "out of memory", [] (const juce::File&, Part&, juce::String&) -> bool { throw std::bad_alloc(); } },
        { "length error", [] (const juce::File&, Part&, juce::String&) -> bool { throw std::length_error ("vector"); } },
        { "anything", [] (const juce::File&, Part&, juce::String&) -> bool { throw 7; } },
    };
    for (const auto& [label, analyser] : cases)
    {
        SCOPED_TRACE (label);
        const auto result = analyseRecording (juce::File ("/nowhere.wav"), analyser);
        EXPECT_FALSE (result.ok);
        EXPECT_EQ (result.error, notASoundFile);
    }
}

// Once the processor begins to go, neither a job still waiting or running nor a
// completion already posted calls back, writes a file or reaches the old processor.
TEST (PartsFromRecordings, NothingArrivesOnceTheProcessorHasGone)
{
    const vesk::test::TempFolder temp;
    const auto recording = vesk::test::writeRecording (temp / "gong.wav");

    // Two moments at which the processor can go: with jobs still waiting or running, and with the
    // jobs done but their completions not yet delivered.
    for (const bool waitForPost : { false, true })
    {
        SCOPED_TRACE (waitForPost ? "completion posted" : "jobs queued and running");
        const vesk::test::FreshMusicFolder music;
        auto processor = vesk::test::makeProcessor();
        Made made;
        for (int i = 0; i < 3; ++i)
            processor->makePartFromFile (i, 0, recording, made.callback());
        // Sleeping does not run the message loop, so the jobs can finish while what they posted
        // stays undelivered.
        if (waitForPost) // without pumping, so the completions wait in the queue
            while (processor->pool.getNumJobs() > 0)
                juce::Thread::sleep (5);
        // Made is still alive here and until the end of the round. The callbacks write into it, so
        // it has to outlive the pumping below.
        processor.reset();

        // The longer wait is for the case where work was cut off midway, so that anything it might
        // still deliver has time to turn up.
        vesk::test::pump (waitForPost ? 300 : 1500);
        EXPECT_EQ (made.calls, 0);
        EXPECT_TRUE (userPartFileNames().isEmpty());
    }
}
