// Presses on the bodies view: strikes by height, the body menu on a popup press (the
// right button, or the left one with Control), the lamps, and the release that always
// follows a strike. At 672 x 242 the bodies are 226 wide: A from x 140, B from x 426,
// both from y 30 to 215; the lamps' squares start at x 111, 347 and 633, y 37.
#include "tests/ui/views/bodies/BodiesRig.h"

#include "tests/support/MouseEvents.h"
#include "ui/views/bodies/BodiesGeometry.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using vesk::tolvane::ui::BodiesGeometry;

// The kinds of press the cases tell apart. Shift is here to show that it changes nothing: a
// shifted left press still strikes a body or clicks a lamp.
enum class Press
{
    left,
    shiftLeft,
    right,
    ctrlLeft,
};

// Builds the event handed straight to mouseDown or mouseUp, with x and y in the component's own
// coordinates. A plain left press sets nothing on the builder, so these tests rely on its default
// being the left button.
juce::MouseEvent pressAt (juce::Component& c, float x, float y, Press press)
{
    auto b = MouseEventBuilder (c).at (x, y);
    if (press == Press::right)
        b.right();
    if (press == Press::ctrlLeft)
        b.ctrl();
    if (press == Press::shiftLeft)
        b.shift();
    return b.build();
}

// One press and the single call it must cause. Where hook is "", the number, velocity and
// tolerance are placeholders that are not compared.
struct PressCase
{
    const char* what;
    float x, y;
    Press press;
    const char* hook; // "" for no call at all
    int number;
    float velocity; // strikes only
    // Tight where the expected velocity is exact, wider for the bottom row, whose value is
    // rounded.
    float tolerance;
};

// A body is 186 rows high, 30 to 215. Row 66 is 36 rows down, 36 / 186 = 0.19, still at full
// velocity; row 123 is 93 down, exactly half, giving 0.70. Row 215 is 185 / 186 of the way, so
// just short of the 0.2 listed. A lamp answers 4 px beyond its square's left and top, over 20 x 20
// px: lamp 0 takes x 107 to 126 and y 33 to 52. Lamps 1 and 2 lie over the bodies and win there,
// so a popup press on them opens no body menu.
const PressCase pressCases[] = {
    { "top edge of A", 200, 30, Press::left, "strike", 0, 1.0f, 1.0e-5f },
    { "upper fifth of A", 200, 66, Press::left, "strike", 0, 1.0f, 1.0e-5f },
    { "middle of A", 200, 123, Press::left, "strike", 0, 0.70f, 1.0e-5f },
    { "bottom row of A", 200, 215, Press::left, "strike", 0, 0.2f, 0.01f },
    { "middle of B", 500, 123, Press::left, "strike", 1, 0.70f, 1.0e-5f },
    { "right edge of B", 651, 123, Press::left, "strike", 1, 0.70f, 1.0e-5f },
    { "left edge of A, shift held", 140, 123, Press::shiftLeft, "strike", 0, 0.70f, 1.0e-5f },
    { "just under lamp 1, inside A", 350, 53, Press::left, "strike", 0, 1.0f, 1.0e-5f },
    { "below the bodies", 200, 216, Press::left, "", -1, 0, 0 },
    { "above the bodies", 200, 29, Press::left, "", -1, 0, 0 },
    { "right of B", 652, 123, Press::left, "", -1, 0, 0 },
    { "striker box", 60, 123, Press::left, "", -1, 0, 0 },
    { "wire span", 396, 123, Press::left, "", -1, 0, 0 },
    { "right button on A", 200, 100, Press::right, "menu", 0, 0, 0 },
    { "ctrl-click on B", 500, 150, Press::ctrlLeft, "menu", 1, 0, 0 },
    { "right button on the striker box", 60, 100, Press::right, "", -1, 0, 0 },
    { "right button on the wire", 396, 123, Press::right, "", -1, 0, 0 },
    { "lamp 0, top left of its reach", 107, 33, Press::left, "lamp", 0, 0, 0 },
    { "lamp 0, bottom right of its reach", 126, 52, Press::left, "lamp", 0, 0, 0 },
    { "beside lamp 0", 127, 40, Press::left, "", -1, 0, 0 },
    { "lamp 1, over body A", 343, 40, Press::left, "lamp", 1, 0, 0 },
    { "lamp 1, bottom right", 362, 52, Press::left, "lamp", 1, 0, 0 },
    { "lamp 2, over body B", 629, 33, Press::left, "lamp", 2, 0, 0 },
    { "lamp 2, bottom right", 648, 52, Press::left, "lamp", 2, 0, 0 },
    { "lamp 1, shift held", 350, 40, Press::shiftLeft, "lamp", 1, 0, 0 },
    { "right button on lamp 1", 350, 40, Press::right, "", -1, 0, 0 },
    { "ctrl-click on lamp 2", 638, 42, Press::ctrlLeft, "", -1, 0, 0 },
    { "right button on lamp 0", 115, 40, Press::right, "", -1, 0, 0 },
};

