/*
 * Checks which display's usable area is chosen for a window. A component's rectangle decides by
 * overlap when there is one; otherwise the mouse decides, first by the display that contains it
 * and then by the nearest centre. Ties go to the later display, and the answer is the area without
 * the menu bar. The last test covers the scoped override that stands in for the desktop.
 */
#include "editor/fit/FreeArea.h"

#include <gtest/gtest.h>

namespace
{

using vesk::fit::chooseFreeArea;
using vesk::fit::DisplayArea;
using R = juce::Rectangle<int>;

// Two displays side by side, each with a menu bar of 25 at its top.
const std::vector<DisplayArea> twoDisplays {
    { { 0, 0, 1440, 900 }, { 0, 25, 1440, 875 } },
    { { 1440, 0, 1920, 1080 }, { 1440, 25, 1920, 1055 } },
};

TEST (FreeArea, AComponentOnScreenTakesTheDisplayHoldingMostOfIt)
{
    // The mouse stays at 0, 0 on the first display, so answers from the second show that the
    // component outweighs it. The even row spans x 1140 to 1740, 300 on each side of the seam at
    // 1440; a component on no display ties at zero overlap, so the last one wins.
    const struct
    {
        const char* name;
        R onScreen;
        R expected;
    } rows[] = {
        { "inside the first", { 100, 100, 600, 400 }, twoDisplays[0].user },
        { "mostly on the second", { 1300, 100, 600, 400 }, twoDisplays[1].user },
        { "mostly on the first", { 1000, 100, 600, 400 }, twoDisplays[0].user },
        { "evenly across: the later", { 1140, 100, 600, 400 }, twoDisplays[1].user },
        { "on none: the last", { 5000, 5000, 100, 100 }, twoDisplays[1].user },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (chooseFreeArea (twoDisplays, r.onScreen, { 0, 0 }), r.expected);
    }
}

TEST (FreeArea, WithoutAComponentTheMouseChooses)
{
    // The left edge row tells containment from distance: 1440, 10 is nearer the first display's
    // centre (720, 450) than the second's (2400, 540), yet the second holds it. At y 10 it lies in
    // the menu bar, so the whole display counts, not its usable part.
    const struct
    {
        const char* name;
        juce::Point<int> mouse;
        R expected;
    } rows[] = {
        { "on the first", { 10, 10 }, twoDisplays[0].user },
        { "on the second's left edge", { 1440, 10 }, twoDisplays[1].user },
        { "below the first: nearest centre", { 700, 2000 }, twoDisplays[0].user },
        { "far right: nearest centre", { 9000, 500 }, twoDisplays[1].user },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EXPECT_EQ (chooseFreeArea (twoDisplays, std::nullopt, r.mouse), r.expected);
    }
}

TEST (FreeArea, AMouseOffEveryDisplayMidwayTakesTheLater)
{
    const std::vector<DisplayArea> apart {
        { { 0, 0, 1000, 1000 }, { 0, 0, 1000, 960 } },
        { { 2000, 0, 1000, 1000 }, { 2000, 0, 1000, 960 } },
    };
    // The centres are at x 500 and 2500, so 1500 is 1000 from each; one pixel left makes it 999
    // against 1001.
    EXPECT_EQ (chooseFreeArea (apart, std::nullopt, { 1500, 500 }), apart[1].user); // as far from both centres
    EXPECT_EQ (chooseFreeArea (apart, std::nullopt, { 1499, 500 }), apart[0].user);
    EXPECT_EQ (chooseFreeArea (apart, std::nullopt, { 1000, 500 }), apart[0].user); // the right edge is outside
}

TEST (FreeArea, NoDisplayGivesNothing)
{
    EXPECT_TRUE (chooseFreeArea ({}, R (0, 0, 10, 10), { 0, 0 }).isEmpty());
    EXPECT_TRUE (chooseFreeArea ({}, std::nullopt, { 0, 0 }).isEmpty());
}

TEST (FreeArea, TheSeamAnswersWhileItLives)
{
    {
        vesk::fit::ScopedFreeArea seam ({ 0, 0, 1280, 775 });
        EXPECT_EQ (vesk::fit::freeArea (nullptr), R (0, 0, 1280, 775));
        {
            // Overrides nest: the inner one answers until its scope ends, then the outer one's
            // area has to come back.
            vesk::fit::ScopedFreeArea inner ({ 0, 0, 800, 600 });
            EXPECT_EQ (vesk::fit::freeArea (nullptr), R (0, 0, 800, 600));
        }
        EXPECT_EQ (vesk::fit::freeArea (nullptr), R (0, 0, 1280, 775));
    }
    // Without the seam the desktop answers: under the virtual server, its one screen.
    const auto& displays = juce::Desktop::getInstance().getDisplays().displays;
    if (! displays.isEmpty())
    {
        EXPECT_EQ (vesk::fit::freeArea (nullptr), displays.getFirst().userArea);
    }
}

} // namespace
