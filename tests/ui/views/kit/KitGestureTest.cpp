// The kit grid's presses, drags and releases on the steps, each gesture read as the cells
// it hands over and the undo step's name, and the presses on the name column and the
// popup clicks. Option is the alt key; a popup is the right button or the left with Ctrl.
#include "tests/ui/views/kit/KitGrid.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using ui::KitView;

// Bits, joined with | where a case holds both keys; 0 is no key.
constexpr int shift = MouseEventBuilder::shiftKey, option = MouseEventBuilder::altKey;

// Where a drag goes: a step's column (its cell's centre), the press's own x, or beyond
// either end of the grid; dy from the press.
constexpr int stay = -1, farLeft = -2, farRight = -3;
// The markers above are negative so that they cannot be taken for a step's column, 0 to 15. Each
// `dy` counts from the press, not from the move before, and is positive downward: { stay, 30 }
// then { 5, 30 } is a level second move.
struct Move
{
    int column;
    float dy;
};

// The defaults are a step that is off, at full chance and untransposed. A case lists the fields
// only as far as it needs, so { 0.72f } is an on step with chance 1 and pitch 0.
struct Cell
{
    float level = 0.0f, chance = 1.0f, pitch = 0.0f;
};

struct GestureCase
{
    const char* what;
    // 0 is LOUD, 1 CHANCE and 2 PITCH; the same number is the last field of each expected edit.
    int lane;
    int step; // on the first row
    Cell before;
    int keys;
    std::vector<Move> moves;
    // In the order they must arrive, each as pad, step, value, lane. An empty list means that no
    // cell is handed over, yet the gesture must still start once and end with its name.
    std::vector<StepEdit> edits;
    // Names count pads and steps from 1, the indexes from 0. A painted count takes in the start
    // even when the start itself was not handed over: a CHANCE drag from step index 2 that edits
    // only 3 and 4 is PAINTED 3.
    const char* name;
};

// Edits in the LOUD lane of the first row, one for each entry. A step listed twice is two edits:
// loud ({ 0, 0 }, 0.47f) expects the same value from both of two moves.
std::vector<StepEdit> loud (std::initializer_list<int> steps, float value)
{
    std::vector<StepEdit> out;
    for (const auto s : steps)
        out.push_back ({ 0, s, value, 0 });
    return out;
}

