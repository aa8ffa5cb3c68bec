// REC IN from the message thread's side, driven through processBlock with test
// signals: arming and stopping, every text it says, landing the take as a WAV file in
// Takes and the part it becomes on the next empty body.
#include "tests/processor/takes/TakeRig.h"
#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"
#include "core/params/UserFolders.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>

using namespace vesk::tolvane;
using vesk::test::Host;

namespace
{
// The name an untouched body carries. The tests rename bodies to make them count as taken, and
// compare with this to see that a body was left alone or restored by undo.
const juce::String emptyName = "CARDBOARD BOX";

// A second and a half of two partials, after 0.1 s of silence.
juce::AudioBuffer<float> sound (double rate = 48000.0)
{
    // At 48000 Hz this is 76800 frames with the sound starting at frame 4800, which leaves 72000
    // frames, or 1.5 s, of ringing.
    return vesk::test::stereoRinging (rate, (int) (1.6 * rate), vesk::test::twoPartials, (int) (0.1 * rate));
}
} // namespace

// Walks takeState through its values: 0 idle, 1 armed and waiting, 2 recording, 3 stopped but not
// yet landed. The texts are collected along the way and compared once at the end, so a missing,
// extra or swapped one fails.
TEST (RecIn, SaysEveryStepInTheOrderItHappens)
{
    // Declared before the processor so that it is destroyed after it. The file counts below hold
    // only if Takes starts out empty.
    const vesk::test::FreshMusicFolder music;
    auto processor = vesk::test::makeProcessor();
    const vesk::test::Said said (*processor);

    // No Host exists yet, so the press is refused: the state stays 0 and only the first expected
    // text comes out.
    processor->toggleRecIn (0);
    EXPECT_EQ (processor->takeState.load(), 0);

    Host host (*processor);
    // Indices are [pad][side], both from 0, with side 0 shown as A. Taking side A of pads 1 and 2
    // moves the target to parts[2][0], PAD 3 A, even though both B sides are still empty.
    processor->held.parts[0][0].name = "GONG";
    processor->held.parts[1][0].name = "GONG";
    processor->toggleRecIn (0);
    EXPECT_EQ (processor->takeState.load(), 1);
    vesk::test::silence (host, 200); // silence keeps it armed for ever
    EXPECT_EQ (processor->takeState.load(), 1);
    // A press while armed goes straight back to 0, not to 3: without a loud frame there is nothing
    // to land.
    processor->toggleRecIn (0);
    EXPECT_EQ (processor->takeState.load(), 0);

    processor->toggleRecIn (0);
    vesk::test::play (host, sound());
    EXPECT_EQ (processor->takeState.load(), 2);
    // Stopping only marks the take as finished. Writing the file and starting the analysis are
    // left to the landing.
    processor->toggleRecIn (0);
    EXPECT_EQ (processor->takeState.load(), 3);
    EXPECT_EQ (said.texts.size(), 4); // stopping a take says nothing: the landing does
    // Calls the timer callback directly instead of waiting for a tick, then pumps messages until
    // the analysis is done. The last two texts come from here: LISTENING at the landing, ON PAD
    // once the part is in place.
    vesk::test::landAndWait (*processor);
    EXPECT_EQ (processor->takeState.load(), 0);

    // The take is named after the moment it landed, so the expected texts have to be built from
    // the file that was found.
    const auto takes = vesk::test::takeFiles();
    ASSERT_EQ (takes.size(), 1);
    const auto take = takes[0].getFileNameWithoutExtension();
    const juce::StringArray expected {
        "REC IN  |  NO AUDIO RUNNING YET",
        "REC IN  |  WAITING FOR SOUND  |  ONTO PAD 3 A",
        "REC IN  |  STOPPED BEFORE ANY SOUND CAME IN",
        "REC IN  |  WAITING FOR SOUND  |  ONTO PAD 3 A",
        "REC IN  |  LISTENING TO " + take + " ...",
        "REC IN  |  " + take + " ON PAD 3 A  |  THE TAKE IS IN TAKES  |  UNDO TAKES IT OFF",
    };
    EXPECT_EQ (said.texts, expected);

    // The take analysed back holds the partials that were played into it.
    const auto& body = processor->held.parts[2][0];
    EXPECT_EQ (body.name, take);
    EXPECT_EQ (body.family, "MINE");
    EXPECT_TRUE (vesk::test::hasModeNear (body.part, 330.0f, 2.0f));
    EXPECT_TRUE (vesk::test::hasModeNear (body.part, 870.0f, 3.0f));
    EXPECT_TRUE (getUserPartFolder().getChildFile (take + ".part").existsAsFile());

    // Undo takes the part off; the take stays on disk.
    processor->undoManager.undo();
    EXPECT_EQ (processor->held.parts[2][0].name, emptyName);
    EXPECT_TRUE (takes[0].existsAsFile());
}

