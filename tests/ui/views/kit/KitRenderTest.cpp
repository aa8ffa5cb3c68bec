// The kit grid painted offscreen at the editor's size, in each lane and both skins. The
// pictures are written under renders/ to be looked at; the probes read flat areas: cell
// edges and faces, the name columns, the lamps, the end marker and the playhead.
#include "tests/ui/views/kit/KitGrid.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/SkinScope.h"
#include "ui/look/Palette.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Role = Palette::Role;
using ui::KitView;

// A kit with something in every row: pad 1 selected and sounding, a row of length 5,
// steps on at several loudnesses, chances, pitches and positions, pad 4 switched off.
struct Kit : KitGrid
{
    Kit()
    {
        const char* partNames[] = { "CARDBOARD BOX", "TIN", "GLASS BOWL", "SLATE", "OIL DRUM", "BOTTLE", "PIPE", "CLAY POT" };
        view.getPartName = [partNames] (int pad) { return juce::String (partNames[pad]); };
        view.getSelectedPad = [this] { return selected; };
        view.isPadOn = [] (int pad) { return pad != 3; };
        view.getView = [this] (View& v) { v = meters; };

        for (const int s : { 5, 6, 9 })
            pattern.level[0][s] = 0.72f;
        pattern.level[0][9] = 0.95f;
        pattern.chance[0][6] = 0.5f;
        pattern.pitch[0][9] = 7.0f;
        pattern.position[0][5] = 0.5f;

        pattern.length[1] = 5;
        for (const int s : { 0, 2, 4, 6 })
            pattern.level[1][s] = 0.42f + 0.1f * (float) s;

        for (int s = 0; s < 16; s += 2)
            pattern.level[2][s] = 0.2f + 0.05f * (float) s;
        pattern.pitch[2][2] = -12.0f;
        pattern.pitch[2][4] = 3.0f;
        pattern.chance[2][4] = 0.25f;
        pattern.chance[2][7] = 0.5f; // off, but with a chance of its own

        for (int s = 0; s < 16; s += 4)
            pattern.level[3][s] = 0.72f;
        pattern.length[5] = 12;

        meters.padLevel[0] = 0.4f;
    }

    juce::Image paintOn (Role ground)
    {
        return render (view.getWidth(), view.getHeight(), [&] (juce::Graphics& g) {
            g.fillAll (currentPalette()[ground]);
            view.paintEntireComponent (g, false);
        });
    }

    int selected = 0;
    View meters;
};

// A point inside a cell that nothing but the cell's face covers in LOUD (left of the
// loudness bar's reach and away from the marks).
juce::Point<int> faceOf (const KitView& v, int row, int step)
{
    const auto c = v.cellBounds (row, step);
    return { c.getX() + 4, c.getY() + 3 };
}

TEST (KitRender, PicturesOfEveryLaneInBothSkins)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
        for (const int lane : { 0, 1, 2 })
        {
            SkinScope scope (skin);
            Kit kit;
            kit.view.lane = lane;
            kit.meters.step = 7;
            const auto image = kit.paintOn (Role::panel);
            const char* lanes[] = { "loud", "chance", "pitch" };
            writePng (image.rescaled (image.getWidth() * 2, image.getHeight() * 2, juce::Graphics::lowResamplingQuality),
                      juce::String ("kit-") + lanes[lane] + "-" + skinName (skin));
            EXPECT_GT (countInked (image, image.getBounds()), 0);
        }
}

TEST (KitRender, CellsSitOnTheirColumnsWithAPixelMoreEveryFourSteps)
{
    SkinScope scope (Skin::brask);
    Kit kit;
    const auto& p = currentPalette();
    const auto image = kit.paintOn (Role::panel);

    for (const int x : { 158, 190, 222, 254, 415, 639 })
    {
        SCOPED_TRACE ("x " + juce::String (x));
        EXPECT_TRUE (pixelIs (image, x, 10, p[Role::line]));      // the cell's left edge
        EXPECT_TRUE (pixelIs (image, x - 1, 10, p[Role::panel])); // the gap before it
    }
    // Steps 1 to 4 and 9 to 12 on the darkest field, 5 to 8 and 13 to 16 on the raised face.
    EXPECT_TRUE (pixelIs (image, faceOf (kit.view, 0, 1).x, 3, p[Role::well]));
    EXPECT_TRUE (pixelIs (image, faceOf (kit.view, 0, 7).x, 3, p[Role::face]));
    EXPECT_TRUE (pixelIs (image, faceOf (kit.view, 0, 10).x, 3, p[Role::well]));
    EXPECT_TRUE (pixelIs (image, faceOf (kit.view, 0, 13).x, 3, p[Role::face]));
}

