// The pad surface through the panel's mouse, wheel, key and timer callbacks: the layout
// at the dock's size, one table of gestures, drags that leave the pad, the wheel, the
// trail, Escape, a panel deleted under the hand and a pad with no room to hold a point.
#include "tests/pad/panel/PanelRig.h"

#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::test;
using vesk::pad::Panel;
using Mouse = MouseEventBuilder;

// These are the mouse event's own modifier bits, so a table row can combine them with | and hand
// the result to keys().
constexpr int alt = Mouse::altKey, shift = Mouse::shiftKey, ctrl = Mouse::ctrlKey;

// Targets written back through their own ranges may come back a rounding away.
void expectNear (const std::vector<float>& found, const std::vector<float>& expected)
{
    // A length mismatch ends only this helper, before expected is read past its end; the calling
    // test goes on with its later checks.
    ASSERT_EQ (found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i)
        EXPECT_NEAR (found[i], expected[i], 1.0e-6f) << i;
}

TEST (PanelLayout, EveryChildInItsPlaceAtTheDocksSize)
{
    // The rig's default panel is 700 by 300. The numbers below follow from that: the right column
    // starts at 700 - 140 = 560 and the close key at 700 - 76 = 624.
    PanelRig rig;
    auto& p = *rig;
    EXPECT_EQ (p.closeKey.getBounds(), juce::Rectangle<int> (624, 13, 64, 22));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (p.targetKeys[(size_t) k].getBounds(), juce::Rectangle<int> (12, 44 + 28 * k, 196, 24)) << k;
    // Four keys of 47 with gaps of 2, so each starts 49 after the one before: 13, 62, 111, 160.
    // The last one ends at 207, level with the row below.
    const int switchX[] { 13, 62, 111, 160 };
    const juce::Button* switches[] { &p.onKey, &p.modeKey, &p.holdKey, &p.resetKey };
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ (switches[k]->getBounds(), juce::Rectangle<int> (switchX[k], 164, 47, 22)) << k;
    EXPECT_EQ (p.templatesKey.getBounds(), juce::Rectangle<int> (13, 190, 96, 22));
    EXPECT_EQ (p.randomKey.getBounds(), juce::Rectangle<int> (111, 190, 96, 22));
    EXPECT_EQ (p.driveKey.getBounds(), juce::Rectangle<int> (560, 42, 128, 30));
    EXPECT_EQ (p.shapeKey.getBounds(), juce::Rectangle<int> (560, 78, 128, 24));
    EXPECT_EQ (p.rateKey.getBounds(), juce::Rectangle<int> (560, 106, 128, 24));
    EXPECT_EQ (p.sizeSlider.getBounds(), juce::Rectangle<int> (560, 152, 128, 22));
    // The pad takes what the fixed columns leave: 218 on the left and 150 on the right of 700 give
    // 332, and 42 above with 12 below of 300 give 246.
    EXPECT_EQ (p.padArea, juce::Rectangle<int> (218, 42, 332, 246));

    // Switching to CORNERS makes room for a pull key beside each target. The target shrinks from
    // 196 to 168 and ends at 180; the pull key runs from 183 to 208, where the wide target key
    // ended before.
    rig.click (p.modeKey);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (p.targetKeys[(size_t) k].getBounds(), juce::Rectangle<int> (12, 44 + 28 * k, 168, 24)) << k;
        EXPECT_EQ (p.pullKeys[(size_t) k].getBounds(), juce::Rectangle<int> (183, 44 + 28 * k, 25, 24)) << k;
    }

    // The pad follows the panel's size; without RANDOM, TEMPLATES takes the row.
    PanelRig plain ({}, [] (vesk::pad::Engine::Setup& setup) { setup.showRandom = false; });
    // A size other than the default shows which edges are anchored: the left column keeps its
    // place, the right column keeps its distance from the right edge, and the pad absorbs the
    // difference.
    plain->setSize (900, 400);
    // 194 is both keys of 96 plus the gap of 2 between them, so the right edge stays at 207.
    EXPECT_EQ (plain->templatesKey.getBounds(), juce::Rectangle<int> (13, 190, 194, 22));
    EXPECT_EQ (plain->closeKey.getBounds(), juce::Rectangle<int> (900 - 76, 13, 64, 22));
    EXPECT_EQ (plain->driveKey.getX(), 900 - 140);
    EXPECT_EQ (plain->padArea, juce::Rectangle<int> (218, 42, 900 - 368, 400 - 54));
}