// `a` is a copy, so it can be extended and returned. It serves the cases where the press and the
// drag after it hand over different values.
std::vector<StepEdit> joined (std::vector<StepEdit> a, const std::vector<StepEdit>& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

const GestureCase gestures[] = {
    // LOUD presses: the keys choose the loudness; a press on a step already there turns it off.
    { "plain click, step off", 0, 0, {}, 0, {}, loud ({ 0 }, 0.72f), "PATTERN  1 STEP 1 ON" },
    { "plain click, step on", 0, 0, { 0.72f }, 0, {}, loud ({ 0 }, 0.0f), "PATTERN  1 STEP 1 OFF" },
    { "shift, step off", 0, 0, {}, shift, {}, loud ({ 0 }, 0.95f), "PATTERN  1 STEP 1 ON" },
    { "shift, step at 0.72", 0, 0, { 0.72f }, shift, {}, loud ({ 0 }, 0.95f), "PATTERN  1 STEP 1 ON" },
    { "shift, step at 0.95", 0, 0, { 0.95f }, shift, {}, loud ({ 0 }, 0.0f), "PATTERN  1 STEP 1 OFF" },
    { "shift, step within 0.01 of 0.95", 0, 0, { 0.945f }, shift, {}, loud ({ 0 }, 0.0f), "PATTERN  1 STEP 1 OFF" },
    { "option, step off", 0, 0, {}, option, {}, loud ({ 0 }, 0.42f), "PATTERN  1 STEP 1 ON" },
    { "option, step at 0.42", 0, 0, { 0.42f }, option, {}, loud ({ 0 }, 0.0f), "PATTERN  1 STEP 1 OFF" },
    { "option, step at 0.72", 0, 0, { 0.72f }, option, {}, loud ({ 0 }, 0.42f), "PATTERN  1 STEP 1 ON" },
    { "shift wins over option", 0, 0, {}, shift | option, {}, loud ({ 0 }, 0.95f), "PATTERN  1 STEP 1 ON" },

    // LOUD vertical drag: only past 5 px, in the pressed column, on a step the press left on.
    { "off step dragged 30 px down, then sideways", 0, 0, {}, 0, { { stay, 30.0f }, { 5, 30.0f } },
      joined (loud ({ 0 }, 0.72f), loud ({ 0, 0 }, 0.47f)), "PATTERN  1 STEP 1 AT 47%" },
    { "a press that turns a step off never adjusts", 0, 0, { 0.72f }, 0, { { stay, 30.0f } }, loud ({ 0 }, 0.0f),
      "PATTERN  1 STEP 1 OFF" },
    { "5 px is not a vertical drag", 0, 0, {}, 0, { { stay, 5.0f } }, loud ({ 0 }, 0.72f), "PATTERN  1 STEP 1 ON" },
    { "6 px is", 0, 0, {}, 0, { { stay, 6.0f } }, joined (loud ({ 0 }, 0.72f), loud ({ 0 }, 0.67f)),
      "PATTERN  1 STEP 1 AT 67%" },
    { "upward is louder", 0, 0, {}, 0, { { stay, -6.0f } }, joined (loud ({ 0 }, 0.72f), loud ({ 0 }, 0.77f)),
      "PATTERN  1 STEP 1 AT 77%" },
    { "never above 1", 0, 0, {}, 0, { { stay, -60.0f } }, joined (loud ({ 0 }, 0.72f), loud ({ 0 }, 1.0f)),
      "PATTERN  1 STEP 1 AT 100%" },
    { "never below 0.05", 0, 0, {}, 0, { { stay, 110.0f } }, joined (loud ({ 0 }, 0.72f), loud ({ 0 }, 0.05f)),
      "PATTERN  1 STEP 1 AT 5%" },

    // LOUD painting along the row: every step reached, going back counted again.
    { "index 2 to 9 and back to 5", 0, 2, {}, 0, { { 9, 0.0f }, { 5, 0.0f } },
      loud ({ 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 6, 5 }, 0.72f), "PATTERN  1 PAINTED 12 ON" },
    { "from an on step, off", 0, 2, { 0.72f }, 0, { { 4, 0.0f } }, loud ({ 2, 3, 4 }, 0.0f), "PATTERN  1 PAINTED 3 OFF" },
    { "sideways first: no vertical drag, and the row stays", 0, 5, {}, 0, { { 6, 0.0f }, { 8, 80.0f } },
      loud ({ 5, 6, 7, 8 }, 0.72f), "PATTERN  1 PAINTED 4 ON" },
    { "back to the start, then down", 0, 5, {}, 0, { { 6, 0.0f }, { 5, 0.0f }, { 5, 30.0f } }, loud ({ 5, 6, 5 }, 0.72f),
      "PATTERN  1 PAINTED 3 ON" },
    { "left of the grid stops at step index 0", 0, 5, {}, 0, { { farLeft, 0.0f } }, loud ({ 5, 4, 3, 2, 1, 0 }, 0.72f),
      "PATTERN  1 PAINTED 6 ON" },
    { "right of the grid stops at step index 15", 0, 5, {}, 0, { { farRight, 0.0f } },
      loud ({ 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 }, 0.72f), "PATTERN  1 PAINTED 11 ON" },

    // CHANCE: a click acts at the release, a quarter down; option goes back to always.
    { "chance click from 1", 1, 0, { 0.0f, 1.0f }, 0, {}, { { 0, 0, 0.75f, 1 } }, "PATTERN  1 STEP 1 CHANCE 75%" },
    { "chance click from 0.75", 1, 0, { 0.0f, 0.75f }, 0, {}, { { 0, 0, 0.5f, 1 } }, "PATTERN  1 STEP 1 CHANCE 50%" },
    { "chance click from 0.5", 1, 0, { 0.0f, 0.5f }, 0, {}, { { 0, 0, 0.25f, 1 } }, "PATTERN  1 STEP 1 CHANCE 25%" },
    { "chance click from 0.25", 1, 0, { 0.0f, 0.25f }, 0, {}, { { 0, 0, 1.0f, 1 } }, "PATTERN  1 STEP 1 CHANCE 100%" },
    { "chance 0.8 is not above 0.8", 1, 0, { 0.0f, 0.8f }, 0, {}, { { 0, 0, 0.5f, 1 } }, "PATTERN  1 STEP 1 CHANCE 50%" },
    { "chance 0.31", 1, 0, { 0.0f, 0.31f }, 0, {}, { { 0, 0, 0.25f, 1 } }, "PATTERN  1 STEP 1 CHANCE 25%" },
    { "chance 0.3", 1, 0, { 0.0f, 0.3f }, 0, {}, { { 0, 0, 1.0f, 1 } }, "PATTERN  1 STEP 1 CHANCE 100%" },
    { "option-click on chance", 1, 0, { 0.72f, 0.5f }, option, {}, { { 0, 0, 1.0f, 1 } },
      "PATTERN  1 STEP 1 CHANCE 100%" },
    { "3 px in CHANCE is still a click", 1, 0, {}, 0, { { stay, 3.0f } }, { { 0, 0, 0.75f, 1 } },
      "PATTERN  1 STEP 1 CHANCE 75%" },
    { "4 px in CHANCE drags", 1, 0, {}, 0, { { stay, 4.0f } }, { { 0, 0, 1.0f - 4.0f / 120.0f, 1 } },
      "PATTERN  1 STEP 1 CHANCE 97%" },
    { "chance no higher than 1", 1, 0, { 0.0f, 0.9f }, 0, { { stay, -30.0f } }, { { 0, 0, 1.0f, 1 } },
      "PATTERN  1 STEP 1 CHANCE 100%" },
    { "chance no lower than 0", 1, 0, {}, 0, { { stay, 200.0f } }, { { 0, 0, 0.0f, 1 } }, "PATTERN  1 STEP 1 CHANCE 0%" },
    { "chance set, then given along the row", 1, 2, { 0.72f, 0.5f }, 0, { { stay, -12.0f }, { 4, -12.0f } },
      { { 0, 2, 0.6f, 1 }, { 0, 3, 0.6f, 1 }, { 0, 4, 0.6f, 1 } }, "PATTERN  1 PAINTED 3 CHANCE 60%" },
    { "along with no vertical move: the start's own chance", 1, 2, { 0.0f, 0.5f }, 0, { { 4, 0.0f } },
      { { 0, 3, 0.5f, 1 }, { 0, 4, 0.5f, 1 } }, "PATTERN  1 PAINTED 3 CHANCE 50%" },

    // PITCH: a plain click changes nothing, option goes back to 0; 6 px a semitone.
    { "plain click in PITCH", 2, 0, { 0.72f, 1.0f, 5.0f }, 0, {}, {}, "PATTERN  1 STEP 1 PITCH 5 ST" },
    { "option-click in PITCH", 2, 0, { 0.72f, 1.0f, 5.0f }, option, {}, { { 0, 0, 0.0f, 2 } },
      "PATTERN  1 STEP 1 PITCH 0 ST" },
    { "3 px in PITCH is still a click", 2, 0, {}, 0, { { stay, -3.0f } }, {}, "PATTERN  1 STEP 1 PITCH 0 ST" },
    { "4 px in PITCH drags", 2, 0, {}, 0, { { stay, -4.0f } }, { { 0, 0, 1.0f, 2 } }, "PATTERN  1 STEP 1 PITCH 1 ST" },
    { "down is lower", 2, 0, {}, 0, { { stay, 40.0f } }, { { 0, 0, -7.0f, 2 } }, "PATTERN  1 STEP 1 PITCH -7 ST" },
    { "halves away from zero, up", 2, 0, {}, 0, { { stay, -9.0f } }, { { 0, 0, 2.0f, 2 } }, "PATTERN  1 STEP 1 PITCH 2 ST" },
    { "halves away from zero, down", 2, 0, {}, 0, { { stay, 9.0f } }, { { 0, 0, -2.0f, 2 } },
      "PATTERN  1 STEP 1 PITCH -2 ST" },
    { "no higher than 12", 2, 0, {}, 0, { { stay, -100.0f } }, { { 0, 0, 12.0f, 2 } }, "PATTERN  1 STEP 1 PITCH 12 ST" },
    { "pitch set, then given along the row", 2, 1, {}, 0, { { stay, -13.0f }, { 3, -13.0f } },
      { { 0, 1, 2.0f, 2 }, { 0, 2, 2.0f, 2 }, { 0, 3, 2.0f, 2 } }, "PATTERN  1 PAINTED 3 PITCH 2 ST" },
};

float xOf (const KitGrid& grid, int column, float pressX)
{
    // The markers are dealt with first, so centreOf is never asked for a negative column. Keeping
    // the press's own x makes the move purely vertical.
    if (column == stay)
        return pressX;
    if (column == farLeft)
        return -40.0f;
    // Past the last column, which starts at 639 and is 30 wide.
    if (column == farRight)
        return 720.0f;
    // Only x is used, and that is the same in every row, so row 0 will do.
    return grid.centreOf (0, column).x;
}

TEST (KitGesture, EachGestureHandsOverItsCellsAndItsName)
{
    for (const auto& c : gestures)
    {
        SCOPED_TRACE (c.what);
        // A fresh grid for each case, so the counts, edits and names below belong to one gesture.
        KitGrid grid;
        grid.view.lane = c.lane;
        // The step's state has to be in place before the press, which reads it to choose between
        // on and off and to find the value a drag starts from.
        grid.pattern.level[0][c.step] = c.before.level;
        grid.pattern.chance[0][c.step] = c.before.chance;
        grid.pattern.pitch[0][c.step] = c.before.pitch;

        const auto press = grid.centreOf (0, c.step);
        grid.view.mouseDown (grid.event (press, press, c.keys));
        for (const auto& m : c.moves)
            grid.view.mouseDrag (grid.event ({ xOf (grid, m.column, press.x), press.y + m.dy }, press, c.keys));
        // The release comes where the last move ended, or on the press when there was none, so it
        // adds no movement of its own.
        const auto end = c.moves.empty() ? press
                                         : juce::Point<float> (xOf (grid, c.moves.back().column, press.x),
                                                               press.y + c.moves.back().dy);
        grid.view.mouseUp (grid.event (end, press, c.keys));

        // One start even for a gesture without edits, such as a plain click in PITCH.
        EXPECT_EQ (grid.dragStarts, 1);
        // ASSERT, because the loop indexes both lists by the expected size.
        ASSERT_EQ (grid.edits.size(), c.edits.size());
        for (size_t i = 0; i < c.edits.size(); ++i)
        {
            const auto& got = grid.edits[i];
            const auto& want = c.edits[i];
            EXPECT_EQ (got.pad, want.pad) << "edit " << i;
            EXPECT_EQ (got.step, want.step) << "edit " << i;
            // Dragged values are quotients that a float cannot hold exactly, such as 1 - 4 / 120 =
            // 0.96667.
            EXPECT_NEAR (got.value, want.value, 1.0e-5f) << "edit " << i;
            EXPECT_EQ (got.lane, want.lane) << "edit " << i;
        }
        // Comparing the whole list also checks that the gesture ended exactly once.
        EXPECT_EQ (grid.names, juce::StringArray (c.name));
    }
}

TEST (KitGesture, ClickingAChanceStepCyclesAndOptionResetsIt)
{
    KitGrid grid;
    grid.view.lane = KitView::chance;
    std::vector<float> seen;
    // Each click starts from the chance the one before left in the pattern. The fourth is back at
    // 1 and the fifth begins the round again. Quarters are exact in a float, so the values can be
    // compared with ==.
    for (int i = 0; i < 5; ++i)
    {
        grid.click (3, 9);
        seen.push_back (grid.pattern.chance[3][9]);
    }
    EXPECT_EQ (seen, (std::vector<float> { 0.75f, 0.5f, 0.25f, 1.0f, 0.75f }));

    // The chance is 0.75 at this point, so a plain click would give 0.5; only the reset gives 1.
    grid.click (3, 9, option);
    EXPECT_EQ (grid.pattern.chance[3][9], 1.0f);
    // Index 5 is the sixth gesture, after the five clicks of the loop.
    EXPECT_EQ (grid.names[5], "PATTERN  4 STEP 10 CHANCE 100%");
    // The chance lane never touches the loudness.
    EXPECT_EQ (grid.pattern.level[3][9], 0.0f);
}

TEST (KitGesture, TheGestureKeepsToTheRowItStartedIn)
{
    KitGrid grid;
    const auto press = grid.centreOf (6, 2);
    grid.view.mouseDown (grid.event (press, press));
    grid.view.mouseDrag (grid.event (grid.centreOf (6, 3), press));
    // This move jumps from column 3 to 5, and column 4 must be filled in. With the press on 2 that
    // makes the four edits below, all on pad 6 although the pointer is now above row 0.
    grid.view.mouseDrag (grid.event ({ grid.centreOf (0, 5).x, -30.0f }, press)); // above the grid
    grid.view.mouseUp (grid.event ({ grid.centreOf (0, 5).x, -30.0f }, press));
    ASSERT_EQ (grid.edits.size(), 4u);
    for (const auto& e : grid.edits)
        EXPECT_EQ (e.pad, 6);
    EXPECT_EQ (grid.names, juce::StringArray ("PATTERN  7 PAINTED 4 ON"));
}

TEST (KitGesture, DragsAndReleasesWithoutAGestureDoNothing)
{
    KitGrid grid;
    const auto at = grid.centreOf (0, 3);
    // No mouseDown has come before this, so there is no gesture to carry on.
    grid.view.mouseDrag (grid.event (grid.centreOf (0, 6), at));
    grid.view.mouseUp (grid.event (grid.centreOf (0, 6), at));

    // A pad struck in the name column: the drag over the steps paints nothing.
    const juce::Point<float> name (80.0f, at.y);
    // The press decides what the whole gesture is. Here it belongs to the name column, so moving
    // over the steps later must not turn it into painting.
    grid.view.mouseDown (grid.event (name, name));
    grid.view.mouseDrag (grid.event (grid.centreOf (0, 6), name));
    grid.view.mouseUp (grid.event (grid.centreOf (0, 6), name));

    EXPECT_TRUE (grid.edits.empty());
    EXPECT_TRUE (grid.names.isEmpty());
    // No start either: a start without an end would leave an undo step open.
    EXPECT_EQ (grid.dragStarts, 0);
}

//==============================================================================
// Every hook call, as text.
struct Recorded : KitGrid
{
    // Assigning a hook replaces whatever KitGrid had set on it, so tests on a Recorded grid read
    // `log` for these calls. The hooks hold `this`, so the object has to stay where it was built.
    Recorded()
    {
        // A local of the constructor, so the two menu hooks capture it by value; a reference would
        // dangle once the constructor returns.
        const auto at = [] (juce::Point<int> p) { return " (" + juce::String (p.x) + ", " + juce::String (p.y) + ")"; };
        view.onPadStrike = [this] (int pad, float v) { log.add ("strike " + juce::String (pad) + " " + juce::String (v)); };
        view.onPadRelease = [this] (int pad) { log.add ("release " + juce::String (pad)); };
        view.onPadLight = [this] (int pad) { log.add ("light " + juce::String (pad)); };
        view.onPadMenu = [this, at] (int pad, juce::Point<int> p) { log.add ("pad menu " + juce::String (pad) + at (p)); };
        view.onStepMenu = [this, at] (int pad, int step, juce::Point<int> p) {
            log.add ("step menu " + juce::String (pad) + " " + juce::String (step) + at (p));
        };
        view.onDragStart = [this] { log.add ("start"); };
        view.onStepEdit = [this] (int pad, int step, float v, int lane) {
            log.add ("edit " + juce::String (pad) + " " + juce::String (step) + " " + juce::String (v) + " "
                     + juce::String (lane));
        };
        view.onDragEnd = [this] (const juce::String& name) { log.add ("end " + name); };
    }
    // One list for all the hooks, so the order between different hooks is checked too: start,
    // edit, end.
    juce::StringArray log;
};

enum class Press
{
    left,
    right,
    ctrlLeft
};

TEST (KitGesture, PressesAndPopupClicksReachTheirHooks)
{
    KitGrid probe;
    // The lamp cases are placed relative to `ly`, but one expected log spells out y 96, which is
    // 90 + 6. The ASSERT below stops the test if the two no longer agree.
    const auto ly = probe.view.lampTop (4); // 90
    ASSERT_EQ (ly, 90);
    // Taken from the view so that the menu's expected position follows the layout.
    const auto step = probe.view.cellBounds (5, 9);

    // A row is 21.5 px from the next, so y 50 is pad 2 and y 75 is pad 3. The lamp of pad 4
    // answers from x 2 to 19 and from `ly` - 3 to `ly` + 14; one pixel beyond, the press strikes
    // the pad. At y 21 the first row has ended and the second, from 21.5, has not begun. The first
    // step is drawn from x 158 but already takes a press at 157, while 153 belongs to nothing.
    const struct
    {
        const char* what;
        juce::Point<int> at;
        Press press;
        int keys;
        juce::StringArray log;
    } cases[] = {
        { "a pad's name strikes it", { 80, 50 }, Press::left, 0, { "strike 2 0.85", "release 2" } },
        { "right-click on a name", { 80, 75 }, Press::right, 0, { "pad menu 3 (80, 75)" } },
        { "ctrl-click on a name", { 80, 75 }, Press::ctrlLeft, 0, { "pad menu 3 (80, 75)" } },
        { "the lamp", { 11, ly + 6 }, Press::left, 0, { "light 4" } },
        { "the lamp's top left", { 2, ly - 3 }, Press::left, 0, { "light 4" } },
        { "the lamp's bottom right", { 19, ly + 14 }, Press::left, 0, { "light 4" } },
        { "right of the lamp", { 20, ly + 6 }, Press::left, 0, { "strike 4 0.85", "release 4" } },
        { "left of the lamp", { 1, ly + 6 }, Press::left, 0, { "strike 4 0.85", "release 4" } },
        { "below the lamp", { 11, ly + 15 }, Press::left, 0, { "strike 4 0.85", "release 4" } },
        { "right-click on the lamp opens the pad's menu", { 11, ly + 6 }, Press::right, 0, { "pad menu 4 (11, 96)" } },
        { "right-click on a step", step.getCentre(), Press::right, 0,
          { "step menu 5 9 (" + juce::String (step.getCentreX()) + ", " + juce::String (step.getCentreY()) + ")" } },
        { "ctrl-click on a step, shift too", step.getCentre(), Press::ctrlLeft, shift,
          { "step menu 5 9 (" + juce::String (step.getCentreX()) + ", " + juce::String (step.getCentreY()) + ")" } },
        { "between the names and the steps", { 153, 30 }, Press::left, 0, {} },
        { "the grown edge of the first step", { 157, 30 }, Press::left, 0,
          { "start", "edit 1 0 0.72 0", "end PATTERN  2 STEP 1 ON" } },
        { "the gap between two rows", { 200, 21 }, Press::left, 0, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Recorded grid;
        // Press and release are built from the same builder, so both have the same place, button
        // and keys.
        auto b = MouseEventBuilder (grid.view).at (c.at.toFloat()).keys (c.keys);
        if (c.press == Press::right)
            b.right();
        if (c.press == Press::ctrlLeft)
            b.ctrl();
        grid.view.mouseDown (b.build());
        grid.view.mouseUp (b.build());
        // The whole log is compared, so a stray extra call fails as well, and an empty log means
        // the press reached no hook.
        EXPECT_EQ (grid.log, c.log);
    }
}

TEST (KitGesture, ViewWithNoHooksTakesEveryGesture)
{
    // Neither hooks nor a pattern are set, so every gesture below has to cope with both missing.
    KitView view;
    view.setBounds (0, 0, 668, 170);
    for (const int lane : { 0, 1, 2 })
    {
        view.lane = lane;
        // One point for each kind of target: the first pad's lamp, its name, and a step in the
        // second row.
        for (const auto& at : { juce::Point<float> (11, 10), { 80, 10 }, { 300, 30 } })
        {
            drag (view, at, at + juce::Point<float> (120.0f, 40.0f));
            click (view, at, MouseEventBuilder::altKey);
            click (view, at, 0, true);
        }
    }
    // ARGB and cleared to begin with, so any pixel whose alpha is not 0 after painting was drawn
    // by the view.
    juce::Image image (juce::Image::ARGB, 668, 170, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    view.paintEntireComponent (g, false);
    // Every seventh pixel each way is enough to catch a cell, which is about 30 x 20.
    for (int y = 0; y < 170; y += 7)
        for (int x = 0; x < 668; x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << "with no pattern nothing is drawn";
}

//==============================================================================
TEST (KitGeometry, RowsColumnsAndTheDragColumn)
{
    KitGrid grid;
    auto& v = grid.view;
    // The pitch is the height and a gap of 2. Eight such rows with seven gaps come to 156 + 14 =
    // 170, the height the view is given in the test above.
    EXPECT_FLOAT_EQ (v.rowHeight(), 19.5f);
    EXPECT_FLOAT_EQ (v.rowPitch(), 21.5f);
    EXPECT_FLOAT_EQ (v.columnWidth(), 31.875f);

    // The column width alone does not give these: 158 + 8 x 31.875 is 413, but step index 8 starts
    // at 415. Anything that turns an x into a step has to allow for that extra space, as columnAt
    // does below.
    const std::pair<int, int> lefts[] = { { 0, 158 }, { 1, 190 }, { 2, 222 }, { 3, 254 }, { 8, 415 }, { 15, 639 } };
    for (const auto& [s, x] : lefts)
    {
        EXPECT_EQ (v.cellBounds (0, s), juce::Rectangle<int> (x, 0, 30, 20)) << "step index " << s;
        // Two and four row pitches of 21.5; the lamp's top is 4 further down, so 47 in row 2.
        EXPECT_EQ (v.cellBounds (2, s).getY(), 43);
        EXPECT_EQ (v.cellBounds (4, s).getY(), 86);
    }
    EXPECT_EQ (v.lampTop (0), 4);
    EXPECT_EQ (v.lampTop (2), 47);

    // A column runs from its own left edge to the next one's, so the gap after a cell belongs to
    // the cell: step index 0 ends at 188, yet 189.9 is still column 0. Beyond the grid the result
    // is held at 0 or 15, which is what lets a drag past either end stop at the last step there.
    const std::pair<float, int> columns[] = { { -50.0f, 0 }, { 189.9f, 0 }, { 190.0f, 1 }, { 414.9f, 7 },
                                              { 415.0f, 8 }, { 638.9f, 14 }, { 639.0f, 15 }, { 900.0f, 15 } };
    for (const auto& [x, column] : columns)
        EXPECT_EQ (v.columnAt (x), column) << "x " << x;
}

} // namespace