TEST (KitRender, TheSelectedPadsNameColumnIsRaisedAndOutlined)
{
    for (const int selected : { 0, 2 })
    {
        SCOPED_TRACE ("selected " + juce::String (selected));
        SkinScope scope (Skin::brask);
        Kit kit;
        kit.selected = selected;
        const auto& p = currentPalette();
        const auto image = kit.paintOn (Role::panel);

        for (const int row : { 0, 2 })
        {
            const auto top = kit.view.cellBounds (row, 0).getY();
            if (row == selected)
            {
                EXPECT_TRUE (pixelIs (image, 146, top + 10, juce::Colour (0xFF413F39), 1));
                EXPECT_TRUE (pixelIs (image, 0, top + 10, p[Role::accent]));
                EXPECT_TRUE (pixelIs (image, 149, top + 10, p[Role::accent]));
                EXPECT_TRUE (pixelIs (image, 100, top, p[Role::accent]));
            }
            else
            {
                EXPECT_TRUE (pixelIs (image, 146, top + 10, p[Role::well]));
                EXPECT_TRUE (pixelIs (image, 0, top + 10, p[Role::line]));
                EXPECT_TRUE (pixelIs (image, 1, top + 10, p[Role::well]));
            }
        }
    }
}

TEST (KitRender, ARowOfLengthFiveFadesFromTheSixthStepAndMarksItsEnd)
{
    SkinScope scope (Skin::brask);
    Kit kit;
    const auto& p = currentPalette();
    const auto ground = p[Role::panel];
    const auto image = kit.paintOn (Role::panel);
    auto& v = kit.view;

    for (const int s : { 1, 3 })
        EXPECT_TRUE (pixelIs (image, faceOf (v, 1, s).x, faceOf (v, 1, s).y, p[Role::well])) << s;
    EXPECT_TRUE (pixelIs (image, faceOf (v, 1, 5).x, faceOf (v, 1, 5).y, over (ground, alpha (p[Role::face], 0x59))));
    EXPECT_TRUE (pixelIs (image, faceOf (v, 1, 9).x, faceOf (v, 1, 9).y, over (ground, alpha (p[Role::well], 0x59))));
    // A faded cell's edge is fainter too.
    const auto faded = v.cellBounds (1, 9);
    EXPECT_TRUE (pixelIs (image, faded.getX(), faded.getCentreY(),
                          over (over (ground, alpha (p[Role::well], 0x59)), alpha (p[Role::line], 0x66))));

    // The end marker: 2 px from one inside the fifth cell's right edge, over the gap.
    const auto fifth = v.cellBounds (1, 4);
    EXPECT_TRUE (pixelIs (image, fifth.getRight(), fifth.getCentreY(), over (ground, alpha (p[Role::accent], 0xB2))));
    EXPECT_TRUE (pixelIs (image, fifth.getRight() + 1, fifth.getCentreY(), ground));
    // A row of all 16 steps has none.
    const auto full = v.cellBounds (0, 4);
    EXPECT_TRUE (pixelIs (image, full.getRight(), full.getCentreY(), ground));
}

TEST (KitRender, ThePlayheadCyclesOverEachRowsLengthAndIsNotDrawnWhileStopped)
{
    SkinScope scope (Skin::brask);
    const auto& p = currentPalette();
    const auto edge = [&] (const juce::Image& image, const KitView& v, int row, int step) {
        const auto c = v.cellBounds (row, step);
        return image.getPixelAt (c.getX(), c.getCentreY());
    };

    Kit kit;
    kit.meters.step = -1;
    const auto stopped = kit.paintOn (Role::panel);
    int playheads = 0;
    for (int r = 0; r < 8; ++r)
        for (int s = 0; s < 16; ++s)
            playheads += near (edge (stopped, kit.view, r, s).withAlpha (1.0f), p[Role::accent], 24) ? 1 : 0;
    EXPECT_EQ (playheads, 0);

    kit.meters.step = 7;
    const auto playing = kit.paintOn (Role::panel);
    // Step index 7 on the rows of 16 and 12 steps, 7 mod 5 = 2 on the row of 5.
    for (const auto& [row, step] : { std::pair { 0, 7 }, { 5, 7 }, { 1, 2 } })
    {
        SCOPED_TRACE ("row " + juce::String (row));
        const auto c = kit.view.cellBounds (row, step);
        const auto under = (step / 4) % 2 == 1 ? p[Role::face] : p[Role::well];
        EXPECT_TRUE (pixelIs (playing, c.getX(), c.getCentreY(), over (under, alpha (p[Role::accent], 0xCC))));
        EXPECT_TRUE (pixelIs (playing, c.getX() - 1, c.getCentreY(), p[Role::panel])); // drawn inside the cell
    }
    EXPECT_TRUE (pixelIs (playing, kit.view.cellBounds (1, 7).getX(), kit.view.cellBounds (1, 7).getCentreY(),
                          over (over (p[Role::panel], alpha (p[Role::face], 0x59)), alpha (p[Role::line], 0x66))));
}

