// The WXYZ panel painted offscreen in the editor's look and both skins' colours: the dot
// in ink at rest and in accent while held, the pad-off veil, a trail point fading out, and
// pictures of CORNERS and a running DRIVE to look at. Probes read flat areas of the pad,
// away from text, grid lines and the marks around the dot.
#include "tests/pad/panel/PanelRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using Role = Palette::Role;

class PanelRender : public LookFixture
{
};

juce::Image paintOnFace (juce::Component& panel)
{
    return render (panel.getWidth(), panel.getHeight(), [&] (juce::Graphics& g) {
        g.fillAll (currentPalette()[Role::background]);
        panel.paintEntireComponent (g, false);
    });
}

// A flat spot of the pad: inside it, off the quarter grid, the captions and the dot's marks.
const juce::Point<int> bare { 260, 130 };

TEST_F (PanelRender, TheDotIsInkAtRestAndAccentWhileHeld)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SCOPED_TRACE (skinName (skin));
        const SkinScope scope (skin);
        const auto& palette = currentPalette();
        PanelRig rig (wxyzStyle (palette));
        auto& p = *rig;

        const auto resting = paintOnFace (p);
        writePng (resting, juce::String ("wxyz-axes-") + skinName (skin));
        EXPECT_TRUE (pixelIs (resting, 384, 165, palette[Role::ink]));
        const auto face = over (palette[Role::background], alpha (palette[Role::background], 0xF5));
        EXPECT_TRUE (pixelIs (resting, bare.x, bare.y, over (face, palette[Role::well])));
        if (skin == Skin::brask)
        {
            EXPECT_EQ (palette[Role::ink], juce::Colour (0xffe9e1cc));
        }

        p.mouseDown (MouseEventBuilder (p).at (rig.at (0.5f, 0.5f)).build());
        const auto held = paintOnFace (p);
        writePng (held, juce::String ("wxyz-held-") + skinName (skin));
        EXPECT_TRUE (pixelIs (held, 384, 165, palette[Role::accent]));
        p.mouseUp (MouseEventBuilder (p).at (rig.at (0.5f, 0.5f)).build());
        EXPECT_TRUE (pixelIs (paintOnFace (p), 384, 165, palette[Role::ink]));
    }
}

TEST_F (PanelRender, APadThatIsOffIsVeiled)
{
    const SkinScope scope (Skin::brask);
    const auto& palette = currentPalette();
    PanelRig rig (wxyzStyle (palette));
    rig.click (rig->onKey);

    const auto image = paintOnFace (*rig);
    writePng (image, "wxyz-off-brask");
    const auto face = over (palette[Role::background], alpha (palette[Role::background], 0xF5));
    const auto veil = alpha (palette[Role::background], 0xB2);
    EXPECT_TRUE (pixelIs (image, bare.x, bare.y, over (over (face, palette[Role::well]), veil)));
    EXPECT_TRUE (pixelIs (image, 384, 165, over (palette[Role::ink], veil)));
}

TEST_F (PanelRender, ATrailPointFadesOutWithin25Ticks)
{
    const SkinScope scope (Skin::brask);
    const auto& palette = currentPalette();
    PanelRig rig (wxyzStyle (palette));
    auto& p = *rig;

    // A point left at (0.3, 0.3), then the dot moved away from it.
    rig.pad.moveAxis (0, 0.3f);
    rig.pad.moveAxis (1, 0.3f);
    p.timerCallback();
    rig.pad.moveAxis (0, 0.7f);
    rig.pad.moveAxis (1, 0.7f);
    p.timerCallback();
    const auto spot = rig.at (0.3f, 0.3f).roundToInt();
    const auto face = over (palette[Role::background], alpha (palette[Role::background], 0xF5));
    const auto pad = over (face, palette[Role::well]);

    const auto fresh = paintOnFace (p);
    writePng (fresh, "wxyz-trail-brask");
    EXPECT_TRUE (pixelIs (fresh, spot.x, spot.y, over (pad, palette[Role::accent].withAlpha ((juce::uint8) 82)), 3));

    for (int tick = 3; tick <= 20; ++tick)
        p.timerCallback();
    EXPECT_FALSE (pixelIs (paintOnFace (p), spot.x, spot.y, pad, 6)); // faint, but there
    for (int tick = 21; tick <= 25; ++tick)
        p.timerCallback();
    EXPECT_TRUE (pixelIs (paintOnFace (p), spot.x, spot.y, pad, 0)); // gone by the 25th since it was made
}

TEST_F (PanelRender, CornersADriveAndAPlainStyleToLookAt)
{
    const SkinScope scope (Skin::vesk);
    PanelRig corners (wxyzStyle (currentPalette()));
    corners.engine().applyTemplate (corners.engine().setup.factoryTemplates[8], false);
    corners->refresh();
    corners.pad.moveAxis (0, 0.8f);
    corners.pad.moveAxis (1, 0.7f);
    const auto cornersImage = paintOnFace (*corners);
    writePng (cornersImage, "wxyz-corners-vesk");
    // The line to the nearest corner (X, top right) is drawn stronger than the one to the
    // farthest (Y, bottom left).
    const auto dot = corners.at (0.8f, 0.7f);
    const auto strongest = [&] (juce::Point<float> corner) {
        const auto mid = (dot + (corner - dot) * 0.5f).roundToInt();
        double best = 0.0;
        for (int y = mid.y - 2; y <= mid.y + 2; ++y)
            for (int x = mid.x - 2; x <= mid.x + 2; ++x)
                best = std::max (best, vesk::legible::luminance (cornersImage.getPixelAt (x, y)));
        return best;
    };
    EXPECT_GT (strongest (corners.at (1.0f, 1.0f)), strongest (corners.at (0.0f, 0.0f)) + 0.02);

    PanelRig driven (wxyzStyle (currentPalette()));
    driven.engine().setDrive (true);
    driven.engine().set ("shape", 5); // DRIFT draws its circle
    driven.pad.moveAxis (2, 0.6f);
    driven.pad.moveAxis (3, 0.3f);
    driven->refresh();
    writePng (paintOnFace (*driven), "wxyz-drive-vesk");

    PanelRig plain;
    const auto plainImage = paintOnFace (*plain);
    writePng (plainImage, "wxyz-plain-style");
    EXPECT_TRUE (pixelIs (plainImage, 384, 165, plain->style.ink));

    // Squeezed to nothing, it still paints without a fault.
    plain->setSize (40, 20);
    writePng (paintOnFace (*plain), "wxyz-squeezed");
}

} // namespace