//==============================================================================
// Who holds what: -2 the press asks for MIDI learn, -1 X and Y, 2 Z, 3 W.
constexpr int learn = -2, xy = -1, z = 2, w = 3;

// One press and what it should take hold of. keys, right, corners, hold and drive set the scene;
// holds is the expected result and doubles as the axis index for Z and W.
struct Gesture
{
    const char* name;
    int keys;
    bool right, corners, hold, drive;
    int holds;
};

// The rows fix the order of precedence. Right button or Control asks for learn whatever else is
// set, CORNERS ignores Option and Shift and holds X and Y, and with both keys down outside CORNERS
// Option wins, giving Z.
const Gesture gestures[] {
    { "plain", 0, false, false, false, false, xy },
    { "Option", alt, false, false, false, false, z },
    { "Shift", shift, false, false, false, false, w },
    { "Option and Shift", alt | shift, false, false, false, false, z },
    { "right button", 0, true, false, false, false, learn },
    { "Control", ctrl, false, false, false, false, learn },
    { "Control and Option", ctrl | alt, false, false, false, false, learn },
    { "HOLD", 0, false, false, true, false, xy },
    { "HOLD, Option", alt, false, false, true, false, z },
    { "DRIVE", 0, false, false, false, true, xy },
    { "DRIVE, Shift", shift, false, false, false, true, w },
    { "DRIVE and HOLD, Option", alt, false, false, true, true, z },
    { "CORNERS", 0, false, true, false, false, xy },
    { "CORNERS, Option", alt, false, true, false, false, xy },
    { "CORNERS, Shift", shift, false, true, false, false, xy },
    { "CORNERS, Option and Shift", alt | shift, false, true, false, false, xy },
    { "CORNERS, right button", 0, true, true, false, false, learn },
    { "CORNERS, Control, HOLD", ctrl, false, true, true, false, learn },
    { "CORNERS, HOLD", 0, false, true, true, false, xy },
    { "CORNERS, DRIVE", shift, false, true, false, true, xy },
};