// With every body taken the take replaces a body of the selected pad, on the side the
// user chose.
TEST (RecIn, WithEveryBodyFullTheTakeGoesOntoTheSelectedPad)
{
    for (const int side : { 0, 1 })
    {
        SCOPED_TRACE (side);
        // A new folder for each side matters: the take is picked below as takeFiles()[0], and one
        // left by side A would sort ahead of side B's.
        const vesk::test::FreshMusicFolder music;
        auto processor = vesk::test::makeProcessor();
        const vesk::test::Said said (*processor);
        Host host (*processor);
        vesk::test::fillEveryBody (*processor);
        // Counted from 0, so 4 is the pad the texts call PAD 5.
        processor->held.selectedPad = 4;

        processor->toggleRecIn (side);
        const juce::String where = side == 0 ? "PAD 5 A" : "PAD 5 B";
        ASSERT_EQ (said.texts.size(), 1);
        EXPECT_EQ (said.texts[0], "REC IN  |  WAITING FOR SOUND  |  EVERY BODY IS FULL: ONTO " + where + " (UNDO BRINGS BACK WHAT WAS THERE)");

        vesk::test::play (host, sound());
        processor->toggleRecIn (side);
        vesk::test::landAndWait (*processor);

        const auto take = vesk::test::takeFiles()[0].getFileNameWithoutExtension();
        // The last text is checked, not the second, because LISTENING comes in between.
        EXPECT_EQ (said.texts[said.texts.size() - 1], "REC IN  |  " + take + " ON " + where + "  |  THE TAKE IS IN TAKES  |  UNDO TAKES IT OFF");
        EXPECT_EQ (processor->held.parts[4][side].name, take);
        // The body on the other side of the same pad must not be touched.
        EXPECT_EQ (processor->held.parts[4][1 - side].name, "FULL");
        processor->undoManager.undo();
        EXPECT_EQ (processor->held.parts[4][side].name, "FULL");
    }
}

// 24-bit PCM, two channels, at the device's rate, left and right in order, from the
// first loud frame on, clipped to -1..1, and named after the time it landed.
TEST (RecIn, TheTakeFileIsATwentyFourBitStereoWavNamedAfterItsTime)
{
    const vesk::test::FreshMusicFolder music;
    auto processor = vesk::test::makeProcessor();
    // Blocks of 300 do not divide the signal evenly: 5000 frames take 17 blocks, the last one
    // holding 200 frames and 100 of padding. The sound starts inside the fourth block, at its
    // frame 100.
    Host host (*processor, 44100.0, 300);

    juce::AudioBuffer<float> signal (2, 5000);
    signal.clear();
    // The right side is the left inverted and halved, so swapped channels or a lost sign would
    // show in the comparison below.
    for (int i = 1000; i < 5000; ++i)
    {
        const float x = 0.6f * std::sin (0.01f * (float) i);
        signal.setSample (0, i, x);
        signal.setSample (1, i, -0.5f * x);
    }
    signal.setSample (0, 1000, 0.25f); // the first loud frame
    signal.setSample (0, 3000, 1.5f);
    signal.setSample (1, 3000, -2.0f);

    processor->toggleRecIn (0);
    vesk::test::play (host, signal);
    processor->toggleRecIn (0);
    // 5100 frames played less the 1000 silent ones gives 4100. The same count is then expected as
    // the file's length.
    const int frames = processor->takeWritten.load();
    EXPECT_EQ (frames, 17 * 300 - 1000); // every frame from the first loud one to the stop
    // The file is complete when this returns, but the analysis goes on in the background, hence
    // the wait at the end of the test.
    processor->landTake();

    const auto takes = vesk::test::takeFiles();
    ASSERT_EQ (takes.size(), 1);
    // regex_match needs the whole name to fit, so a numbered name such as one ending in #2 would
    // fail here.
    EXPECT_TRUE (std::regex_match (takes[0].getFileName().toStdString(), std::regex (R"(TAKE \d{4}-\d{2}-\d{2} \d{6}\.wav)")))
        << takes[0].getFileName();

    const auto reader = vesk::test::readTake (takes[0]);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_FALSE (reader->usesFloatingPointData);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    ASSERT_EQ (reader->lengthInSamples, frames);
    EXPECT_EQ (reader->metadataValues.size(), 0);

    juce::AudioBuffer<float> back (2, frames);
    reader->read (&back, 0, frames, 0, true, true);
    // One step of a 24-bit sample, 1 / 2^23. Full scale upwards ends one step short of 1.0, so the
    // clipped 1.5 cannot read back as exactly 1; two steps of tolerance cover that and rounding.
    constexpr float step = 1.0f / 8388608.0f;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
        {
            // File frame 0 is signal frame 1000, so frames 4000 to 4099 of the file fall in the
            // padding.
            const int at = 1000 + i; // past the signal's end the last block was silence
            const float played = at < signal.getNumSamples() ? juce::jlimit (-1.0f, 1.0f, signal.getSample (c, at)) : 0.0f;
            ASSERT_NEAR (back.getSample (c, i), played, 2.0f * step) << "frame " << i << " channel " << c;
        }
    vesk::test::pumpUntil ([&] { return ! processor->listening.load(); }, 20000);
}

