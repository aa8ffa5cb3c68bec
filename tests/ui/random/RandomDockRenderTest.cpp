// Both docks painted offscreen at the editor's size in both skins, over the face's
// background. The pictures are written under renders/ to be looked at; the probes read
// the dock's fill, its frame and the faces of its keys away from their captions, never
// text.
#include "tests/ui/random/DockRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using Role = Palette::Role;

class DockRender : public LookFixture
{
};

juce::Image paintOnFace (RandomDock& dock)
{
    return render (dock.getWidth(), dock.getHeight(), [&] (juce::Graphics& g) {
        g.fillAll (currentPalette()[Role::background]);
        dock.paintEntireComponent (g, false);
    });
}

// The dock's own ground: its dark wash, then the panel over it.
juce::Colour dockGround (const Palette& p)
{
    return over (over (p[Role::background], alpha (p[Role::background], 0xF0)), alpha (p[Role::panel], 0xF5));
}

// A point on a key's face near its top-left corner, clear of its caption.
juce::Point<int> faceOf (const juce::Component& key)
{
    return key.getBounds().getTopLeft() + juce::Point<int> (3, 3);
}

TEST_F (DockRender, FillFrameAndLitKeysInBothSkins)
{
    const struct
    {
        const char* name;
        std::unique_ptr<RandomDock> (*make)();
        int height;
    } docks[] = { { "random", makeRandomDock, 206 }, { "reset", makeResetDock, 206 } };

    for (const auto skin : { Skin::brask, Skin::vesk })
        for (const auto& d : docks)
        {
            SkinScope scope (skin);
            const auto& p = currentPalette();
            SCOPED_TRACE (juce::String (d.name) + " " + skinName (skin));

            auto dock = d.make();
            dock->setBounds (0, 0, 688, d.height);
            dock->note = d.name == juce::String ("random")
                             ? "RANDOM  STRIKER BODY  (PAD 1)   AMOUNT IS LIVE: DRAG IT, ALL THE WAY LEFT IS YOURS BACK"
                             : "";
            if (d.name == juce::String ("random"))
                dock->setOriginal (true, false);
            const auto image = paintOnFace (*dock);
            writePng (image, juce::String (d.name) + "-dock-" + skinName (skin));

            // The frame, one line round the whole dock; the fill inside it, in the margins.
            const auto ground = dockGround (p);
            for (const auto& edge : { juce::Point<int> (0, 100), juce::Point<int> (687, 100), juce::Point<int> (300, 0),
                                      juce::Point<int> (300, d.height - 1) })
                EXPECT_TRUE (pixelIs (image, edge.x, edge.y, p[Role::line])) << edge.toString();
            EXPECT_TRUE (pixelIs (image, 8, 100, ground));
            EXPECT_TRUE (pixelIs (image, 680, 34, ground));
            EXPECT_TRUE (pixelIs (image, 8, d.height - 6, ground));

            // Lit keys are filled with the ink, unlit ones show the field.
            const auto lit = over (ground, alpha (p[Role::ink], 0xD9));
            const auto unlit = p[Role::well];
            const auto probe = [&] (const juce::Component& key, juce::Colour expected, const char* what) {
                const auto at = faceOf (key);
                EXPECT_TRUE (pixelIs (image, at.x, at.y, expected)) << what;
            };
            probe (dock->rollKey, lit, "the action key");
            probe (chip (*dock, "STRIKER"), lit, "a ticked chip");
            probe (chip (*dock, "PAD"), unlit, "an unticked chip");
            probe (*dock->whereKeys[0], lit, "THIS PAD");
            probe (*dock->whereKeys[1], unlit, "EVERY PAD");
            probe (dock->closeKey, unlit, "the close key");
            if (dock->originalKey.isVisible())
                probe (dock->originalKey, unlit, "ORIGINAL, not lit before BACK TO RANDOM");
            else
                EXPECT_TRUE (pixelIs (image, faceOf (dock->originalKey).x, faceOf (dock->originalKey).y, ground))
                    << "a hidden ORIGINAL key leaves the ground";
        }
}

TEST_F (DockRender, NothingTickedBackToRandomAndNoChips)
{
    SkinScope scope (Skin::brask);
    const auto& p = currentPalette();
    const auto ground = dockGround (p);

    // Nothing ticked: the action key stays filled (its caption is the disabled one).
    auto dock = makeRandomDock();
    dock->setBounds (0, 0, 688, 206);
    dock->pick ({});
    dock->setOriginal (true, true);
    dock->amountSlider.setValue (85.0, juce::dontSendNotification);
    const auto image = paintOnFace (*dock);
    writePng (image, "random-dock-nothing-ticked");
    const auto lit = over (ground, alpha (p[Role::ink], 0xD9));
    EXPECT_TRUE (pixelIs (image, faceOf (dock->rollKey).x, faceOf (dock->rollKey).y, lit));
    EXPECT_TRUE (pixelIs (image, faceOf (dock->originalKey).x, faceOf (dock->originalKey).y, lit)); // BACK TO RANDOM
    EXPECT_TRUE (pixelIs (image, faceOf (chip (*dock, "STRIKER")).x, faceOf (chip (*dock, "STRIKER")).y, p[Role::well]));

    // A narrow dock, under the width that has room for "AMOUNT".
    auto narrow = makeRandomDock();
    narrow->setBounds (0, 0, 520, 206);
    writePng (paintOnFace (*narrow), "random-dock-narrow");

    // The bare dock: the frame and the fill, and the keys it has.
    auto bare = makeBareDock();
    bare->setBounds (0, 0, 688, 116);
    const auto bareImage = paintOnFace (*bare);
    writePng (bareImage, "random-dock-no-chips");
    EXPECT_TRUE (pixelIs (bareImage, 0, 60, p[Role::line]));
    EXPECT_TRUE (pixelIs (bareImage, 687, 60, p[Role::line]));
    EXPECT_TRUE (pixelIs (bareImage, 8, 60, ground));
    EXPECT_TRUE (pixelIs (bareImage, faceOf (bare->closeKey).x, faceOf (bare->closeKey).y, p[Role::well]));
}

} // namespace