// Plays every row from press to release on a rig of its own: set the mode, press, check the hold,
// drag in four steps with an engine tick after each, then release and check which values stay.
// DRIVE is checked before HOLD because the row with both set must end as DRIVE does.
TEST (PanelGestures, EachPressTakesHoldOfItsAxesAndTheReleaseLetsGoAsTheModeSays)
{
    const juce::StringArray axisIds { "padX", "padY", "padZ", "padW" };
    for (const auto& g : gestures)
    {
        SCOPED_TRACE (g.name);
        PanelRig rig;
        auto& engine = rig.engine();
        auto& p = *rig;
        if (g.corners)
            engine.applyTemplate (engine.setup.factoryTemplates[8], false); // FOUR OBJECTS
        engine.setHold (g.hold);
        engine.setDrive (g.drive);
        // The modes were set on the engine, not through the panel's keys, so the panel is brought
        // up to date by hand instead of waiting for its timer.
        p.refresh();

        // Outside CORNERS the order matters: entry 2 is the target that Z moves and entry 3 the
        // one W moves, so touchedIds can be indexed with the held axis further down.
        const auto touchedIds = g.corners ? juce::StringArray { "p1ASize", "p1AMaterial", "p1ADecay", "p1ABright" }
                                          : juce::StringArray { "p1ASize", "p1ADecay", "p1AMaterial", "p1ABright" };
        std::vector<float> before;
        for (const auto& id : touchedIds)
            before.push_back (rig.pad.value (id));

        // XY: from (0.25, 0.75) to (0.8, 0.2); Z or W: from the middle up by 164 of the pad's 246.
        const auto from = g.holds == xy ? rig.at (0.25f, 0.75f) : rig.at (0.5f, 0.5f);
        // Screen y grows downwards, so moving up by 164 raises the axis. Z and W count the
        // distance from the press, not the position: a press in the middle leaves them at 0, and
        // 164 of 246 brings them to about 0.667.
        const auto to = g.holds == xy ? rig.at (0.8f, 0.2f) : from.translated (0.0f, -164.0f);
        const auto raised = 164.0f / 246.0f;
        // Each event carries the press position and the same keys as the press, as a real drag
        // with the modifier still held would.
        const auto event = [&] (juce::Point<float> at) {
            auto b = Mouse (p).at (at).pressedAt (from).keys (g.keys);
            if (g.right)
                b.right();
            return b;
        };

        p.mouseDown (event (from).build());
        // A press that asks for learn names all four axes and anchors on the panel, but starts no
        // drag and opens no host gesture. The release that follows must therefore find nothing to
        // end.
        if (g.holds == learn)
        {
            ASSERT_EQ (rig.asks.size(), 1u);
            EXPECT_EQ (rig.asks[0].slots, (std::vector<int> { 0, 1, 2, 3 }));
            EXPECT_EQ (rig.asks[0].label, "THE PAD");
            EXPECT_EQ (rig.asks[0].anchor, &p);
            EXPECT_FALSE (engine.dragging);
            EXPECT_TRUE (rig.pad.host.begins.empty());
            p.mouseUp (event (from).build());
            EXPECT_EQ (rig.pad.axis (0).getValue(), 0.5f);
            continue;
        }

        EXPECT_TRUE (engine.dragging);
        // dragAxis is -1 both for a hold on X and Y and when nothing is held, so it has meaning
        // only together with engine.dragging.
        EXPECT_EQ (p.dragAxis, g.holds);
        // One press opens a host gesture on all four axes, even when the hand moves just one of
        // them. The balance check after the release shows that they are closed again.
        for (const auto& id : axisIds)
            EXPECT_EQ (rig.pad.host.open (id), 1) << id;

        for (int step = 1; step <= 4; ++step)
        {
            p.mouseDrag (event (from + (to - from) * ((float) step / 4.0f)).dragged().build());
            rig.pad.tick(); // the engine maps as the hand moves
        }

        // The axes as the hand left them, and the targets following.
        const auto xAtRelease = rig.pad.axis (0).getValue(), yAtRelease = rig.pad.axis (1).getValue();
        if (g.holds == xy)
        {
            EXPECT_NEAR (xAtRelease, 0.8f, 1.0e-5f);
            EXPECT_NEAR (yAtRelease, 0.2f, 1.0e-5f);
            // Outside CORNERS the size follows X one to one, so 0.8 on the axis is 0.8 on the
            // target. In CORNERS the value is not predicted here; only the later check that
            // something moved applies.
            if (! g.corners)
            {
                EXPECT_NEAR (rig.pad.value ("p1ASize"), 0.8f, 1.0e-5f);
            }
        }
        else
        {
            EXPECT_NEAR (rig.pad.axis (g.holds).getValue(), raised, 1.0e-5f);
            // Holding Z or W leaves the dot alone, although the pointer itself travels across the
            // pad.
            EXPECT_EQ (xAtRelease, 0.5f);
            EXPECT_NEAR (rig.pad.value (touchedIds[g.holds]), raised, 1.0e-5f);
        }
        std::vector<float> held;
        for (const auto& id : touchedIds)
            held.push_back (rig.pad.value (id));
        // The checks after the release compare with before or held. If the drag had moved no
        // target, both would be equal and those checks would pass without proving anything.
        ASSERT_NE (held, before);

        p.mouseUp (event (to).dragged().build());
        EXPECT_FALSE (engine.dragging);
        EXPECT_EQ (p.dragAxis, -1);
        // The release itself closes the touch and the gestures; no further tick is needed for
        // that.
        EXPECT_FALSE (engine.touchOpen);
        EXPECT_TRUE (rig.pad.host.balanced());

        std::vector<float> after;
        for (const auto& id : touchedIds)
            after.push_back (rig.pad.value (id));
        // Exact equality is right here and under HOLD, because the release must not write the
        // targets at all. Only spring-back writes them, which is why that branch allows for
        // rounding.
        if (g.drive)
        {
            // The drive turns around where the hand let go, from the start of its shape.
            EXPECT_EQ (engine.centreX, xAtRelease);
            EXPECT_EQ (engine.centreY, yAtRelease);
            EXPECT_EQ (engine.phase, 0.0);
            EXPECT_EQ (engine.driftStep, -1);
            EXPECT_EQ (after, held);
        }
        else if (g.hold)
        {
            EXPECT_EQ (after, held);
            EXPECT_EQ (rig.pad.axis (0).getValue(), xAtRelease);
        }
        else
        {
            // Spring-back: the targets and the dot return; Z and W stay where the hand left them.
            expectNear (after, before);
            EXPECT_EQ (rig.pad.axis (0).getValue(), 0.5f);
            EXPECT_EQ (rig.pad.axis (1).getValue(), 0.5f);
            // Spring-back undoes the targets but not the axis the hand moved: Z or W stays near
            // 0.667 while its target is back at its old value.
            if (g.holds != xy)
            {
                EXPECT_NEAR (rig.pad.axis (g.holds).getValue(), raised, 1.0e-5f);
            }
            // The dot has jumped back to the middle, which could look like a new move. Reading the
            // targets once more after a tick shows that they are not mapped a second time.
            rig.pad.tick(); // and the engine does not map the return
            std::vector<float> later;
            for (const auto& id : touchedIds)
                later.push_back (rig.pad.value (id));
            expectNear (later, before);
            EXPECT_FALSE (engine.touchOpen);
        }
    }
}