TEST (RecIn, TakesLandedInOneSecondAreNumbered)
{
    // The final true makes this local time, so the expected names read 143205 in whatever time
    // zone the test runs.
    const juce::Time landed (2024, 4, 17, 14, 32, 5, 0, true); // months count from 0
    struct Case { juce::StringArray files; juce::StringArray folders; const char* name; };
    // The first take of a second has no number and the next is #2. The last case shows that a
    // folder of that name blocks it just as a file does.
    const std::vector<Case> cases = {
        { {}, {}, "TAKE 2024-05-17 143205.wav" },
        { { "TAKE 2024-05-17 143205.wav" }, {}, "TAKE 2024-05-17 143205 #2.wav" },
        { { "TAKE 2024-05-17 143205.wav", "TAKE 2024-05-17 143205 #2.wav" }, {}, "TAKE 2024-05-17 143205 #3.wav" },
        { {}, { "TAKE 2024-05-17 143205.wav" }, "TAKE 2024-05-17 143205 #2.wav" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const vesk::test::TempFolder takes;
        for (const auto& name : c.files)
            ASSERT_TRUE (takes.get().getChildFile (name).replaceWithText ("taken"));
        for (const auto& name : c.folders)
            ASSERT_TRUE (takes.get().getChildFile (name).createDirectory().wasOk());
        EXPECT_EQ (takeFileFor (takes.get(), landed), takes.get().getChildFile (c.name));
    }
}

// Pressing REC IN again before the timer has landed a stopped take lands it first.
TEST (RecIn, ADoubleTapKeepsTheTake)
{
    const vesk::test::FreshMusicFolder music;
    auto processor = vesk::test::makeProcessor();
    const vesk::test::Said said (*processor);
    Host host (*processor);

    processor->toggleRecIn (0);
    vesk::test::play (host, sound());
    processor->toggleRecIn (0);
    // This press finds the state at 3. It has to land the finished take before arming, or the new
    // take would overwrite the frames still in the buffer.
    processor->toggleRecIn (0);
    EXPECT_EQ (processor->takeState.load(), 1);

    // No messages have been pumped since the stop, so the file can only come from the second tap,
    // not from the timer.
    const auto takes = vesk::test::takeFiles();
    ASSERT_EQ (takes.size(), 1);
    const auto take = takes[0].getFileNameWithoutExtension();
    ASSERT_EQ (said.texts.size(), 3);
    EXPECT_EQ (said.texts[1], "REC IN  |  LISTENING TO " + take + " ...");
    // Only the start is compared, which leaves open the pad announced while the first take is
    // still being analysed.
    EXPECT_TRUE (said.texts[2].startsWith ("REC IN  |  WAITING FOR SOUND  |  ONTO PAD "));

    ASSERT_TRUE (vesk::test::pumpUntil ([&] { return ! processor->listening.load(); }, 20000));
    EXPECT_EQ (processor->held.parts[0][0].name, take);
    EXPECT_EQ (processor->takeState.load(), 1); // the new take still waits for sound
}

// Sixty seconds fill the take; it stops by itself and the next timer tick lands it.
TEST (RecIn, AFullTakeStopsByItselfAndLandsOnTheNextTick)
{
    const vesk::test::FreshMusicFolder music;
    auto processor = vesk::test::makeProcessor();
    // The low rate keeps a full take small: 60 s at 8000 Hz is 480000 frames. The signal lasts 61
    // s and starts at frame 100, so it outlasts the take.
    Host host (*processor, 8000.0, 4096);

    processor->toggleRecIn (0);
    vesk::test::play (host, vesk::test::stereoRinging (8000.0, 61 * 8000, { { 440.0, 0.5, 1000.0 } }, 100));
    EXPECT_EQ (processor->takeState.load(), 3);
    EXPECT_EQ (processor->takeWritten.load(), 480000);

    // Waits for the real timer, unlike landAndWait, to show that a full take lands without any
    // press.
    vesk::test::pump (150); // the processor's own 100 ms timer
    EXPECT_EQ (processor->takeState.load(), 0);
    const auto takes = vesk::test::takeFiles();
    ASSERT_EQ (takes.size(), 1);
    const auto reader = vesk::test::readTake (takes[0]);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 480000);
    EXPECT_EQ (reader->sampleRate, 8000.0);
    vesk::test::pumpUntil ([&] { return ! processor->listening.load(); }, 20000);
}