TEST (BraskViewPress, EachPressCallsOneHookOrNone)
{
    for (const auto& c : pressCases)
    {
        SCOPED_TRACE (c.what);
        // A fresh rig for each case, because these presses are not released and a struck body
        // would stay remembered.
        RecordedView rig;
        rig.view.mouseDown (pressAt (rig.view, c.x, c.y, c.press));

        if (std::string (c.hook).empty())
        {
            // The message is only evaluated when the check fails, so front() is not reached on an
            // empty list.
            EXPECT_TRUE (rig.calls.empty()) << "called " << rig.calls.front().hook;
            EXPECT_EQ (rig.view.pressed, -1);
            continue;
        }
        // Has to be an ASSERT: front() below needs a call to exist.
        ASSERT_EQ (rig.calls.size(), 1u);
        const auto& call = rig.calls.front();
        EXPECT_EQ (call.hook, c.hook);
        EXPECT_EQ (call.number, c.number);
        if (call.hook == "strike")
        {
            EXPECT_NEAR (call.velocity, c.velocity, c.tolerance);
            EXPECT_EQ (rig.view.pressed, c.number);
        }
        else
        {
            // Only a strike is remembered for a later release; a menu or lamp press must leave
            // nothing behind.
            EXPECT_EQ (rig.view.pressed, -1);
        }
        if (call.hook == "menu")
        {
            EXPECT_EQ (call.at, juce::Point<int> ((int) c.x, (int) c.y));
        }
    }
}

// Every height of a body strikes between 0.15 and 1, softer further down, at the size
// the editor uses and at sizes where the bodies are only a few pixels high.
TEST (BraskViewPress, VelocityFallsDownABodyAndStaysInRange)
{
    for (const int height : { 242, 120, 60, 57 })
    {
        SCOPED_TRACE (height);
        RecordedView rig;
        rig.view.setSize (RecordedView::width, height);
        // Above any allowed velocity, so the first strike passes the comparison with it.
        float previous = 2.0f;
        int strikes = 0;
        for (int y = 0; y < height; ++y)
        {
            rig.calls.clear();
            rig.view.mouseDown (pressAt (rig.view, 200, (float) y, Press::left));
            // Lets go before the next row, so each row starts with no body held. The release is
            // recorded after the strike, which leaves the strike at the front.
            rig.view.mouseUp (pressAt (rig.view, 200, (float) y, Press::left));
            // Rows above and below the body make no call.
            if (rig.calls.empty())
                continue;
            ASSERT_EQ (rig.calls.front().hook, "strike");
            const float v = rig.calls.front().velocity;
            EXPECT_GE (v, 0.15f) << "y " << y;
            EXPECT_LE (v, 1.0f) << "y " << y;
            // Equal neighbours are allowed, since the top of a body is flat at 1.
            EXPECT_LE (v, previous) << "y " << y;
            previous = v;
            ++strikes;
        }
        // One strike for each row of the body, so there are no dead rows, and the loop cannot pass
        // by never striking.
        EXPECT_EQ (strikes, BodiesGeometry (RecordedView::width, height).boxHeight);
    }
    // The floor itself, for a press that lands far below where a body can be.
    EXPECT_FLOAT_EQ (BodiesGeometry (672, 242).velocityAt (1000.0f), 0.15f);
}

struct ReleaseCase
{
    const char* what;
    float pressX, pressY;
    Press press;
    float releaseX, releaseY;
    int released; // -1: no release
};

// The number released is that of the body struck, not of what lies under the pointer when the
// button comes up: B struck and let go over A still releases 1.
const ReleaseCase releaseCases[] = {
    { "let go on the same body", 200, 100, Press::left, 200, 100, 0 },
    { "let go outside the view", 200, 100, Press::left, -50, 500, 0 },
    { "struck B, let go on A", 500, 100, Press::left, 200, 100, 1 },
    { "struck B, let go on a lamp", 500, 100, Press::left, 350, 40, 1 },
    { "a body menu is not a strike", 200, 100, Press::right, 200, 100, -1 },
    { "a lamp click is not a strike", 350, 40, Press::left, 350, 40, -1 },
    { "a press on the wire", 396, 123, Press::left, 200, 100, -1 },
};

TEST (BraskViewPress, TheReleaseAfterAStrikeComesWhereverItLands)
{
    for (const auto& c : releaseCases)
    {
        SCOPED_TRACE (c.what);
        RecordedView rig;
        rig.view.mouseDown (pressAt (rig.view, c.pressX, c.pressY, c.press));
        // Drops the strike, menu or lamp call of the press, so that what is left comes from
        // mouseUp alone.
        rig.calls.clear();
        rig.view.mouseUp (pressAt (rig.view, c.releaseX, c.releaseY, c.press));

        if (c.released < 0)
        {
            EXPECT_TRUE (rig.calls.empty());
        }
        else
        {
            ASSERT_EQ (rig.calls.size(), 1u);
            EXPECT_EQ (rig.calls.front().hook, "release");
            EXPECT_EQ (rig.calls.front().number, c.released);
        }
        EXPECT_EQ (rig.view.pressed, -1);

        // A second release has nothing left to let go.
        rig.calls.clear();
        rig.view.mouseUp (pressAt (rig.view, c.releaseX, c.releaseY, c.press));
        EXPECT_TRUE (rig.calls.empty());
    }
}

TEST (BraskViewPress, EmptyHooksAreSkipped)
{
    // Built without RecordedView, whose constructor would fill the hooks.
    vesk::tolvane::ui::BraskView view;
    view.setBounds (0, 0, RecordedView::width, RecordedView::height);
    // Nothing is checked inside the loop: it passes by getting through the presses and releases
    // without a crash or an exception.
    for (const auto& c : pressCases)
    {
        view.mouseDown (pressAt (view, c.x, c.y, c.press));
        view.mouseUp (pressAt (view, c.x, c.y, c.press));
    }
    view.mouseDown (pressAt (view, 200, 100, Press::left));
    EXPECT_EQ (view.pressed, 0); // the strike is still remembered, so the release is too
    view.mouseUp (pressAt (view, 200, 100, Press::left));
    EXPECT_EQ (view.pressed, -1);
}

} // namespace