// Covers a release that comes before the engine's next tick. The target has followed the first 60
// pixels only, while the axis already stands at 120, so the return must restore the value from
// before the press and also keep the pending move from being mapped afterwards.
TEST (PanelGestures, ASpringBackBeforeTheEngineTookTheLastMoveStillBringsTheTargetBack)
{
    PanelRig rig;
    auto& p = *rig;
    const auto from = rig.at (0.5f, 0.5f);
    const auto material = rig.pad.value ("p1AMaterial");
    p.mouseDown (Mouse (p).at (from).alt().build());
    p.mouseDrag (Mouse (p).at (from.translated (0, -60)).pressedAt (from).alt().build());
    rig.pad.tick();
    p.mouseDrag (Mouse (p).at (from.translated (0, -120)).pressedAt (from).alt().build()); // not yet taken
    p.mouseUp (Mouse (p).at (from.translated (0, -120)).pressedAt (from).alt().build());
    // Two ticks, so that a late mapping of the 120 pixel move would show up whether it came at
    // once or one tick later.
    rig.pad.tick();
    rig.pad.tick();
    EXPECT_NEAR (rig.pad.value ("p1AMaterial"), material, 1.0e-6f);
    // The axis keeps the whole drag, 120 / 246 or about 0.488, including the part the engine had
    // not yet taken.
    EXPECT_NEAR (rig.pad.axis (2).getValue(), 120.0f / 246.0f, 1.0e-5f);
    EXPECT_FALSE (rig.engine().touchOpen);
}

// One rig runs all rows with HOLD on, so values carry over from row to row. The last row depends
// on this: the third row left Z at 1, and the long pull down has to bring it all the way to 0.
TEST (PanelGestures, ADragThatLeavesThePadKeepsMovingClampedAtItsEdges)
{
    PanelRig rig;
    auto& p = *rig;
    rig.engine().setHold (true);
    const auto from = rig.at (0.5f, 0.5f);
    const struct
    {
        juce::Point<float> to;
        int keys;
        int axis;
        // For a Z or W row, x is the expected value of that axis and y is not read.
        float x, y; // for X and Y, or the dragged axis in x
    } rows[] = {
        { { -500.0f, -500.0f }, 0, xy, 0.0f, 1.0f },
        { { 5000.0f, 5000.0f }, 0, xy, 1.0f, 0.0f },
        { { from.x, -3000.0f }, alt, z, 1.0f, 0.0f },
        { { from.x, -3000.0f }, shift, w, 1.0f, 0.0f },
        { { from.x, 3000.0f }, alt, z, 0.0f, 0.0f },
    };
    for (const auto& r : rows)
    {
        p.mouseDown (Mouse (p).at (from).keys (r.keys).build());
        p.mouseDrag (Mouse (p).at (r.to).pressedAt (from).keys (r.keys).build());
        if (r.axis == xy)
        {
            EXPECT_EQ (rig.pad.axis (0).getValue(), r.x);
            EXPECT_EQ (rig.pad.axis (1).getValue(), r.y);
        }
        else
        {
            EXPECT_EQ (rig.pad.axis (r.axis).getValue(), r.x);
        }
        p.mouseUp (Mouse (p).at (r.to).pressedAt (from).keys (r.keys).build());
        // HOLD leaves the dot at the corner it was dragged to, so it is put back in the middle
        // before the next row.
        rig.pad.moveAxis (0, 0.5f);
        rig.pad.moveAxis (1, 0.5f);
    }
    EXPECT_TRUE (rig.pad.host.balanced());
}

