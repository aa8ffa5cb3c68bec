// The RESET dock's action in the editor, from a sound worn away from every default: for
// each set of chips, THIS PAD or EVERY PAD, and the pad selected, exactly the parameters
// its chips name go back (all 290 compared), the bodies, rows and shores as the chips say,
// in one step that one undo takes back whole.
#include "core/factory/FactoryParts.h"
#include "tests/editor/docks/DockHand.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

// What each chip puts back, written out from the chips' own list: per-pad slots, or
// globals of the whole instrument.
struct Reach
{
    std::vector<int> slots;
    int firstGlobalIndex = -1, lastGlobalIndex = -2;
};

Reach reachOf (const juce::String& chip)
{
    using namespace slot;
    if (chip == "STRIKER") return { { striker, hard, strTime, grit, strOn, bend, glide } };
    if (chip == "BODY") return { { aOn, aSize, aDecay, aMaterial, aPosition, aBright, aStretch, aModes, bSize, bDecay, bMaterial, bLevel } };
    if (chip == "WIRE") return { { wireOn, wire, wireAmount, wireBack } };
    if (chip == "DAMPER") return { { damperOn, felt, hand, velocity } };
    if (chip == "PAD") return { { on, level, pan, tune, space, echo } };
    if (chip == "CASE") return { {}, global::spaceOn, global::echoLevel };
    if (chip == "PLAY") return { {}, global::playMode, global::swing };
    return {}; // PARTS, PATTERN, SHORES: no parameter
}

// The indices a RESET of these chips must put back.
std::set<int> indicesReset (const juce::StringArray& chips, bool everyPad, int selected)
{
    std::set<int> reset;
    for (const auto& chip : chips)
    {
        const auto reach = reachOf (chip);
        for (int pad = 0; pad < numPads; ++pad)
            if (everyPad || pad == selected)
                for (const int s : reach.slots)
                    reset.insert (padParam (pad, s));
        for (int i = reach.firstGlobalIndex; i <= reach.lastGlobalIndex; ++i)
            reset.insert (i);
    }
    return reset;
}

bool isEmptyRow (const Pattern& pattern, int row)
{
    for (int s = 0; s < Pattern::steps; ++s)
        if (pattern.level[row][s] != 0.0f || pattern.position[row][s] != -1.0f || pattern.chance[row][s] != 1.0f
            || pattern.pitch[row][s] != 0.0f)
            return false;
    return pattern.length[row] == Pattern::steps;
}

bool sameRow (const Pattern& a, const Pattern& b, int row)
{
    for (int s = 0; s < Pattern::steps; ++s)
        if (a.level[row][s] != b.level[row][s] || a.position[row][s] != b.position[row][s]
            || a.chance[row][s] != b.chance[row][s] || a.pitch[row][s] != b.pitch[row][s])
            return false;
    return a.length[row] == b.length[row];
}

int shoresHeld (const VeskTolvaneProcessor& p)
{
    return (int) std::count_if (p.shores.begin(), p.shores.end(), [] (const auto& s) { return s.has_value(); });
}

struct ResetInEditor : ::testing::Test
{
    ResetInEditor() { e.toggleResetPanel(); }

    // Every parameter at an end of its range away from its default, a part other than the
    // cardboard box on every body, steps on every row, and three shores.
    void wear()
    {
        VeskTolvaneProcessor::Values values;
        for (int i = 0; i < numParams; ++i)
        {
            const auto& spec = getParamSpec (i);
            values[(size_t) i] = spec.def != spec.max ? spec.max : spec.min;
        }
        p.setValues (values, ui::HistoryPanel::name ("WORN"));

        const auto before = p.held;
        for (auto& pad : p.held.parts)
            pad[0] = pad[1] = getFactoryParts()[3];
        auto& pattern = p.held.pattern;
        for (int row = 0; row < Pattern::rows; ++row)
        {
            for (int s = 0; s < Pattern::steps; s += 3)
            {
                pattern.level[row][s] = 0.7f;
                pattern.position[row][s] = 0.3f;
                pattern.chance[row][s] = 0.5f;
                pattern.pitch[row][s] = 5.0f;
            }
            pattern.length[row] = 7;
        }
        p.heldChanged();
        p.addHeldStep (before);

        std::array<std::optional<Shore>, numShores> shores;
        for (int k = 1; k <= 3; ++k)
            shores[(size_t) k] = Shore { "SHORE " + juce::String (k), {} };
        p.changeShores (shores, {});

        worn = realValues (p);
        wornHeld = p.held;
    }

