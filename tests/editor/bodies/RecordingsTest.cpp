// Parts made from recordings through the editor, on a real processor and its worker: the
// texts at the start and at the end, the part on the pad and body of the request, the
// drawer rebuilt with the new file, and nothing said once the editor has gone.
#include "tests/editor/bodies/BodiesHand.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/support/TempFolder.h"

#include "core/factory/FactoryParts.h"
#include "core/params/PartFile.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

const juce::String notASoundFile = "NOT A SOUND FILE I CAN READ (WAV, AIFF, FLAC, MP3, M4A)";

bool listsMine (const ui::DrawerView& drawer, const juce::String& name)
{
    return std::any_of (drawer.rows.begin(), drawer.rows.end(),
                        [&] (const auto& r) { return ! r.header && r.part.family == "MINE" && r.part.name == name; });
}

struct Recordings : ::testing::Test
{
    FreshMusicFolder music;
    TempFolder temp;
    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
    const juce::String empty = getFactoryParts().front().name;
};

TEST_F (Recordings, ADroppedWavBecomesANewPartOnTheBodyItLandedOn)
{
    const auto wav = writeRecording (temp / "kick drum.wav");
    e.selectPad (1);
    ASSERT_EQ (e.drawerSide, 0); // the drawer works on A; the drop chooses B
    BodiesHand hand (e);
    const auto onB = hand.body (1, 100.0f);
    e.braskView.filesDropped ({ wav.getFullPathName() }, (int) onB.x, (int) onB.y);

    EXPECT_EQ (e.statusText, "LISTENING TO KICK DRUM.WAV ...");
    EXPECT_TRUE (e.braskView.isListening());
    ASSERT_TRUE (partLanded (p));

    EXPECT_EQ (e.statusText, "NEW PART  |  KICK DRUM ON PAD 2 B  |  KEPT IN MY PARTS  |  UNDO TAKES IT OFF");
    EXPECT_FALSE (e.braskView.isListening());
    EXPECT_EQ (p.held.parts[1][1].name, "KICK DRUM");
    EXPECT_EQ (p.held.parts[1][1].family, "MINE");
    EXPECT_EQ (p.held.parts[1][0].name, empty);
    EXPECT_TRUE (getUserPartFolder().getChildFile ("KICK DRUM.part").existsAsFile());
    EXPECT_TRUE (listsMine (e.drawerView, "KICK DRUM")); // the drawer was rebuilt

    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("PART  KICK DRUM ON 2 B"));
    p.undoManager.undo();
    EXPECT_EQ (p.held.parts[1][1].name, empty);
}

TEST_F (Recordings, AFailedAnalysisSaysWhyAndChangesNothing)
{
    const auto text = temp / "notes.txt";
    ASSERT_TRUE (text.replaceWithText ("these are words, not samples"));
    const struct
    {
        const char* label;
        juce::File file;
        juce::String said;
    } cases[] = {
        { "a text file", text, notASoundFile },
        { "a file that is not there", temp / "gone.wav", notASoundFile },
        { "a blip", writeWav (temp / "blip.wav", stereoRinging (48000.0, 2000, twoPartials), 48000.0, 24),
          "TOO SHORT TO RING (UNDER 80 MS)" },
    };

    // A row no rebuild would keep, to see that the drawer is left alone.
    ui::DrawerView::Row marker;
    marker.heading = "MARKER";
    marker.header = true;
    e.drawerView.rows.push_back (marker);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        e.makePartFrom (0, c.file);
        EXPECT_EQ (e.statusText, "LISTENING TO " + c.file.getFileName().toUpperCase() + " ...");
        ASSERT_TRUE (partLanded (p));
        EXPECT_EQ (e.statusText, "NO PART  |  " + c.said);
        EXPECT_EQ (p.held.parts[0][0].name, empty);
        EXPECT_FALSE (p.undoManager.canUndo());
        EXPECT_EQ (e.drawerView.rows.back().heading, "MARKER");
    }
    EXPECT_FALSE (getUserPartFolder().exists());
}

// The part the player asked for is on the body even when its file cannot be written:
// the text says where it went and why it is not kept, never "NO PART".
TEST_F (Recordings, APartsFolderThatCannotBeWrittenStillPutsThePartOnTheBody)
{
    const auto parts = getUserPartFolder();
    ASSERT_TRUE (parts.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (parts.replaceWithText ("a file where the folder should be"));

    e.makePartFrom (0, writeRecording (temp / "bowl.wav"));
    ASSERT_TRUE (partLanded (p));

    EXPECT_EQ (e.statusText, "NEW PART  |  ON PAD 1 A  |  " + juce::String (VeskTolvaneProcessor::notSavedPrefix)
                                 + "THE PART COULD NOT BE WRITTEN TO " + parts.getFullPathName()
                                 + "  |  UNDO TAKES IT OFF");
    EXPECT_EQ (p.held.parts[0][0].name, "BOWL");
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("PART  BOWL ON 1 A"));
    EXPECT_FALSE (listsMine (e.drawerView, "BOWL"));
    p.undoManager.undo();
    EXPECT_EQ (p.held.parts[0][0].name, empty);
}

TEST_F (Recordings, ThePartLandsOnTheRequestsPadAndBodyWhateverIsSelectedMeanwhile)
{
    e.selectPad (2);
    e.drawerBKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.drawerSide == 1; }));
    e.makePartFrom (e.drawerSide, writeRecording (temp / "pan lid.wav"));

    e.selectPad (5);
    e.drawerAKey.triggerClick();
    ASSERT_TRUE (partLanded (p));

    EXPECT_EQ (e.drawerSide, 0);
    EXPECT_EQ (p.held.selectedPad, 5);
    EXPECT_EQ (p.held.parts[2][1].name, "PAN LID");
    EXPECT_EQ (p.held.parts[5][0].name, empty);
    EXPECT_EQ (p.held.parts[5][1].name, empty);
    EXPECT_EQ (e.statusText, "NEW PART  |  PAN LID ON PAD 3 B  |  KEPT IN MY PARTS  |  UNDO TAKES IT OFF");
}

TEST_F (Recordings, WithTheEditorGoneThePartStillLandsAndNothingIsSaid)
{
    e.selectPad (3);
    e.makePartFrom (1, writeRecording (temp / "tin.wav"));
    rig.editor = nullptr;
    Said said (p); // whatever would still reach a status line

    ASSERT_TRUE (partLanded (p));
    EXPECT_EQ (p.held.parts[3][1].name, "TIN");
    EXPECT_TRUE (getUserPartFolder().getChildFile ("TIN.part").existsAsFile());
    EXPECT_TRUE (said.texts.isEmpty());
}

TEST_F (Recordings, OnlyAnExistingFileFromTheDialogIsListenedTo)
{
    const auto folder = temp / "a folder.wav";
    ASSERT_TRUE (folder.createDirectory().wasOk());
    for (const auto& file : { juce::File(), temp / "never written.wav", folder })
    {
        SCOPED_TRACE (file.getFullPathName());
        e.recordingChosen (1, file);
        EXPECT_FALSE (p.listening.load());
        EXPECT_TRUE (e.statusText.isEmpty());
    }

    e.recordingChosen (1, writeRecording (temp / "bell.wav"));
    EXPECT_EQ (e.statusText, "LISTENING TO BELL.WAV ...");
    ASSERT_TRUE (partLanded (p));
    EXPECT_EQ (p.held.parts[0][1].name, "BELL");
}

} // namespace