// Whether a press counts depends on where it lands, on the button and on whether the pad is on.
// The pad starts at x 218 and y 42, so (100, 250) lies to its left and (400, 20) above it.
TEST (PanelGestures, PressesOutsideThePadOrWithThePadOffTakeNoHold)
{
    PanelRig rig;
    auto& p = *rig;
    p.mouseDown (Mouse (p).at (100, 250).build()); // beside the pad
    // Even the right button asks for nothing outside the pad.
    p.mouseDown (Mouse (p).at (400, 20).right().build()); // above it
    EXPECT_FALSE (rig.engine().dragging);
    EXPECT_TRUE (rig.asks.empty());

    rig.click (p.onKey);
    p.mouseDown (Mouse (p).at (rig.at (0.1f, 0.1f)).build());
    EXPECT_FALSE (rig.engine().dragging);
    EXPECT_EQ (rig.pad.axis (0).getValue(), 0.5f);
    // The refused press tells the user why nothing happens. The drag and release after it add no
    // second message, as the final count of one shows.
    EXPECT_EQ (rig.said.joinIntoString ("\n"), "PAD IS OFF  |  PRESS ON");
    // The drag arrives without an accepted press, so it must move nothing and open no gesture.
    p.mouseDrag (Mouse (p).at (rig.at (0.9f, 0.9f)).build());
    p.mouseUp (Mouse (p).at (rig.at (0.9f, 0.9f)).build());
    EXPECT_EQ (rig.pad.axis (0).getValue(), 0.5f);
    EXPECT_TRUE (rig.pad.host.begins.empty());

    // MIDI learn needs no sound: a right-click still asks for the four axes.
    p.mouseDown (Mouse (p).at (rig.at (0.1f, 0.1f)).right().build());
    ASSERT_EQ (rig.asks.size(), 1u);
    EXPECT_EQ (rig.asks[0].label, "THE PAD");
    // Still one message: the right press on a pad that is off goes straight to learn and does not
    // repeat the notice.
    EXPECT_EQ (rig.said.size(), 1);
}