TEST (KitRender, LampsGlowWithTheirPadAndDarkenWhenItIsOff)
{
    SkinScope scope (Skin::brask);
    const auto& p = currentPalette();
    Kit kit;
    kit.meters.padLevel[0] = 1.0f;  // loud: the lamp at its full strength
    kit.meters.padLevel[2] = 0.0f;  // silent
    kit.meters.padLevel[3] = 1.0f;  // switched off: dark whatever it plays
    const auto image = kit.paintOn (Role::panel);
    const auto centre = [&] (int row) { return juce::Point<int> (10, kit.view.lampTop (row) + 5); };

    EXPECT_TRUE (pixelIs (image, centre (0).x, centre (0).y, p[Role::accent], 3));
    EXPECT_TRUE (pixelIs (image, centre (2).x, centre (2).y, over (p[Role::well], p[Role::accent].withAlpha (0.45f)), 3));
    EXPECT_TRUE (pixelIs (image, centre (3).x, centre (3).y, p[Role::well]));
    // Outlines: the accent when on, the quiet text colour when off.
    EXPECT_TRUE (pixelIs (image, 5, kit.view.lampTop (2) + 6, p[Role::accent]));
    EXPECT_TRUE (pixelIs (image, 5, kit.view.lampTop (3) + 6, p[Role::dim]));
}

TEST (KitRender, TheLanesShowTheirOwnValue)
{
    SkinScope scope (Skin::brask);
    const auto& p = currentPalette();
    Kit kit;
    auto& v = kit.view;
    // Row 0 step 6: on at 0.72, chance 0.5. Row 2 step 7: off with chance 0.5.
    const auto on = v.cellBounds (0, 6), off = v.cellBounds (2, 7);
    const auto innerOn = on.reduced (3, 2), innerOff = off.reduced (3, 2);

    v.lane = KitView::chance;
    const auto chance = kit.paintOn (Role::panel);
    const auto onGround = over (p[Role::face], alpha (p[Role::ink], 0x2E));
    // The bar stands on the inner area's bottom, half its height.
    EXPECT_TRUE (pixelIs (chance, innerOn.getCentreX(), innerOn.getBottom() - 2, over (onGround, alpha (p[Role::accent], 0xE6))));
    EXPECT_TRUE (pixelIs (chance, innerOn.getCentreX(), innerOn.getY() + 2, onGround));
    EXPECT_TRUE (pixelIs (chance, innerOff.getCentreX(), innerOff.getBottom() - 2, over (p[Role::face], alpha (p[Role::dim], 0x4C))));
    // An off step at full chance shows only its face.
    const auto plain = v.cellBounds (2, 5).reduced (3, 2);
    EXPECT_TRUE (pixelIs (chance, plain.getCentreX(), plain.getBottom() - 2, p[Role::face]));

    v.lane = KitView::pitch;
    const auto pitch = kit.paintOn (Role::panel);
    // Row 2 step 2: on, -12 semitones: the bar hangs the whole lower half.
    const auto low = v.cellBounds (2, 2).reduced (3, 2);
    const auto lowGround = over (p[Role::well], alpha (p[Role::ink], 0x2E));
    EXPECT_TRUE (pixelIs (pitch, low.getX() + 1, low.getBottom() - 2, over (lowGround, alpha (p[Role::accent], 0xE6))));
    EXPECT_TRUE (pixelIs (pitch, low.getX() + 1, low.getY() + 2, lowGround));
}

} // namespace
