// The PAD, STEP and CLEAR menus walked as built, and each choice carried out on a real
// processor: the undo steps it makes, the pattern and values it leaves, what it says.
#include "editor/kit/PatternMenus.h"
#include "editor/params/LiveValues.h"

#include "tests/editor/support/EditorRig.h"
#include "tests/support/MenuWalker.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

// Goes over all of Pattern::steps, not only the row's length, so a level left past a short row
// shows up here too. The numbers are 1-based as in the menus: a level at index 4 is returned as
// "5".
juce::StringArray lit (const Pattern& pattern, int pad)
{
    juce::StringArray steps;
    for (int s = 0; s < Pattern::steps; ++s)
        if (pattern.level[pad][s] > 0.0f)
            steps.add (juce::String (s + 1));
    return steps;
}

// The labels come newest first, so index 0 is the last thing done. With no history the StringArray
// hands back an empty string, which makes a comparison fail instead of crashing the test.
juce::String newest (VeskTolvaneProcessor& p)
{
    return undoLabels (p.undoManager)[0];
}

// Each transaction has one description, so this counts how many times undo could be pressed, not
// how many values changed.
int stepCount (VeskTolvaneProcessor& p)
{
    return p.undoManager.getUndoDescriptions().size();
}

// Gives the first body of every pad a name of its own, so that menu texts with part names can be
// written out in full.
struct Menus : ::testing::Test
{
    Menus()
    {
        // Pad index 1 becomes "PART B". The names are written straight into held, without the undo
        // manager, so a test still starts with no undo steps.
        for (int pad = 0; pad < numPads; ++pad)
            p.held.parts[pad][0].name = juce::String ("PART ") + juce::String::charToString ((juce::juce_wchar) ('A' + pad));
    }

    // Must stay the first member: e and p are references into it, and members are initialised in
    // the order they are declared.
    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
};

//==============================================================================
TEST_F (Menus, ThePadMenu)
{
    // A length of 5 moves the tick to item 105 and also cuts the EUCLID list, which offers one hit
    // up to as many hits as the row has steps.
    p.held.pattern.length[1] = 5;
    // The last argument is whether the pad is on. It only picks the wording of item 1.
    const auto menu = menuLines (buildPadMenu (1, p.held, true));
    // In the walked lines [ ] is a heading, > a submenu, two spaces its contents and * a tick. The
    // ids carry their value: 100 + length, 200 + hits, 300 + target pad index. Item 301 is absent
    // because pad 2 would be copied onto itself.
    const juce::StringArray expected {
        "[PAD 2  |  PART B]",
        "1 TURN THE PAD OFF  (its settings stay)",
        "> LENGTH",
        "  101 1 STEPS", "  102 2 STEPS", "  103 3 STEPS", "  104 4 STEPS", "  105 5 STEPS *", "  106 6 STEPS",
        "  107 7 STEPS", "  108 8 STEPS", "  109 9 STEPS", "  110 10 STEPS", "  111 11 STEPS", "  112 12 STEPS",
        "  113 13 STEPS", "  114 14 STEPS", "  115 15 STEPS", "  116 16 STEPS",
        "> EUCLID  (hits spread evenly)",
        "  201 1 IN 5", "  202 2 IN 5", "  203 3 IN 5", "  204 4 IN 5", "  205 5 IN 5",
        "2 CLEAR THE ROW",
        "> COPY THIS BUILD",
        "  300 ONTO PAD 1  (PART A)", "  302 ONTO PAD 3  (PART C)", "  303 ONTO PAD 4  (PART D)",
        "  304 ONTO PAD 5  (PART E)", "  305 ONTO PAD 6  (PART F)", "  306 ONTO PAD 7  (PART G)",
        "  307 ONTO PAD 8  (PART H)",
    };
    EXPECT_EQ (menu, expected);
    EXPECT_EQ (menuLines (buildPadMenu (1, p.held, false))[1], "1 TURN THE PAD ON");
}