    RandomDock& dock() { return *e.resetDock; }

    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
    VeskTolvaneProcessor::Values worn {};
    Held wornHeld;
};

TEST_F (ResetInEditor, ExactlyWhatTheChipsNameGoesBackAndOneUndoBringsItAll)
{
    wear();
    for (int i = 0; i < numParams; ++i)
        ASSERT_GT (std::abs (worn[(size_t) i] - getParamSpec (i).def), 1.0e-3f) << getParamSpec (i).id;
    ASSERT_EQ (shoresHeld (p), 3);

    const juce::StringArray chipSets[] = {
        { "STRIKER" }, { "BODY", "WIRE" }, { "DAMPER", "PAD" }, { "CASE" }, { "PLAY" }, { "PARTS" }, { "PATTERN" },
        { "SHORES" }, { "PARTS", "PATTERN" }, { "STRIKER", "BODY", "WIRE", "DAMPER" },
        { "STRIKER", "BODY", "WIRE", "DAMPER", "PAD", "CASE", "PLAY", "PARTS", "PATTERN", "SHORES" },
    };
    const auto& cardboardBox = getFactoryParts().front();

    for (const auto& chips : chipSets)
        for (const int where : { 0, 1 })
            for (const int selected : { 0, 4, 7 })
            {
                const bool everyPad = where == 1;
                SCOPED_TRACE (chips.joinIntoString (" ") + (everyPad ? ", EVERY PAD" : ", THIS PAD") + ", pad "
                              + juce::String (selected + 1));
                e.selectPad (selected);
                choose (dock(), chips, where);
                dock().roll();

                // The parameters, all of them.
                const auto now = realValues (p);
                const auto expected = indicesReset (chips, everyPad, selected);
                for (int i = 0; i < numParams; ++i)
                {
                    const auto& spec = getParamSpec (i);
                    const auto want = expected.count (i) > 0 ? spec.def : worn[(size_t) i];
                    EXPECT_NEAR (now[(size_t) i], want, 1.0e-5f * (spec.max - spec.min) + 1.0e-6f) << i << " " << spec.id;
                }
                for (int i = global::output; i < numParams; ++i)
                    EXPECT_EQ (now[(size_t) i], worn[(size_t) i]) << getParamSpec (i).id << " is no part's";

                // The bodies and rows of the pads it reached, and the shores.
                for (int pad = 0; pad < numPads; ++pad)
                {
                    const bool reached = everyPad || pad == selected;
                    for (int body = 0; body < 2; ++body)
                    {
                        const auto& part = p.held.parts[pad][body];
                        const auto& want = reached && chips.contains ("PARTS") ? cardboardBox : wornHeld.parts[pad][body];
                        EXPECT_EQ (part.name, want.name) << "pad " << pad + 1 << " body " << body;
                        EXPECT_EQ (part.family, want.family);
                        EXPECT_EQ (part.part.count, want.part.count);
                    }
                    if (reached && chips.contains ("PATTERN"))
                        EXPECT_TRUE (isEmptyRow (p.held.pattern, pad)) << "row " << pad + 1;
                    else
                        EXPECT_TRUE (sameRow (p.held.pattern, wornHeld.pattern, pad)) << "row " << pad + 1;
                }
                EXPECT_EQ (shoresHeld (p), chips.contains ("SHORES") ? 0 : 3);
                EXPECT_EQ (p.held.selectedPad, selected);
                EXPECT_EQ (p.held.presetName, wornHeld.presetName);

                // One step, named after the groups; the note after the chips and the pad.
                const auto groups = chips.joinIntoString (" ") + (everyPad ? " EVERY PAD" : "");
                EXPECT_EQ (undoLabels (p.undoManager)[0], "RESET  " + groups);
                EXPECT_EQ (dock().note, "RESET  " + chips.joinIntoString (" ")
                                            + (everyPad ? juce::String ("  (EVERY PAD)") : "  (PAD " + juce::String (selected + 1) + ")")
                                            + "  (UNDO takes it back)");

                p.undoManager.undo();
                EXPECT_TRUE (differingValues (realValues (p), worn).isEmpty()) << differingValues (realValues (p), worn);
                EXPECT_TRUE (sameHeld (p.held, wornHeld));
                for (int row = 0; row < Pattern::rows; ++row)
                    EXPECT_TRUE (sameRow (p.held.pattern, wornHeld.pattern, row));
                EXPECT_EQ (shoresHeld (p), 3);
                EXPECT_EQ (p.held.selectedPad, selected);
                EXPECT_EQ (undoLabels (p.undoManager)[0], "WORN");
            }
}

