// The face painted offscreen in both skins, with its pictures under renders/. Probes read
// flat areas (the background, the REC IN meter) and only whether text is there at all,
// never its shapes.
#include "tests/editor/support/EditorRig.h"
#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Role = Palette::Role;

// Pixels in the area brighter than the quiet text colour: some text is drawn there.
int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto threshold = currentPalette()[Palette::dim].getPerceivedBrightness();
    return countPixels (image, area, [&] (juce::Colour c) { return c.getPerceivedBrightness() > threshold; });
}

TEST (FaceRender, BothSkins)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        EditorRig rig;
        rig->applySkin (skin);
        rig->say ("PRESET  |  INIT  |  UNDO BRINGS BACK WHAT YOU HAD");
        rig.processor->inputLevel = 0.25f;
        rig->timerCallback(); // the preset's name, the MODES label: the face as it shows
        const auto image = render (rig->content);
        writePng (image, juce::String ("face-") + skinName (skin));

        const auto& p = currentPalette();
        EXPECT_TRUE (pixelIs (image, 2, 2, p[Role::background]));
        // The preset frame's fill, inside the frame left of the preset key.
        EXPECT_TRUE (pixelIs (image, 290, 28, p[Role::well]));
    }
}

TEST (FaceRender, TheRecInMeterShowsTheInputLevel)
{
    EditorRig rig;
    const auto& p = currentPalette();
    rig.processor->inputLevel = 1.0f;

    rig.processor->takeState = 2; // recording
    auto image = render (rig->content);
    EXPECT_TRUE (pixelIs (image, 940, 172, p[Role::warning]));

    rig.processor->takeState = 1; // armed, waiting for sound
    image = render (rig->content);
    EXPECT_TRUE (pixelIs (image, 940, 172, over (p[Role::track], p[Role::accent].withAlpha ((juce::uint8) 0xD9))));

    rig.processor->inputLevel = 0.0f; // silence: only the track
    image = render (rig->content);
    EXPECT_TRUE (pixelIs (image, 940, 172, p[Role::track]));

    rig.processor->inputLevel = 0.25f; // the square root: half the width
    image = render (rig->content);
    EXPECT_FALSE (pixelIs (image, 930, 172, p[Role::track]));
    EXPECT_TRUE (pixelIs (image, 950, 172, p[Role::track]));
}

TEST (FaceRender, TheStatusStripShowsTheStatusElseTheHint)
{
    EditorRig rig;
    const juce::Rectangle<int> strip (200, 48, 780, 15);

    const auto blank = render (rig->content);
    EXPECT_EQ (brightPixels (blank, strip), 0); // both empty: nothing in the strip

    rig->hintText = "PATTERN OFF (09 PLAY)  |  THE STEPS WAIT";
    const auto hinted = render (rig->content);
    EXPECT_GT (countDiffering (hinted.getClippedImage (strip), blank.getClippedImage (strip)), 0);

    rig->say ("MIDI LEARN  |  CANCELLED");
    EXPECT_GT (brightPixels (render (rig->content), strip), 0);
}

TEST (FaceRender, AHiddenKnobHasNoLabel)
{
    EditorRig rig;
    auto* level = rig->moduleControls["PAD"][1];
    const juce::Rectangle<int> label (level->getX() - 16, level->getBottom(), level->getWidth() + 32, 15);

    EXPECT_GT (brightPixels (render (rig->content), label), 0);
    level->setVisible (false);
    EXPECT_EQ (brightPixels (render (rig->content), label), 0);
}

TEST (FaceRender, EveryPlatesHeadingEndsInsideItsPlate)
{
    // Syncopate in BRASK is the widest heading face; DAMPER's plate is the narrowest.
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        EditorRig rig;
        rig->applySkin (skin);
        const auto image = render (rig->content);
        const auto fill = over (currentPalette()[Role::background], currentPalette()[Role::panel].withAlpha ((juce::uint8) 0xF5));
        const auto inked = [&] (juce::Colour c) { return ! near (c, fill, 6); };
        for (const auto& plate : rig->plates)
        {
            SCOPED_TRACE (plate.title);
            const auto b = plate.bounds;
            // The inner margin on the right of the heading's row, where no plate has a marker.
            if (plate.title == "05  DAMPER")
            {
                EXPECT_EQ (countPixels (image, { b.getRight() - 12, b.getY() + 9, 11, 15 }, inked), 0);
            }
            // Nothing of a heading past the plate's edge, on the next plate or the gap.
            EXPECT_EQ (countPixels (image, { b.getRight() + 1, b.getY() + 9, 6, 15 }, [&] (juce::Colour c) {
                           return c.getPerceivedBrightness() > currentPalette()[Role::dim].getPerceivedBrightness();
                       }),
                       0);
        }
    }
}

} // namespace