TEST_F (Menus, ThePadSwitchFlipsInAStepOfItsOwn)
{
    // Index 2 is the third pad, which is why the label below says PAD 3.
    const auto index = padParam (2, slot::on);
    e.padMenuChosen (padSwitchItem, 2);
    EXPECT_EQ (realValue (p, index), 0.0f);
    EXPECT_EQ (newest (p), "PAD 3 ON / OFF");
    e.padMenuChosen (padSwitchItem, 2);
    EXPECT_EQ (realValue (p, index), 1.0f);
    // Two quick flips of the same switch must not be merged into one transaction. If they were,
    // the single undo below would give 1 again instead of the 0 between the flips.
    EXPECT_EQ (stepCount (p), 2);
    p.undoManager.undo();
    EXPECT_EQ (realValue (p, index), 0.0f);
}

TEST_F (Menus, LengthAndEuclid)
{
    // The item is the base plus the length itself, so 100 + 5 sets five steps. The base alone
    // would mean length 0 and is not offered.
    e.padMenuChosen (firstLengthItem + 5, 0);
    EXPECT_EQ (p.held.pattern.length[0], 5);
    EXPECT_EQ (newest (p), "PATTERN  1 LENGTH 5");

    // The expected hits lie at the step index i * length / hits rounded up, plus one. For 3 in 16
    // that is 0, 5.33 and 10.67, so indexes 0, 6 and 11, shown as 1, 7 and 12.
    const struct
    {
        int length, hits;
        juce::StringArray lit;
    } cases[] = {
        { 16, 3, { "1", "7", "12" } },
        { 8, 5, { "1", "3", "5", "6", "8" } },
        { 5, 5, { "1", "2", "3", "4", "5" } },
        { 16, 16, juce::StringArray::fromTokens ("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", false) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hits) + " IN " + juce::String (c.length));
        p.held.pattern.level[3][15] = 0.5f; // past a short row: silenced too
        // The length goes first because the hits are spread over the length the row has at that
        // moment. The row carries over from one case to the next, so 16 hits would otherwise meet
        // a row of 5.
        e.padMenuChosen (firstLengthItem + c.length, 3);
        e.padMenuChosen (firstEuclidItem + c.hits, 3);
        EXPECT_EQ (lit (p.held.pattern, 3), c.lit);
        // The first hit is accented at 0.95 and the next one is at 0.75. The position of the
        // second hit is read from the expected list: "7" gives index 6.
        EXPECT_EQ (p.held.pattern.level[3][0], 0.95f);
        EXPECT_EQ (p.held.pattern.level[3][c.lit[1].getIntValue() - 1], 0.75f);
        EXPECT_EQ (newest (p), "PATTERN  4 EUCLID " + juce::String (c.hits));
    }
}

TEST_F (Menus, ClearTheRowSaysSo)
{
    // Two neighbouring rows get the same step, so that clearing one shows whether the other is
    // left alone.
    p.held.pattern.level[3][4] = p.held.pattern.level[4][4] = 0.72f;
    p.held.pattern.chance[3][4] = 0.5f;
    e.padMenuChosen (padClearRowItem, 3);
    EXPECT_TRUE (lit (p.held.pattern, 3).isEmpty());
    // Clearing a row also puts its chances back to 1, not just its levels to 0. A step switched on
    // later would otherwise play with an old chance.
    EXPECT_EQ (p.held.pattern.chance[3][4], 1.0f);
    EXPECT_EQ (p.held.pattern.level[4][4], 0.72f);
    EXPECT_EQ (newest (p), "PATTERN  4 CLEARED");
    EXPECT_EQ (e.statusText, "PATTERN  |  ROW 4 CLEARED  |  UNDO TAKES IT BACK");
}