// Starting from 0.5, the axis moves by half of whichever delta is larger in size, sign included.
// Sideways, -0.3 beats 0.1, so 0.5 - 0.15 = 0.35; past the top, 0.5 + 1.5 stops at 1.
TEST (PanelWheel, ZOrShiftWByHalfTheLargerDeltaInAxesOnly)
{
    const struct
    {
        const char* name;
        // The rows give deltaY first and deltaX second, the reverse of the order in which they are
        // assigned below.
        float deltaY, deltaX;
        bool shift;
        int axis;
        float value;
    } rows[] = {
        { "up", 0.2f, 0.0f, false, z, 0.6f },
        { "Shift up", 0.2f, 0.0f, true, w, 0.6f },
        { "down", -0.4f, 0.1f, false, z, 0.3f },
        { "sideways", 0.1f, -0.3f, false, z, 0.35f },
        { "equal deltas use deltaX", 0.2f, -0.2f, false, z, 0.4f },
        { "past the top", 3.0f, 0.0f, true, w, 1.0f },
        { "past the bottom", -3.0f, 0.0f, false, z, 0.0f },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        PanelRig rig;
        auto& p = *rig;
        // Both axes start in the middle, so there is room in either direction and a change to the
        // wrong one would show.
        rig.pad.moveAxis (2, 0.5f);
        rig.pad.moveAxis (3, 0.5f);
        juce::MouseWheelDetails details {};
        details.deltaX = r.deltaX;
        details.deltaY = r.deltaY;
        auto at = Mouse (p).at (rig.at (0.3f, 0.6f)).noButton();
        if (r.shift)
            at.shift();
        p.mouseWheelMove (at.build(), details);
        EXPECT_NEAR (rig.pad.axis (r.axis).getValue(), r.value, 1.0e-6f);
        EXPECT_EQ (rig.pad.axis (r.axis == z ? w : z).getValue(), 0.5f);
        EXPECT_TRUE (rig.pad.host.begins.empty()); // the engine makes the touch
    }

    PanelRig rig;
    rig.pad.moveAxis (2, 0.5f);
    // x 100 is left of the pad's edge at 218. This turn and the one in CORNERS share a single
    // check at the end, since both must leave Z at 0.5.
    wheel (*rig, { 100.0f, 250.0f }, 0.4f); // outside the pad
    rig.click (rig->modeKey);
    wheel (*rig, rig.at (0.5f, 0.5f), 0.4f); // CORNERS
    EXPECT_EQ (rig.pad.axis (2).getValue(), 0.5f);
}

//==============================================================================
TEST (PanelTick, TheFirstTickWritesOnePointAndRefreshesAndAStillDotAddsNone)
{
    PanelRig rig;
    auto& p = *rig;
    auto& engine = rig.engine();

    // Changed behind the panel's back, with no change counted: only the first tick's refresh shows it.
    const auto counted = engine.changes;
    // Writing the property raises the engine's count of changes, so the count is put back. The
    // panel then has no sign of the change and can only show it by refreshing on its first tick
    // regardless.
    rig.pad.pad().setProperty ("hold", true, nullptr);
    engine.changes = counted;
    ASSERT_EQ (p.seenChanges, -1);
    ASSERT_FALSE (p.holdKey.getToggleState());

    p.timerCallback();
    // trailHead is the slot the next point goes into: the first point sits in slot 0 and the head
    // moves on to 1.
    EXPECT_EQ (p.trailHead, 1);
    EXPECT_EQ (p.trail[0].x, 0.5f);
    EXPECT_EQ (p.trail[0].y, 0.5f);
    // Each tick adds 0.04 to a point's age, and a new point is already aged by the tick that
    // writes it. Age 1 means faded out, which is also how unused slots start.
    EXPECT_FLOAT_EQ (p.trail[0].age, 0.04f);
    EXPECT_EQ (p.trail[1].age, 1.0f);
    EXPECT_EQ (p.seenChanges, engine.changes);
    EXPECT_TRUE (p.holdKey.getToggleState());

    // With the first tick this makes 31, and 31 times 0.04 would be 1.24. The age stops at 1, and
    // since the dot has not moved the head stays where it was.
    for (int i = 0; i < 30; ++i)
        p.timerCallback();
    EXPECT_EQ (p.trailHead, 1);
    EXPECT_EQ (p.trail[0].age, 1.0f);

    // A change elsewhere shows within one tick; so does a moved dot.
    engine.setDrive (true);
    rig.pad.moveAxis (0, 0.25f);
    p.timerCallback();
    EXPECT_EQ (p.driveKey.getButtonText(), "DRIVE ON");
    EXPECT_EQ (p.trailHead, 2);
    EXPECT_EQ (p.trail[1].x, 0.25f);
    EXPECT_EQ (p.lastDot, juce::Point<float> (0.25f, 0.5f));
}

// Every step moves the dot to a new x, so each of the 40 ticks writes one point. Points 33 to 40
// overwrite slots 0 to 7, leaving the head at 8, on the oldest point that survives.
TEST (PanelTick, TheTrailIsARingOfThirtyTwo)
{
    PanelRig rig;
    auto& p = *rig;
    for (int i = 0; i < 40; ++i)
    {
        rig.pad.moveAxis (0, (float) i / 40.0f);
        p.timerCallback();
    }
    EXPECT_EQ (p.trailHead, 40 % 32);
    EXPECT_EQ (p.trail[7].x, 39.0f / 40.0f); // the 40th point went into slot 7
    EXPECT_EQ (p.trail[8].x, 8.0f / 40.0f);  // the oldest left: the 9th
}

