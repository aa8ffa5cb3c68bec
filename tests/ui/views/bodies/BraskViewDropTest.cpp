// Recordings dragged onto the bodies view: which drags it takes, where the highlight
// goes while one moves over it, and which body and which file a drop hands on.
#include "tests/ui/views/bodies/BodiesRig.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;

// Absolute names, as a file manager hands them; the files need not exist.
juce::StringArray named (std::initializer_list<const char*> names)
{
    const auto folder = juce::File ("~").getChildFile ("dropped");
    juce::StringArray paths;
    for (const auto* n : names)
        paths.add (folder.getChildFile (n).getFullPathName());
    return paths;
}

TEST (BraskViewDrop, OnlyDragsHoldingARecordingAreTaken)
{
    const struct
    {
        juce::StringArray files;
        bool taken;
    } cases[] = {
        { named ({ "notes.txt" }), false },
        { named ({ "notes.txt", "cover.jpg", "song.mid" }), false },
        { {}, false },
        { named ({ "wav" }), false },         // a bare name, no extension
        { named ({ "take.wav.txt" }), false }, // only the last extension counts
        { named ({ "hit.WAV" }), true },
        { named ({ "notes.txt", "take.Ogg" }), true },
        { named ({ "a.wav", "b.aif", "c.aiff", "d.flac" }), true },
        { named ({ "e.mp3" }), true },
        { named ({ "f.m4a" }), true }, // taken: where it cannot be read, the editor says so
        { named ({ "g.CAF" }), true },
        { named ({ "h.ogg" }), true },
    };
    RecordedView rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (" "));
        EXPECT_EQ (rig.view.isInterestedInFileDrag (c.files), c.taken);
    }
}

TEST (BraskViewDrop, TheHighlightFollowsTheDragAndClearsOnExit)
{
    const struct
    {
        int x, y, hover;
    } moves[] = {
        { 200, 100, 0 }, // body A
        { 500, 100, 1 }, // body B, with the wire off
        { 396, 123, -1 }, // the wire
        { 60, 100, -1 },  // the striker box
        { 500, 10, -1 },  // above the bodies
        { 651, 215, 1 },  // B's last pixel
        { 652, 215, -1 },
        { 300, 200, 0 },
    };
    RecordedView rig;
    const auto files = named ({ "hit.wav" });
    for (const auto& m : moves)
    {
        rig.view.fileDragMove (files, m.x, m.y);
        EXPECT_EQ (rig.view.dragHover, m.hover) << m.x << ", " << m.y;
    }
    rig.view.fileDragExit (files);
    EXPECT_EQ (rig.view.dragHover, -1);

    rig.view.fileDragMove (files, 500, 100);
    rig.view.filesDropped (files, 500, 100);
    EXPECT_EQ (rig.view.dragHover, -1);
}

// Body B takes only what is dropped inside it; everything else goes to body A.
TEST (BraskViewDrop, ADropGoesToBodyBOnlyInsideIt)
{
    const struct
    {
        const char* what;
        int x, y, body;
    } drops[] = {
        { "on body A", 200, 100, 0 },
        { "on the striker box", 60, 100, 0 },
        { "on the wire", 396, 123, 0 },
        { "above the bodies", 500, 10, 0 },
        { "below body B", 500, 216, 0 },
        { "outside the view", -5, -5, 0 },
        { "on body B, wire off", 500, 100, 1 },
        { "on B's bottom right pixel", 651, 215, 1 },
    };
    for (const auto& d : drops)
    {
        SCOPED_TRACE (d.what);
        RecordedView rig;
        rig.view.filesDropped (named ({ "hit.wav" }), d.x, d.y);
        ASSERT_EQ (rig.calls.size(), 1u);
        EXPECT_EQ (rig.calls.front().hook, "file");
        EXPECT_EQ (rig.calls.front().number, d.body);
    }
}

TEST (BraskViewDrop, OnlyTheFirstRecordingIsHandedOn)
{
    const struct
    {
        juce::StringArray files;
        const char* handed; // "" for nothing
    } cases[] = {
        { named ({ "notes.txt", "hit.WAV" }), "hit.WAV" },
        { named ({ "x.flac", "y.wav" }), "x.flac" },
        { named ({ "notes.txt", "cover.jpg" }), "" },
        { {}, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (" "));
        RecordedView rig;
        rig.view.filesDropped (c.files, 200, 100);
        if (std::string (c.handed).empty())
        {
            EXPECT_TRUE (rig.calls.empty());
            continue;
        }
        ASSERT_EQ (rig.calls.size(), 1u);
        EXPECT_EQ (rig.calls.front().file.getFullPathName(), named ({ c.handed })[0]);
    }

    // With no hook the drop only clears the highlight.
    vesk::tolvane::ui::BraskView bare;
    bare.setBounds (0, 0, RecordedView::width, RecordedView::height);
    bare.fileDragMove (named ({ "hit.wav" }), 200, 100);
    bare.filesDropped (named ({ "hit.wav" }), 200, 100);
    EXPECT_EQ (bare.dragHover, -1);
}

} // namespace