TEST_F (Menus, CopyThisBuildBringsEveryPadSettingAndBothBodiesAsOneUndo)
{
    // Pad 1 unlike pad 2 in every slot it can be, and in its bodies and its row.
    for (int s = 0; s < slotsPerPad; ++s)
    {
        // Moves each slot away from its default: a switch is flipped (1 - 1 = 0), anything else
        // goes to its maximum, or to its minimum where the maximum is the default. Without a
        // difference in each slot, a slot that was not copied would go unnoticed.
        const auto& spec = getParamSpec (padParam (0, s));
        setReal (p, padParam (0, s), spec.kind == ParamSpec::switchKind ? 1.0f - spec.def
                                     : spec.max != spec.def                ? spec.max
                                                                           : spec.min);
    }
    // copyState flushes waiting parameter changes into the state tree, which can itself add undo
    // entries. It has to come before the history is cleared, or the count of one step at the end
    // could include the preparation.
    p.parameters.copyState();
    p.undoManager.clearUndoHistory();
    // These edits go straight into held after the history is cleared, so they count as no undo
    // step.
    p.held.parts[0][1].name = "BODY B OF PAD 1";
    p.held.parts[0][0].part.f0 = 330.0f;
    p.held.pattern.level[0][3] = 0.72f;
    // Both snapshots are taken after the preparation, as the final undo must lead back to exactly
    // this state and not to the defaults.
    const auto before = liveValues (p);
    const auto heldBefore = p.held;

    // The item names the target, 300 + pad index 1, and the second argument is the source pad
    // whose menu was open.
    e.padMenuChosen (firstCopyItem + 1, 0);

    const auto after = liveValues (p);
    int changed = 0;
    for (int i = 0; i < numParams; ++i)
    {
        // Parameters lie pad by pad in blocks of slotsPerPad, so a quotient of 1 means pad 2.
        // There slot i % slotsPerPad must equal the same slot of pad 1; every other parameter must
        // be as it was.
        const auto expected = i / slotsPerPad == 1 ? before[(size_t) (i % slotsPerPad)] : before[(size_t) i];
        EXPECT_EQ (after[(size_t) i], expected) << getParamSpec (i).id;
        changed += after[(size_t) i] != before[(size_t) i] ? 1 : 0;
    }
    // Shows that the copy really moved each slot. The loop alone would also pass if both pads had
    // been equal from the start.
    EXPECT_EQ (changed, slotsPerPad);
    // The name travels with its body, so pad 2 now reads PART A.
    EXPECT_EQ (p.held.parts[1][0].name, "PART A");
    EXPECT_EQ (p.held.parts[1][0].part.f0, 330.0f);
    EXPECT_EQ (p.held.parts[1][1].name, "BODY B OF PAD 1");
    // Index 2 is pad 2's first body, with two bodies to a pad: 1 * 2 + 0.
    EXPECT_EQ (p.engineB.staged[2].f0, 330.0f); // both engines have the bodies
    EXPECT_TRUE (lit (p.held.pattern, 1).isEmpty()); // not the row
    EXPECT_EQ (e.statusText, "BUILD 1 COPIED ONTO PAD 2  |  UNDO TAKES IT BACK");
    EXPECT_EQ (stepCount (p), 1);
    EXPECT_EQ (newest (p), "BUILD  1 COPIED ONTO 2");

    p.undoManager.undo();
    // One undo has to restore the parameters and the held bodies together. If they were separate
    // transactions, one of these checks would fail.
    EXPECT_EQ (liveValues (p), before);
    EXPECT_TRUE (VeskTolvaneProcessor::sameHeld (p.held, heldBefore));
    EXPECT_EQ (p.held.parts[1][0].name, "PART B");
}