// What the landing says when something fails, and what it leaves behind.
TEST (RecIn, LandingSaysWhatBecameOfTheTake)
{
    enum class Failure { takeFolderIsAFile, tooShort, partFolderIsAFile, emptyTake };
    // partOnBody tells whether a body ends up with the new part, takeKept whether a WAV file
    // remains in Takes.
    struct Case { const char* label; Failure failure; bool partOnBody; bool takeKept; };
    const std::vector<Case> cases = {
        { "take not writable", Failure::takeFolderIsAFile, false, false },
        { "analysis fails", Failure::tooShort, false, true },
        { "part not saved", Failure::partFolderIsAFile, true, true },
        { "no frames", Failure::emptyTake, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        const vesk::test::FreshMusicFolder music;
        auto processor = vesk::test::makeProcessor();
        Host host (*processor);
        const auto takesFolder = getTakeFolder();
        const auto partsFolder = getUserPartFolder();
        ASSERT_TRUE (getProductFolder().createDirectory().wasOk());
        if (c.failure == Failure::takeFolderIsAFile)
        {
            // A plain file under the folder's name keeps the folder from being created, so the
            // write fails without any change to permissions.
            ASSERT_TRUE (takesFolder.replaceWithText ("in the way"));
        }
        if (c.failure == Failure::partFolderIsAFile)
        {
            ASSERT_TRUE (partsFolder.replaceWithText ("in the way"));
        }

        processor->toggleRecIn (0);
        // Created after arming so that the WAITING text is not collected and the lists below hold
        // only what the landing says.
        const vesk::test::Said said (*processor);
        if (c.failure == Failure::emptyTake)
        {
            // Nothing is played in this case: a finished take without frames is set up by hand,
            // since one started by sound holds at least its first loud frame.
            processor->takeWritten = 0;
            processor->takeState = 3;
        }
        else
        {
            // A blip of 1000 frames is far too short to ring.
            vesk::test::play (host, c.failure == Failure::tooShort ? vesk::test::stereoRinging (48000.0, 1000, vesk::test::twoPartials) : sound());
            processor->toggleRecIn (0);
        }
        vesk::test::landAndWait (*processor);
        EXPECT_EQ (processor->takeState.load(), 0);

        // Takes is a file in that case, so there is no folder to list.
        const auto takes = c.failure == Failure::takeFolderIsAFile ? juce::Array<juce::File>() : vesk::test::takeFiles();
        ASSERT_EQ (takes.size(), c.takeKept ? 1 : 0);
        const auto take = c.takeKept ? takes[0].getFileNameWithoutExtension() : juce::String();
        juce::StringArray expected;
        switch (c.failure)
        {
            case Failure::takeFolderIsAFile:
                expected.add ("REC IN  |  THE TAKE COULD NOT BE WRITTEN TO " + takesFolder.getFullPathName());
                break;
            // The blip's 1000 frames at 48000 Hz last about 21 ms, well under the 80 ms in the
            // text. The WAV is written before the analysis, so it survives the failure.
            case Failure::tooShort:
                expected.add ("REC IN  |  LISTENING TO " + take + " ...");
                expected.add ("REC IN  |  NO PART  |  TOO SHORT TO RING (UNDER 80 MS)  |  THE TAKE IS KEPT IN TAKES");
                break;
            // Failing to save does not take the part back: it stays on the pad, can be undone, and
            // the text names the folder that refused it.
            case Failure::partFolderIsAFile:
                expected.add ("REC IN  |  LISTENING TO " + take + " ...");
                expected.add ("REC IN  |  PART ON PAD 1 A  |  NOT SAVED: THE PART COULD NOT BE WRITTEN TO "
                              + partsFolder.getFullPathName() + "  |  THE TAKE IS KEPT IN TAKES");
                break;
            case Failure::emptyTake: // dropped without a word
                break;
        }
        EXPECT_EQ (said.texts, expected);
        EXPECT_EQ (processor->held.parts[0][0].name, c.partOnBody ? take : emptyName);
        // A landing that places no part must not leave an undo step behind, or the user's next
        // undo would seem to do nothing.
        EXPECT_EQ (processor->undoManager.canUndo(), c.partOnBody);
    }
}