TEST_F (ResetInEditor, PartsAndPatternOnPadFiveByTheResetKey)
{
    wear();
    e.selectPad (4);
    choose (dock(), { "PATTERN", "PARTS" }, 0);
    clickOn (e, dock().rollKey);
    pump (400); // past the naming of a gesture after the release
    EXPECT_EQ (undoLabels (p.undoManager)[0], "RESET  PARTS PATTERN");
    EXPECT_EQ (undoLabels (p.undoManager)[1], "WORN"); // the click made no step of its own
    EXPECT_EQ (dock().note, "RESET  PARTS PATTERN  (PAD 5)  (UNDO takes it back)");
    EXPECT_EQ (p.held.parts[4][0].name, "CARDBOARD BOX");
    EXPECT_EQ (p.held.parts[4][1].name, "CARDBOARD BOX");
    EXPECT_EQ (p.held.pattern.length[4], 16);
    EXPECT_EQ (p.held.parts[3][0].name, wornHeld.parts[3][0].name);
    EXPECT_NE (e.resetDock, nullptr); // it stays open after a RESET
}

TEST_F (ResetInEditor, NothingToPutBackRecordsNothingAndNamesNothing)
{
    // At the defaults with no shores held: no parameter differs, no shore to empty.
    for (const juce::StringArray& chips : { juce::StringArray { "STRIKER", "CASE" }, juce::StringArray { "SHORES" } })
    {
        choose (dock(), chips, 1);
        dock().roll();
        EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty()) << chips.joinIntoString (" ");
        EXPECT_TRUE (dock().note.startsWith ("RESET  " + chips.joinIntoString (" ") + "  (EVERY PAD)")); // said all the same
    }

    // A change that lands in the history without a step of its own is not called a RESET.
    setReal (p, padParam (0, slot::pan), 0.5f);
    p.parameters.copyState();
    EXPECT_FALSE (undoLabels (p.undoManager)[0].startsWith ("RESET"));

    // With PARTS or PATTERN ticked the step is there even when nothing changed.
    choose (dock(), { "PARTS" }, 0);
    dock().roll();
    EXPECT_EQ (undoLabels (p.undoManager)[0], "RESET  PARTS");
}

TEST_F (ResetInEditor, ItEndsTheLiveAmountButKeepsTheSoundFromBeforeTheRolls)
{
    p.roll ({ "STRIKER" }, 0.6f);
    ASSERT_TRUE (p.liveRoll.has_value());
    choose (dock(), { "DAMPER" }, 0);
    dock().roll();
    EXPECT_FALSE (p.liveRoll.has_value());
    EXPECT_TRUE (p.preRollValues.has_value());
    EXPECT_FALSE (p.showingPreRoll);
}

} // namespace
