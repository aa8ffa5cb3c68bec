/*
 * Sends built press and release pairs to a name spot and counts the calls of its click hook, to
 * fix which button, keys and release point make a click that opens.
 */
#include "ui/thanks/NameSpot.h"

#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{

using vesk::test::MouseEventBuilder;

TEST (ThanksNameSpot, OnlyAPlainClickReleasedInsideOpens)
{
    const struct
    {
        const char* name;
        juce::Point<float> release;
        bool right;
        int keys;
        bool opens;
    } rows[] = {
        { "left click inside", { 40, 10 }, false, 0, true },
        { "with Shift still counts", { 40, 10 }, false, MouseEventBuilder::shiftKey, true },
        { "right click", { 40, 10 }, true, 0, false },
        { "Control click", { 40, 10 }, false, MouseEventBuilder::ctrlKey, false },
        { "released outside, right", { 130, 10 }, false, 0, false },
        { "released outside, below", { 40, 33 }, false, 0, false },
        { "released outside, left", { -1, 10 }, false, 0, false },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        vesk::thanks::NameSpot spot;
        // Mouse positions are relative to the spot, which is 120 by 32. The offset origin would
        // expose a mix-up with parent coordinates: x = 130 is outside the spot, though in the
        // parent it would lie between 20 and 140.
        spot.setBounds (20, 12, 120, 32);
        int opened = 0;
        spot.onClick = [&] { ++opened; };

        auto press = MouseEventBuilder (spot).at (40, 10).keys (r.keys);
        auto release = MouseEventBuilder (spot).at (r.release).pressedAt ({ 40, 10 }).keys (r.keys);
        if (r.right)
        {
            // The call changes the builder in place, so press and release carry the same button.
            press.right();
            release.right();
        }
        spot.mouseDown (press.build());
        spot.mouseUp (release.build());
        EXPECT_EQ (opened, r.opens ? 1 : 0);
    }
}

TEST (ThanksNameSpot, WithoutAHookAClickDoesNothing)
{
    vesk::thanks::NameSpot spot;
    spot.setBounds (0, 0, 50, 20);
    // With onClick left unset, all there is to show is that the click returns.
    vesk::test::click (spot, { 10, 10 });
    SUCCEED();
}

} // namespace
