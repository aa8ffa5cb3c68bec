/*
 * Checks how reach moves a foreground colour until its contrast with a ground meets a ratio. One
 * table pairs colours with the direction the walk should take, and further tests pin where the
 * walk stops, which way it turns around a ground luminance of 0.18, and that it allocates no
 * memory. The palettes come in twice: as plain input to reach, and through legible, which must
 * lift the dim role on the panel.
 */
#include "ui/look/Legible.h"
#include "ui/look/Palette.h"

#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace
{

using vesk::legible::contrast;
using vesk::legible::luminance;
using vesk::legible::reach;
using namespace vesk::tolvane;

// The outcome a case expects. It selects the assertions: none, white and black demand one exact
// colour, while up and down demand the ratio, a direction in luminance and a kept hue.
enum class Walk
{
    none,  // fg already reaches: it comes back, made opaque
    up,    // lighter than fg
    down,  // darker than fg
    white, // nothing reaches: white
    black, // nothing reaches: black
};

struct ReachCase
{
    const char* name;
    juce::uint32 fg, bg;
    float ratio;
    Walk walk;
};

float hueOf (juce::Colour c)
{
    return c.getHue();
}

bool isGrey (juce::Colour c)
{
    return c.getRed() == c.getGreen() && c.getGreen() == c.getBlue();
}

TEST (Legible, ReachTable)
{
    const ReachCase cases[] = {
        { "passing", 0xFFE4E2DA, 0xFF1F1E1B, 5.0f, Walk::none },
        { "translucent and passing", 0x40E4E2DA, 0xFF1F1E1B, 5.0f, Walk::none },
        { "dark ground walks up", 0xFF77756B, 0xFF1F1E1B, 5.0f, Walk::up },
        { "saturated on a dark ground", 0xFF7A2E12, 0xFF0F0E0B, 4.5f, Walk::up },
        { "light ground walks down", 0xFFE0A24A, 0xFFF4F0E6, 4.5f, Walk::down },
        { "grey walks through greys to white", 0xFF808080, 0xFF000000, 21.0f, Walk::white },
        { "out of reach on a dark ground", 0xFF9AA88C, 0xFF000000, 25.0f, Walk::white },
        { "out of reach on a light ground", 0xFF9AA88C, 0xFFFFFFFF, 25.0f, Walk::black },
        // The 0.18 edge: #757575 is just darker (0.178), #767676 just lighter (0.181).
        { "ground #757575 walks up", 0xFF757575, 0xFF757575, 3.0f, Walk::up },
        { "ground #767676 walks down", 0xFF767676, 0xFF767676, 3.0f, Walk::down },
        { "ratio 1 returns fg", 0x80757575, 0xFF767676, 1.0f, Walk::none },
        { "ratio below 1 returns fg", 0x11C46A45, 0xFFC46A45, 0.5f, Walk::none },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const juce::Colour fg (c.fg), bg (c.bg);
        const auto got = reach (fg, bg, c.ratio);

        // Opacity is checked before the cases part ways. The 0x40 foreground also has to come back
        // unblended, so its contrast is judged at full strength, not as a quarter-strength tint
        // over the ground.
        EXPECT_EQ (got.getAlpha(), 0xFF);
        if (c.walk == Walk::none)
        {
            EXPECT_EQ (got, fg.withAlpha ((juce::uint8) 0xFF));
            continue;
        }
        // The ends are compared exactly and skip the contrast check below, which a ratio of 25
        // could not pass.
        if (c.walk == Walk::white || c.walk == Walk::black)
        {
            EXPECT_EQ (got, c.walk == Walk::white ? juce::Colours::white : juce::Colours::black);
            continue;
        }

        EXPECT_GE (contrast (got, bg), c.ratio);
        if (c.walk == Walk::up)
            EXPECT_GT (luminance (got), luminance (fg));
        else
            EXPECT_LT (luminance (got), luminance (fg));

        // A grey has no meaningful hue to compare, so equal channels show that the walk added no
        // tint.
        if (isGrey (fg))
            EXPECT_TRUE (isGrey (got)) << got.toString();
        else
            EXPECT_NEAR (hueOf (got), hueOf (fg), 0.02f);
    }
}

TEST (Legible, WalkStopsAtTheFirstStepThatReaches)
{
    // Each step moves the lightness by about 0.005, so the first shade that reaches the
    // ratio lies just above it; a walk that overshot would land well beyond.
    const juce::Colour bg (0xFF1F1E1B);
    for (const float ratio : { 4.0f, 5.0f, 7.0f })
    {
        // For ratio 4 the result must land from 4.0 up to just under 4.2.
        const auto got = reach (juce::Colour (0xFF77756B), bg, ratio);
        EXPECT_GE (contrast (got, bg), ratio);
        EXPECT_LT (contrast (got, bg), ratio * 1.05);
    }
}

TEST (Legible, GroundOfExactlyPointEighteenWalksDown)
{
    const juce::Colour grey (0xFF808080);
    // The ground goes in as a luminance, because 8-bit greys jump from 0.178 to 0.181 and cannot
    // hit 0.18. The limit itself counts as light, and the nearest double below it as dark.
    const auto down = vesk::legible::reachOnGround (grey, vesk::legible::darkGround, 4.0f);
    const auto up = vesk::legible::reachOnGround (grey, std::nextafter (vesk::legible::darkGround, 0.0), 4.0f);
    EXPECT_LT (luminance (down), luminance (grey));
    EXPECT_GT (luminance (up), luminance (grey));
    EXPECT_NEAR (luminance (juce::Colour (0xFF757575)), 0.178, 0.001);
    EXPECT_NEAR (luminance (juce::Colour (0xFF767676)), 0.181, 0.001);
}

TEST (Legible, DimTextOnThePanelOfEachSkin)
{
    struct
    {
        Skin skin;
        // Contrast of the unadjusted dim colour on the panel. Both values are under 5, so legible
        // has work to do in each skin.
        double before;
    } const skins[] = { { Skin::vesk, 3.6 }, { Skin::brask, 4.4 } };

    for (const auto& s : skins)
    {
        const auto& p = getPalette (s.skin);
        EXPECT_NEAR (contrast (p[Palette::dim], p[Palette::panel]), s.before, 0.05);
        const auto made = p.legible (Palette::dim);
        EXPECT_GE (contrast (made, p[Palette::panel]), 5.0);
        EXPECT_NEAR (made.getHue(), p[Palette::dim].getHue(), 0.02f);
    }
}

TEST (Legible, ReachAllocatesNothing)
{
    const auto& p = getPalette (Skin::brask);
    // Starts after the palette is fetched, so only the loop is counted.
    vesk::test::AllocationCounter counter;
    juce::uint32 sink = 0;
    for (int i = 0; i < Palette::roleCount; ++i)
        sink += reach (p[(Palette::Role) i], p[Palette::panel], 7.0f).getARGB();
    EXPECT_EQ (counter.count(), 0);
    // Reading the sum keeps the calls from being optimised away.
    EXPECT_NE (sink, 0u);
}

} // namespace