TEST (PanelTick, TheOwnTimerRunsTheTickEvery33Milliseconds)
{
    PanelRig rig;
    // Building the panel runs no tick by itself; the first one has to come through the message
    // loop.
    ASSERT_EQ (rig->trailHead, 0);
    // The dot stands still, so later ticks add no points and the head stays at 1. Waiting for
    // exactly 1 therefore cannot miss its moment if several ticks run in one go.
    EXPECT_TRUE (pumpUntil ([&] { return rig->trailHead == 1; }));
}

//==============================================================================
TEST (PanelEscape, BareEscapeAsksTheOwnerToCloseAndAnythingElseIsPassedOn)
{
    PanelRig rig;
    auto& p = *rig;
    const juce::KeyPress esc (juce::KeyPress::escapeKey);
    // Without a hook the key is reported as unused, so it can travel on to whoever else wants it.
    EXPECT_FALSE (p.keyPressed (esc)); // no hook yet

    int asked = 0;
    p.onClose = [&] { ++asked; };
    // On platforms other than macOS the command modifier is the same bit as Control, so one of
    // these rows simply repeats there.
    for (const int mods : { juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::shiftModifier,
                            juce::ModifierKeys::altModifier, juce::ModifierKeys::commandModifier })
        EXPECT_FALSE (p.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys (mods), 0))) << mods;
    EXPECT_FALSE (p.keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (p.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (asked, 0);
    EXPECT_TRUE (p.keyPressed (esc));
    EXPECT_EQ (asked, 1);
}

TEST (PanelEscape, AClosePostedByTheHookDeletesThePanelOnlyAfterTheKeyHasReturned)
{
    PanelRig rig;
    // As the owner does: post the close, and act only while the dock is still open.
    rig->onClose = [&rig] {
        // Deleting the panel inside the hook would destroy it while its own keyPressed is still
        // running. The posted call refers to the rig, so the test has to pump messages until it
        // has run, before the rig goes out of scope.
        juce::MessageManager::callAsync ([&rig] { rig.panel = nullptr; });
    };
    rig->mouseDown (MouseEventBuilder (*rig).at (rig.at (0.2f, 0.2f)).build()); // a hand on the pad
    EXPECT_TRUE (rig->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    ASSERT_NE (rig.panel, nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return rig.panel == nullptr; }));
    // The panel went away with the hand still down and no release will ever arrive, so its
    // deletion has to end the drag and close the gestures.
    EXPECT_FALSE (rig.engine().dragging);
    EXPECT_TRUE (rig.pad.host.balanced());
}

//==============================================================================
TEST (PanelLifetime, DeletedMidPressTheHandIsLetGoAndTheEngineDrivesAgain)
{
    const struct
    {
        const char* name;
        int keys;
        bool hold, drive;
    } rows[] = {
        { "X and Y", 0, false, false },
        { "Z", alt, false, false },
        { "W, HOLD", shift, true, false },
        { "X and Y, DRIVE", 0, false, true },
    };
    // Each row presses, drags and ticks, so that a drag and a touch are both open when the panel
    // is deleted. The engine outlives the panel and must then carry on as if the hand had let go.
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        PanelRig rig;
        auto& engine = rig.engine();
        engine.setHold (r.hold);
        engine.setDrive (r.drive);
        auto& p = *rig;
        const auto from = rig.at (0.3f, 0.3f);
        p.mouseDown (Mouse (p).at (from).keys (r.keys).build());
        p.mouseDrag (Mouse (p).at (from.translated (40, -40)).pressedAt (from).keys (r.keys).build());
        rig.pad.tick();
        ASSERT_TRUE (engine.dragging);
        ASSERT_TRUE (engine.touchOpen);

        rig.panel = nullptr;
        EXPECT_FALSE (engine.dragging);
        EXPECT_FALSE (engine.touchOpen);
        EXPECT_TRUE (rig.pad.host.balanced());

        if (r.drive)
        {
            const auto x = rig.pad.axis (0).getValue();
            // The drive advances by the time since the last tick. Setting that time back by 100 ms
            // gives the dot a visible distance to travel without making the test wait.
            engine.lastTickMs = juce::Time::getMillisecondCounterHiRes() - 100.0;
            rig.pad.tick();
            EXPECT_NE (rig.pad.axis (0).getValue(), x); // the drive moves the dot again
        }
        else
        {
            // A move from elsewhere opens a touch on the next tick. After the touch is aged, the
            // following tick closes it, which shows that the engine no longer believes a hand is
            // holding it open.
            rig.pad.moveAxis (0, 0.9f);
            rig.pad.tick();
            EXPECT_TRUE (engine.touchOpen);
            rig.pad.ageTouch();
            rig.pad.tick();
            EXPECT_FALSE (engine.touchOpen); // and closes touches by idle again
        }
        EXPECT_TRUE (rig.pad.host.balanced());
    }
}

