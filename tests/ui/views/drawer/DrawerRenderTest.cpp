// The parts drawer's lines painted offscreen, 416 x 20 each, on the drawer's ground: the
// current mark, the gauges' marks, the selection; and the whole drawer in both skins.
// Probes read flat areas away from the names.
#include "tests/ui/views/drawer/DrawerRig.h"

#include "tests/support/OffscreenRender.h"
#include "tests/support/PixelProbe.h"
#include "tests/ui/look/LookFixture.h"
#include "tests/ui/look/SkinScope.h"

#include "ui/look/Palette.h"
#include "ui/views/drawer/Gauges.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using namespace vesk::tolvane;
using Role = Palette::Role;

constexpr int lineWidth = 416, lineHeight = 20;

juce::Image paintLine (ui::DrawerView& drawer, int row, bool selected = false, bool onGround = true)
{
    return render (lineWidth, lineHeight, [&] (juce::Graphics& g) {
        if (onGround)
            g.fillAll (currentPalette()[Role::well]);
        drawer.paintListBoxItem (row, g, lineWidth, lineHeight, selected);
    });
}

class DrawerRender : public LookFixture
{
};

// A user's part named like a factory one: while that name is on the body, both lines
// carry the mark, and nothing else does.
TEST_F (DrawerRender, EveryLineOfTheCurrentNameIsMarked)
{
    PartFiles files ("CARDBOARD BOX");
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    const auto& p = currentPalette();

    const struct
    {
        const char* what;
        std::function<juce::String()> current;
        int marked;
    } cases[] = {
        { "the shared name", [] { return juce::String ("CARDBOARD BOX"); }, 2 },
        { "a name in no row", [] { return juce::String ("NO SUCH PART"); }, 0 },
        { "an empty name", [] { return juce::String(); }, 0 },
        { "no hook", nullptr, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.drawer.getCurrentName = c.current;
        int marked = 0;
        for (int row = 0; row < rig.drawer.getNumRows(); ++row)
        {
            const auto image = paintLine (rig.drawer, row);
            const bool bar = near (image.getPixelAt (3, 10), p[Role::accent]);
            if (bar)
            {
                ++marked;
                EXPECT_EQ (rig.drawer.rows[(size_t) row].part.name, "CARDBOARD BOX");
                EXPECT_TRUE (pixelIs (image, 2, 4, p[Role::accent]));
                EXPECT_TRUE (pixelIs (image, 4, 15, p[Role::accent]));
                EXPECT_TRUE (pixelIs (image, 3, 3, p[Role::well])); // the bar is h - 8 high, from y 4
                EXPECT_TRUE (pixelIs (image, 3, 16, p[Role::well]));
            }
            else
            {
                EXPECT_TRUE (pixelIs (image, 3, 10, p[Role::well])) << "row " << row;
            }
        }
        EXPECT_EQ (marked, c.marked);
    }
    // The two marked lines are the factory's and the user's.
    EXPECT_GT (rig.rowOf ("CARDBOARD BOX", rig.rowOf ("CARDBOARD BOX") + 1), 0);
    writePng (paintLine (rig.drawer, rig.rowOf ("CARDBOARD BOX")), "drawer-line-current");
}

TEST_F (DrawerRender, TheGaugeMarksStandWhereTheGaugesSay)
{
    PartFiles files;
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    const auto& p = currentPalette();
    const auto mark = over (p[Role::well], alpha (p[Role::ink], 0xB2));
    const auto track = p[Role::track].brighter (0.2f);

    for (const juce::String name : { "CARDBOARD BOX", "DARK IRON", "GLASS BOWL", "THIN WIRE", "MY TIN" })
    {
        SCOPED_TRACE (name);
        const int row = rig.rowOf (name);
        ASSERT_GE (row, 0);
        const auto& part = rig.drawer.rows[(size_t) row].part.part;
        const auto image = paintLine (rig.drawer, row);

        const int brightX = lineWidth - 92 + ui::gauges::brightOffset (part);
        const int longX = lineWidth - 48 + ui::gauges::longOffset (part);
        for (const int x : { brightX, longX })
        {
            // 2 x 6 from y 4, over the track's rows 6 and 7.
            EXPECT_TRUE (pixelIs (image, x, 4, mark));
            EXPECT_TRUE (pixelIs (image, x + 1, 9, mark));
            EXPECT_TRUE (pixelIs (image, x + 2, 4, p[Role::well]));
            EXPECT_TRUE (pixelIs (image, x - 1, 4, p[Role::well]));
        }
        // Each track spans 36 px at y 6 and 7.
        for (const int start : { lineWidth - 92, lineWidth - 48 })
        {
            const int spot = start + ((start == lineWidth - 92 ? brightX : longX) - start < 17 ? 30 : 3);
            EXPECT_TRUE (pixelIs (image, spot, 6, track));
            EXPECT_TRUE (pixelIs (image, spot, 7, track));
            EXPECT_TRUE (pixelIs (image, spot, 8, p[Role::well]));
        }
    }
}

TEST_F (DrawerRender, ASelectedPartLineIsShadedAndAHeadingIsNot)
{
    PartFiles files;
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    const auto& p = currentPalette();
    const int part = rig.rowOf ("MY TIN");
    EXPECT_TRUE (pixelIs (paintLine (rig.drawer, part, true), 320, 1, over (p[Role::well], alpha (p[Role::ink], 0x1A))));
    EXPECT_TRUE (pixelIs (paintLine (rig.drawer, part, false), 320, 1, p[Role::well]));
    EXPECT_EQ (countDiffering (paintLine (rig.drawer, 0, true), paintLine (rig.drawer, 0, false)), 0);

    // Rows past either end paint nothing.
    for (const int row : { -1, rig.drawer.getNumRows() })
        EXPECT_EQ (countInked (paintLine (rig.drawer, row, true, false), { 0, 0, lineWidth, lineHeight }), 0);
}

// Pictures to look at: the top of the list and its end, in both skins.
TEST_F (DrawerRender, TheWholeDrawerInBothSkins)
{
    for (const auto skin : { Skin::brask, Skin::vesk })
    {
        SkinScope scope (skin);
        PartFiles files;
        RecordedDrawer rig;
        rig.drawer.getCurrentName = [] { return juce::String ("STRING"); };
        rig.drawer.reload (files.both());
        rig.drawer.list.selectRow (3);
        const auto top = render (rig.drawer);
        writePng (top, juce::String ("drawer-top-") + skinName (skin));
        EXPECT_TRUE (pixelIs (top, 300, 2, currentPalette()[Role::well])); // the ground, beside a heading

        rig.drawer.list.selectRow (rig.drawer.getNumRows() - 1);
        writePng (render (rig.drawer), juce::String ("drawer-end-") + skinName (skin));
    }
}

} // namespace