TEST_F (Menus, ChoicesOutOfRangeOrDismissedDoNothing)
{
    const auto values = liveValues (p);
    const auto pattern = p.held.pattern;
    // 0 is a dismissed menu. The others are a pad copied onto itself, a ninth target pad, pads 8,
    // 9 and -1, a length of 17 and an id that stands for nothing.
    for (const auto& [result, pad] : { std::pair { 0, 0 }, { firstCopyItem + 0, 0 }, { firstCopyItem + 8, 0 },
                                       { firstLengthItem + 4, 8 }, { firstLengthItem + 17, 0 }, { firstEuclidItem + 2, -1 },
                                       { firstCopyItem + 2, 9 }, { padSwitchItem, 8 }, { padClearRowItem, -1 }, { 99, 0 } })
        e.padMenuChosen (result, pad);
    // The ids sit just outside the offered ranges: 109 would be a chance of 9 %, 201 one of 101 %,
    // 287 a pitch of -13 and 313 one of +13. Steps 16 and -1 are outside the pattern.
    for (const auto& [result, step] : { std::pair { 0, 0 }, { stepLoudItem, 16 }, { firstPositionItem, -1 },
                                        { 109, 0 }, { 201, 0 }, { 287, 0 }, { 313, 0 }, { 5, 0 } })
        e.stepMenuChosen (result, 0, step, stepPositions);
    for (const auto result : { 0, 5, -1 })
        e.clearMenuChosen (result, 0);
    // A valid item with a row that does not exist, since rows run from 0 to 7.
    e.clearMenuChosen (clearRowItem, 8);

    // A refused choice must not leave an empty undo step behind either, as the user would then
    // press undo with no visible result.
    EXPECT_EQ (stepCount (p), 0);
    EXPECT_EQ (liveValues (p), values);
    EXPECT_TRUE (p.held.pattern == pattern);
    EXPECT_TRUE (e.statusText.isEmpty());
}

//==============================================================================
TEST_F (Menus, TheStepMenu)
{
    auto& pattern = p.held.pattern;
    pattern.level[2][4] = 0.72f;
    // 0.747 is shown as 75 % and ticks the 75 % item, so both the heading and the tick allow for
    // values a little off.
    pattern.chance[2][4] = 0.747f;
    pattern.pitch[2][4] = 7.0f;
    // The chance ids are 100 + percent and the pitch ids 300 + semitones, so -12 ST is 288. The
    // position stays at the pad's own, which ticks item 10.
    const juce::StringArray expected {
        "[PAD 3  |  STEP 5]",
        "1 LOUD", "2 NORMAL *", "3 SOFT", "4 OFF",
        "[WHERE IT IS STRUCK (THIS STEP)]",
        "10 THE PAD'S OWN POSITION *", "11 EDGE", "12 25 %", "13 HALF WAY", "14 75 %", "15 CENTRE",
        "> CHANCE  (how often it plays: 75 %)",
        "  200 100 %  (ALWAYS)", "  175 75 % *", "  150 50 %", "  125 25 %", "  110 10 %",
        "> PITCH  (7 ST)",
        "  312 +12 ST", "  307 +7 ST *", "  305 +5 ST", "  303 +3 ST", "  300 0 ST  (THE PAD'S OWN)", "  295 -5 ST",
        "  293 -7 ST", "  288 -12 ST",
    };
    EXPECT_EQ (menuLines (buildStepMenu (2, 4, pattern)), expected);
}

