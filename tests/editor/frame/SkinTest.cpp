// The stored skin at start, the skin switch and the letterbox.
#include "tests/editor/support/EditorRig.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorOptions;
using vesk::test::EditorRig;
using Role = Palette::Role;

// Starts editors from a stored skin and follows a skin to the places it must reach: the
// process-wide currentSkin(), the rendered pixels and the settings file. withSkin puts the value
// into the rig's options before the editor is built; a null pointer leaves the setting out
// altogether, which tests the default. currentSkin() outlives the rig, so a value left by an
// earlier test could hide a failure unless it is changed first.
EditorOptions withSkin (const char* stored)
{
    EditorOptions o;
    if (stored != nullptr)
        o.settings["skin"] = stored;
    return o;
}

TEST (EditorSkin, StoredSkinAtStartColoursTheLetterbox)
{
    const struct
    {
        const char* stored;
        Skin skin;
    } rows[] = { { "0", Skin::vesk }, { "1", Skin::brask }, { "7", Skin::brask }, { nullptr, Skin::brask } };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.stored == nullptr ? "absent" : r.stored);
        currentSkin() = (int) (r.skin == Skin::brask ? Skin::vesk : Skin::brask); // the other one, to see it change
        EditorRig rig (withSkin (r.stored));
        EXPECT_EQ (currentSkin(), (int) r.skin);

        rig->setSize (1000, 1000); // the face 1000 x 644, centred: bands above and below
        const auto image = vesk::test::render (*rig);
        const auto& p = getPalette (r.skin);
        EXPECT_TRUE (vesk::test::pixelIs (image, 500, 100, p[Role::background])); // the letterbox
        // The scale is 1000 / 1180, so the face is about 644 high and its top lies at 177, half of
        // the spare 356 rounded down. Row 100 is thus in the band and row 179 just inside the
        // face.
        EXPECT_TRUE (vesk::test::pixelIs (image, 2, 179, p[Role::background]));   // the face's own corner
        vesk::test::writePng (image, juce::String ("editor-letterbox-") + vesk::test::skinName (r.skin));
    }
}

TEST (EditorSkin, SwitchingWritesTheSettingOnlyWhenItChanges)
{
    EditorRig rig (withSkin ("1"));
    const auto file = vesk::test::editorSettingsFile();
    // Opens the file anew each time, so it reads what is on disk and not what the editor holds in
    // memory.
    const auto storedSkin = [&] {
        return juce::PropertiesFile (editorSettingsOptions()).getValue ("skin");
    };

    file.deleteFile(); // a save would bring it back
    rig->applySkin (Skin::brask);
    EXPECT_EQ (currentSkin(), (int) Skin::brask);
    EXPECT_FALSE (file.exists());

    rig->applySkin (Skin::vesk);
    EXPECT_EQ (currentSkin(), (int) Skin::vesk);
    ASSERT_TRUE (file.exists()); // written at once, not 3 s later
    EXPECT_EQ (storedSkin(), "0");

    file.deleteFile();
    rig->applySkin (Skin::vesk);
    EXPECT_FALSE (file.exists());

    rig->applySkin (Skin::brask);
    EXPECT_EQ (storedSkin(), "1");
}

TEST (EditorSkin, SwitchingLeavesAClosedPadDockClosed)
{
    EditorRig rig;
    rig->applySkin (Skin::vesk);
    EXPECT_EQ (rig->wxyzPanel, nullptr);
    EXPECT_FALSE (rig->wxyzKey.getToggleState());
}

TEST (EditorSkin, TheFaceRepaintsInTheNewSkin)
{
    EditorRig rig (withSkin ("1"));
    // The rig starts in brask, so vesk comes first to make both passes a real switch.
    for (const auto skin : { Skin::vesk, Skin::brask })
    {
        rig->applySkin (skin);
        const auto image = vesk::test::render (*rig);
        EXPECT_TRUE (vesk::test::pixelIs (image, 2, 2, getPalette (skin)[Role::background]));
    }
}

} // namespace