//==============================================================================
TEST (PanelSmallPad, APadWithNoRoomToHoldAPointIgnoresTheHandAndTheWheel)
{
    // The pad is the panel less 368 in width and 54 in height: 380 leaves a width of 12, 70 leaves
    // a height of 16, and 384 by 70 leaves 16 by 16. None of these has room inside its margins.
    const struct
    {
        const char* name;
        int width, height;
    } rows[] = {
        { "0 x 0", 0, 0 },
        { "no inner width", 380, 300 },
        { "no inner height", 700, 70 },
        { "a pad of 16 by 16", 384, 70 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        PanelRig rig;
        auto& p = *rig;
        p.setSize (r.width, r.height);
        const auto inner = vesk::pad::PadCoordinates (p.padArea);
        // Confirms that the chosen sizes really leave no room, so the rows keep testing this case
        // if the margins ever change.
        ASSERT_FALSE (inner.holdsPoints());
        // Four different values away from the ends, so that a reset, a clamp or a division by a
        // zero size would show on any axis.
        const float start[] { 0.3f, 0.6f, 0.2f, 0.7f };
        for (int i = 0; i < 4; ++i)
            rig.pad.moveAxis (i, start[i]);

        const auto middle = p.padArea.getCentre().toFloat();
        for (const int keys : { 0, alt, shift })
        {
            p.mouseDown (Mouse (p).at (middle).keys (keys).build());
            p.mouseDrag (Mouse (p).at (middle + juce::Point<float> (30.0f, -30.0f)).pressedAt (middle).keys (keys).build());
            p.mouseUp (Mouse (p).at (middle).keys (keys).build());
            wheel (p, middle, 0.5f);
        }
        p.timerCallback();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_TRUE (std::isfinite (rig.pad.axis (i).getValue()));
            EXPECT_EQ (rig.pad.axis (i).getValue(), start[i]) << i;
        }
        EXPECT_FALSE (rig.engine().dragging);
        EXPECT_TRUE (rig.pad.host.begins.empty());
    }
}

// Here the press is accepted while there is room and the space vanishes afterwards. Drags must
// then change nothing, but the release still has to end the hold, whatever size the panel has by
// then.
TEST (PanelSmallPad, APanelSqueezedUnderTheHandHoldsStillAndLetsGoCleanly)
{
    PanelRig rig;
    auto& p = *rig;
    const auto from = rig.at (0.4f, 0.4f);
    p.mouseDown (Mouse (p).at (from).build());
    // Read after the press, because the press itself has already moved the dot to the pointer.
    const auto x = rig.pad.axis (0).getValue(), y = rig.pad.axis (1).getValue();
    p.setSize (0, 0);
    p.mouseDrag (Mouse (p).at (from.translated (50, 50)).pressedAt (from).build());
    EXPECT_EQ (rig.pad.axis (0).getValue(), x);
    EXPECT_EQ (rig.pad.axis (1).getValue(), y);
    p.mouseUp (Mouse (p).at (from).build());
    EXPECT_FALSE (rig.engine().dragging);
    EXPECT_TRUE (rig.pad.host.balanced());
}

} // namespace