TEST_F (Menus, TheStepMenusTicksFollowTheStep)
{
    // Joins the ticked ids in menu order, so one string covers the level, position, chance and
    // pitch together and an extra tick shows as well.
    const auto ticked = [] (const juce::PopupMenu& menu) {
        juce::StringArray ids;
        for (const auto& entry : walk (menu))
            if (entry.ticked)
                ids.add (juce::String (entry.id));
        return ids.joinIntoString (" ");
    };
    const auto offEnabled = [] (const juce::PopupMenu& menu) { return findId (walk (menu), stepOffItem)->enabled; };

    // A value ticks an item when it is close to it: 0.425 still counts as 0.42 but 0.431 does not,
    // and 0.505 counts as a half. A group with no close item has no tick, as with the position
    // 0.9. A position of -1 means the pad's own.
    const struct
    {
        float level, position, chance, pitch;
        const char* ticks;
        bool offEnabled;
    } cases[] = {
        { 0.0f, -1.0f, 1.0f, 0.0f, "10 200 300", false }, // a silent step: OFF is disabled
        { 0.95f, 0.0f, 1.0f, 0.0f, "1 11 200 300", true },
        { 0.425f, 0.25f, 0.75f, -5.0f, "3 12 175 295", true },
        { 0.5f, 0.505f, 0.3f, 12.0f, "13 312", true },   // 0.3 ticks no chance
        { 0.431f, 0.745f, 0.1f, -12.0f, "14 110 288", true }, // 0.431 is not near 0.42
        { 0.715f, 1.0f, 0.0f, 2.0f, "2 15", true },      // 0 % and 2 semitones are not offered
        { 0.72f, 0.9f, 0.5f, 2.5f, "2 150", true },      // t = 2: a half goes to the even neighbour
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ticks);
        // A new pattern for each case, with only its first step set.
        Pattern pattern;
        pattern.level[0][0] = c.level;
        pattern.position[0][0] = c.position;
        pattern.chance[0][0] = c.chance;
        pattern.pitch[0][0] = c.pitch;
        const auto menu = buildStepMenu (0, 0, pattern);
        EXPECT_EQ (ticked (menu), c.ticks);
        EXPECT_EQ (offEnabled (menu), c.offEnabled);
    }

    // Neither value has an item to tick, so the submenu headings are where the user can still read
    // them.
    Pattern pattern;
    pattern.chance[0][0] = 0.3f;
    pattern.pitch[0][0] = 2.5f;
    const auto entries = walk (buildStepMenu (0, 0, pattern));
    EXPECT_NE (find (entries, "CHANCE  (how often it plays: 30 %)"), nullptr);
    EXPECT_NE (find (entries, "PITCH  (2 ST)"), nullptr);
}

TEST_F (Menus, EachStepChoiceIsOneUndoStepAndAPositionOnASilentStepIsTwo)
{
    auto& pattern = p.held.pattern;
    // A position chosen on a silent step also switches it on at the normal 0.72, giving an ON step
    // with the position step on top. Going back to the pad's own position, or changing chance or
    // pitch, leaves it silent and makes one step.
    const struct
    {
        int id;
        float level, position, chance, pitch;
        juce::StringArray steps; // newest first
    } cases[] = {
        { stepLoudItem, 0.95f, -1.0f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 ON" } },
        { stepNormalItem, 0.72f, -1.0f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 ON" } },
        { stepSoftItem, 0.42f, -1.0f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 ON" } },
        { firstPositionItem + 2, 0.72f, 0.5f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 POSITION 50%", "PATTERN  1 STEP 3 ON" } },
        { firstPositionItem, 0.72f, 0.0f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 POSITION 0%", "PATTERN  1 STEP 3 ON" } },
        { stepOwnPositionItem, 0.0f, -1.0f, 1.0f, 0.0f, { "PATTERN  1 STEP 3 POSITION FREE" } },
        { chanceItemBase + 75, 0.0f, -1.0f, 0.75f, 0.0f, { "PATTERN  1 STEP 3 CHANCE 75%" } },
        { chanceItemBase + 10, 0.0f, -1.0f, 0.1f, 0.0f, { "PATTERN  1 STEP 3 CHANCE 10%" } },
        { pitchItemBase + 5, 0.0f, -1.0f, 1.0f, 5.0f, { "PATTERN  1 STEP 3 PITCH 5 ST" } },
        { pitchItemBase - 12, 0.0f, -1.0f, 1.0f, -12.0f, { "PATTERN  1 STEP 3 PITCH -12 ST" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Assigning through the reference resets the processor's own pattern. Clearing the history
        // as well keeps the labels of the previous case out of the comparison.
        pattern = Pattern();
        p.undoManager.clearUndoHistory();
        e.stepMenuChosen (c.id, 0, 2, stepPositions);
        EXPECT_EQ (pattern.level[0][2], c.level);
        EXPECT_EQ (pattern.position[0][2], c.position);
        // The chance is derived from a whole percentage, so a difference of a few rounding units
        // is allowed here.
        EXPECT_FLOAT_EQ (pattern.chance[0][2], c.chance);
        EXPECT_EQ (pattern.pitch[0][2], c.pitch);
        EXPECT_EQ (undoLabels (p.undoManager), c.steps);
    }

    // On a step already sounding a position is one step; OFF silences it.
    pattern.level[0][2] = 0.5f;
    p.undoManager.clearUndoHistory();
    // The item's offset indexes stepPositions, and offset 4 is the centre, 1.0.
    e.stepMenuChosen (firstPositionItem + 4, 0, 2, stepPositions);
    EXPECT_EQ (pattern.position[0][2], 1.0f);
    // An existing level of 0.5 must survive; only a silent step is raised to 0.72.
    EXPECT_EQ (pattern.level[0][2], 0.5f);
    EXPECT_EQ (stepCount (p), 1);
    e.stepMenuChosen (stepOffItem, 0, 2, stepPositions);
    EXPECT_EQ (pattern.level[0][2], 0.0f);
    EXPECT_EQ (newest (p), "PATTERN  1 STEP 3 OFF");
}

//==============================================================================
TEST_F (Menus, TheClearMenu)
{
    // Row index 4 appears as ROW 5 with the name of that pad's first body. The "--" is a
    // separator.
    EXPECT_EQ (menuLines (buildClearMenu (4, p.held)),
               juce::StringArray ({ "[CLEAR  |  ONE UNDO TAKES IT BACK]", "1 EVERY STEP OFF  (every row)",
                                    "2 ROW 5 OFF  (PART E)", "--", "3 EVERY CHANCE BACK TO ALWAYS",
                                    "4 EVERY PITCH BACK TO 0" }));
}

TEST_F (Menus, EachClearChoiceIsOneStepAndSaysWhatItDid)
{
    // The flags describe row 2, which is not the row the menu was opened on. That is why clearing
    // row 6 has false in all three, while clearing every step also resets chances and pitches.
    const struct
    {
        int id;
        const char* step;
        const char* said;
        bool levels, chances, pitches; // what is back home afterwards, on every row
    } cases[] = {
        { clearEveryStepItem, "PATTERN  CLEARED", "PATTERN  |  CLEARED  |  UNDO TAKES IT BACK", true, true, true },
        { clearRowItem, "PATTERN  6 CLEARED", "PATTERN  |  ROW 6 CLEARED  |  UNDO TAKES IT BACK", false, false, false },
        { clearChancesItem, "PATTERN  CHANCE ALWAYS", "PATTERN  |  EVERY STEP PLAYS ALWAYS  |  UNDO TAKES IT BACK", false,
          true, false },
        { clearPitchesItem, "PATTERN  PITCH 0", "PATTERN  |  EVERY STEP ON ITS PAD'S PITCH  |  UNDO TAKES IT BACK", false,
          false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.step);
        auto& pattern = p.held.pattern;
        // Row index 5 is the one handed to the menu and row index 1 stands for all the others.
        // Both are filled again for each case, because the case before may have cleared them.
        for (const int row : { 1, 5 })
        {
            pattern.level[row][2] = 0.72f;
            pattern.chance[row][2] = 0.5f;
            pattern.pitch[row][2] = 3.0f;
        }
        p.undoManager.clearUndoHistory();
        e.clearMenuChosen (c.id, 5);
        EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray (c.step));
        EXPECT_EQ (e.statusText, c.said);
        // Comparing two booleans checks both directions: with a false flag the value must not have
        // gone home.
        EXPECT_EQ (pattern.level[1][2] == 0.0f, c.levels);
        EXPECT_EQ (pattern.chance[1][2] == 1.0f, c.chances);
        EXPECT_EQ (pattern.pitch[1][2] == 0.0f, c.pitches);
        if (c.id == clearRowItem)
        {
            EXPECT_TRUE (lit (pattern, 5).isEmpty());
        }
        // The choice is a single transaction, so one undo has to bring the level on row 6 back,
        // whichever item was chosen.
        p.undoManager.undo();
        EXPECT_EQ (pattern.level[5][2], 0.72f);
    }
}

} // namespace
