/*
 * Checks how edits to a processor's held state become undo steps. A test calls an edit on the
 * processor, or writes held() directly, then compares the held state, the undo history and what
 * engineA and engineB have staged. The held state indexes parts by pad and body, the engines by
 * one flat slot, so pad 2 body 1 is staged[5]. A direct write to held() is a plain assignment:
 * addHeldStep has to follow to record it, and heldChanged to pass it on.
 */
#include "tests/processor/ProcessorRig.h"
#include "tests/support/Parts.h"
#include "core/factory/FactoryParts.h"
#include "core/factory/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace vesk::tolvane;
using vesk::test::factoryPart;
using vesk::test::samePart;
using vesk::test::undoLabels;

namespace
{
    struct HeldSteps : ::testing::Test
    {
        std::unique_ptr<VeskTolvaneProcessor> processor = vesk::test::makeProcessor();
        Held& held() { return processor->held; }
        // Counts the transactions that can still be undone, so it drops by one after an undo.
        int steps() { return processor->undoManager.getUndoDescriptions().size(); }
    };

    // Counts change gestures, so a test can tell a set value from one left alone.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        // A gesture reports a start and an end; counting the start alone makes the pair count
        // once.
        void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }
        int changes = 0;
        int gestures = 0;
    };
} // namespace

TEST_F (HeldSteps, AStepNamesItsTransactionAndItsFirstPerformChangesNothing)
{
    const auto glass = factoryPart ("GLASS BOWL");
    // The lambda edits the held state by reference, and the call wraps that edit in one
    // transaction. Pad 1, body 0 lands in engine slot 1 * 2 + 0 = 2, the slot checked below.
    processor->heldStep ("TEST  STEP", [&] (Held& h) { h.parts[1][0] = glass; });

    EXPECT_EQ (held().parts[1][0].name, "GLASS BOWL");
    ASSERT_EQ (steps(), 1);
    const auto name = processor->undoManager.getUndoDescription();
    // The stored name is the label, then character 0x1F, then text this test leaves open, hence a
    // prefix match.
    EXPECT_TRUE (name.startsWith (juce::String ("TEST  STEP") + juce::String::charToString (0x1F)));
    // Published to both engines before the call returns.
    EXPECT_TRUE (samePart (processor->engineA.staged[2], glass.part));
    EXPECT_TRUE (samePart (processor->engineB.staged[2], glass.part));
}

TEST_F (HeldSteps, UndoAndRedoRestorePartsAndPatternButKeepTheSelectedPad)
{
    const auto iron = factoryPart ("OPEN IRON");
    processor->setPart (2, 1, iron);
    processor->setStep (2, 3, 0.9f);
    // Assigned after both edits, without a step of its own. If undo copied back the whole earlier
    // state, this choice would be lost.
    held().selectedPad = 5;

    ASSERT_TRUE (processor->undoManager.undo());
    ASSERT_TRUE (processor->undoManager.undo());
    EXPECT_EQ (held().parts[2][1].name, "CARDBOARD BOX");
    EXPECT_EQ (held().pattern.level[2][3], 0.0f);
    EXPECT_EQ (held().selectedPad, 5);
    EXPECT_TRUE (samePart (processor->engineA.staged[5], getFactoryParts().front().part));
    EXPECT_TRUE (processor->engineB.stagedPattern == Pattern());

    // A different pad than during the undo, so a redo that brought back a remembered selection
    // would show up.
    held().selectedPad = 6;
    ASSERT_TRUE (processor->undoManager.redo());
    ASSERT_TRUE (processor->undoManager.redo());
    EXPECT_EQ (held().parts[2][1].name, "OPEN IRON");
    EXPECT_EQ (held().pattern.level[2][3], 0.9f);
    EXPECT_EQ (held().selectedPad, 6);
    EXPECT_TRUE (samePart (processor->engineB.staged[5], iron.part));
    EXPECT_EQ (processor->engineA.stagedPattern.level[2][3], 0.9f);
    EXPECT_EQ (processor->engineA.keysPad.load(), 6);
}

TEST_F (HeldSteps, EveryEditIsOneStepWithItsLabel)
{
    const auto glass = factoryPart ("GLASS BOWL");
    struct Case
    {
        std::function<void (VeskTolvaneProcessor&)> edit;
        const char* label;
        std::function<bool (const Held&)> done;
    };
    // The cases share one processor and run in this order, so some lean on earlier ones: row 7
    // still has length 5 after the pattern is cleared because an earlier case set it. Labels count
    // pads and steps from 1 and quote the requested number, while the held value is clamped: a
    // chance of 1.7 reads 170% and stores 1.0, a length of 40 stores 16. A negative position
    // becomes -1, labelled FREE, and lane value 7 is handled as a level.
    const Case cases[] = {
        { [&] (auto& p) { p.setPart (2, 0, glass); }, "PART  GLASS BOWL ON 3 A", [] (auto& h) { return h.parts[2][0].name == "GLASS BOWL"; } },
        { [&] (auto& p) { p.setPart (3, 2, glass); }, "PART  GLASS BOWL ON 4 B", [] (auto& h) { return h.parts[3][1].name == "GLASS BOWL" && h.parts[3][0].name == "CARDBOARD BOX"; } },
        { [] (auto& p) { p.setStep (0, 0, 1.5f); }, "PATTERN  1 STEP 1 ON", [] (auto& h) { return h.pattern.level[0][0] == 1.0f; } },
        { [] (auto& p) { p.setStep (0, 0, 0.0f); }, "PATTERN  1 STEP 1 OFF", [] (auto& h) { return h.pattern.level[0][0] == 0.0f; } },
        { [] (auto& p) { p.setStepLane (0, 1, 0.72f, VeskTolvaneProcessor::laneLevel); }, "PATTERN  1 STEP 2 AT 72%", [] (auto& h) { return h.pattern.level[0][1] == 0.72f; } },
        { [] (auto& p) { p.setStepLane (0, 1, 0.4f, (VeskTolvaneProcessor::StepLane) 7); }, "PATTERN  1 STEP 2 AT 40%", [] (auto& h) { return h.pattern.level[0][1] == 0.4f; } },
        { [] (auto& p) { p.setStepLane (2, 4, 0.3f, VeskTolvaneProcessor::laneChance); }, "PATTERN  3 STEP 5 CHANCE 30%", [] (auto& h) { return h.pattern.chance[2][4] == 0.3f; } },
        { [] (auto& p) { p.setStepLane (2, 4, 1.7f, VeskTolvaneProcessor::laneChance); }, "PATTERN  3 STEP 5 CHANCE 170%", [] (auto& h) { return h.pattern.chance[2][4] == 1.0f; } },
        { [] (auto& p) { p.setStepLane (0, 0, 15.0f, VeskTolvaneProcessor::lanePitch); }, "PATTERN  1 STEP 1 PITCH 15 ST", [] (auto& h) { return h.pattern.pitch[0][0] == 12.0f; } },
        // The stored pitch rounds halves away from zero, the label to the even neighbour.
        { [] (auto& p) { p.setStepLane (0, 0, -2.5f, VeskTolvaneProcessor::lanePitch); }, "PATTERN  1 STEP 1 PITCH -2 ST", [] (auto& h) { return h.pattern.pitch[0][0] == -3.0f; } },
        { [] (auto& p) { p.setStepPosition (1, 0, -0.2f); }, "PATTERN  2 STEP 1 POSITION FREE", [] (auto& h) { return h.pattern.position[1][0] == -1.0f; } },
        { [] (auto& p) { p.setStepPosition (1, 0, 0.4f); }, "PATTERN  2 STEP 1 POSITION 40%", [] (auto& h) { return h.pattern.position[1][0] == 0.4f; } },
        { [] (auto& p) { p.setStepPosition (1, 0, 1.5f); }, "PATTERN  2 STEP 1 POSITION 150%", [] (auto& h) { return h.pattern.position[1][0] == 1.0f; } },
        { [] (auto& p) { p.setRowLength (0, 0); }, "PATTERN  1 LENGTH 0", [] (auto& h) { return h.pattern.length[0] == 1; } },
        { [] (auto& p) { p.setRowLength (0, 40); }, "PATTERN  1 LENGTH 40", [] (auto& h) { return h.pattern.length[0] == 16; } },
        { [] (auto& p) { p.setRowLength (7, 5); }, "PATTERN  8 LENGTH 5", [] (auto& h) { return h.pattern.length[7] == 5; } },
        { [] (auto& p) { p.clearRow (3); }, "PATTERN  4 CLEARED", [] (auto&) { return true; } },
        { [] (auto& p) { p.clearPattern (VeskTolvaneProcessor::clearAll); }, "PATTERN  CLEARED", [] (auto& h) { return h.pattern.length[7] == 5; } },
        { [] (auto& p) { p.clearPattern (VeskTolvaneProcessor::clearChances); }, "PATTERN  CHANCE ALWAYS", [] (auto&) { return true; } },
        { [] (auto& p) { p.clearPattern (VeskTolvaneProcessor::clearPitches); }, "PATTERN  PITCH 0", [] (auto&) { return true; } },
        { [] (auto& p) { p.fillEuclid (0, 5, 0); }, "PATTERN  1 EUCLID 5", [] (auto& h) { return h.pattern.level[0][0] == 0.95f; } },
        { [] (auto& p) { p.loadFactoryPreset (1); }, "", [] (auto& h) { return h.program == 1; } },
    };

    for (const auto& c : cases)
    {
        // Steps pile up from case to case. The 22 edits stay below the 75 steps at which old ones
        // are dropped, so the count can grow by one each time.
        const int before = steps();
        c.edit (*processor);
        // An empty label marks the preset case, whose expected text is built from the preset's own
        // name.
        const juce::String label = *c.label != 0 ? juce::String (c.label) : "PRESET  " + getFactoryPresets()[1].name;
        EXPECT_EQ (steps(), before + 1) << label;
        EXPECT_EQ (undoLabels (processor->undoManager)[0], label);
        EXPECT_TRUE (c.done (held())) << label;
    }
}

TEST_F (HeldSteps, EditsOutsideThePadsOrStepsChangeNothingAndPublishNothing)
{
    const auto glass = factoryPart ("GLASS BOWL");
    // Pads run from 0 to 7 and steps from 0 to 15, so 8, 16 and -1 are the nearest values outside.
    // For presets the first bad index past the end is the size of the list.
    const std::function<void (VeskTolvaneProcessor&)> ignored[] = {
        [] (auto& p) { p.setStep (8, 0, 1.0f); }, [] (auto& p) { p.setStep (-1, 0, 1.0f); },
        [] (auto& p) { p.setStep (0, 16, 1.0f); }, [] (auto& p) { p.setStep (0, -1, 1.0f); },
        [] (auto& p) { p.setStepLane (8, 0, 1.0f, VeskTolvaneProcessor::laneChance); },
        [] (auto& p) { p.setStepPosition (0, 16, 0.5f); },
        [] (auto& p) { p.setRowLength (8, 4); }, [] (auto& p) { p.clearRow (-1); },
        [] (auto& p) { p.fillEuclid (8, 3, 0); },
        [&] (auto& p) { p.setPart (8, 0, glass); }, [&] (auto& p) { p.setPart (-1, 1, glass); },
        [] (auto& p) { p.loadFactoryPreset (-1); }, [] (auto& p) { p.loadFactoryPreset ((int) getFactoryPresets().size()); },
    };

    for (auto* engine : { &processor->engineA, &processor->engineB })
    {
        // Lowered first, so that a flag found up at the end was raised by one of the edits below,
        // not by building the processor.
        engine->patternDirty = false;
        std::fill (std::begin (engine->partDirty), std::end (engine->partDirty), false);
    }
    const Held before = held();
    for (const auto& edit : ignored)
        edit (*processor);

    EXPECT_EQ (steps(), 0);
    EXPECT_TRUE (held().pattern == before.pattern);
    EXPECT_EQ (held().presetName, "INIT");
    for (auto* engine : { &processor->engineA, &processor->engineB })
    {
        EXPECT_FALSE (engine->patternDirty);
        for (bool dirty : engine->partDirty)
            EXPECT_FALSE (dirty);
    }
}

TEST_F (HeldSteps, EightyEditsKeepTheNewestSeventyFive)
{
    // The pad and step pairs repeat after 16 edits, so from i = 16 on a cell already at 0.5 is set
    // to 0.5 again. Such an edit still adds a step, or the count would stop at 16.
    for (int i = 0; i < 80; ++i)
        processor->setStep (i % 8, i % 16, 0.5f);
    EXPECT_EQ (steps(), 75);
    // 75 steps of 400 units make 30000. All 80 would need 32000, so the five oldest, edits 0 to 4,
    // are dropped.
    EXPECT_EQ (processor->undoManager.getNumberOfUnitsTakenUpByStoredCommands(), 30000);
    EXPECT_EQ (undoLabels (processor->undoManager)[0], "PATTERN  8 STEP 16 ON");
    EXPECT_EQ (undoLabels (processor->undoManager)[74], "PATTERN  6 STEP 6 ON"); // edit 5 is the oldest kept
}

TEST_F (HeldSteps, APatternDragIsOneStepOnlyWhenItChangedThePattern)
{
    // As the kit grid drives it: a copy at the start, cells written live and copied to
    // both engines, one step at the end against the copy.
    const auto endDrag = [this]
    {
        // Copied out before the reset, which destroys the snapshot that both the comparison and
        // the step need.
        const Held start = *processor->dragSnapshot;
        processor->dragSnapshot.reset();
        if (held().pattern != start.pattern)
        {
            // The transaction has to be opened before the step is added, or the step would join
            // the previous transaction and its name.
            processor->undoManager.beginNewTransaction (vesk::tolvane::ui::HistoryPanel::name ("PATTERN  DRAG"));
            // Takes the state from before the drag; the cells in held() are already the result
            // that redo brings back.
            processor->addHeldStep (start);
        }
    };

    processor->dragSnapshot = held();
    held().pattern.level[0][0] = held().pattern.level[0][0]; // a drag over cells that stay
    endDrag();
    EXPECT_EQ (steps(), 0);

    processor->dragSnapshot = held();
    for (int s = 0; s < 4; ++s)
        held().pattern.level[1][s] = 0.8f;
    endDrag();
    // Four changed cells make one step, because it is added at the end of the drag and not per
    // cell.
    ASSERT_EQ (steps(), 1);
    EXPECT_FALSE (processor->dragSnapshot.has_value());

    processor->undoManager.undo();
    EXPECT_TRUE (held().pattern == Pattern());
    EXPECT_TRUE (processor->engineA.stagedPattern == Pattern());
    processor->undoManager.redo();
    EXPECT_EQ (held().pattern.level[1][3], 0.8f);
}

TEST_F (HeldSteps, SetValuesChangesOnlyWhatDiffersAsOneNamedTransaction)
{
    GestureCounter counter;
    for (auto* p : processor->params)
        p->addListener (&counter);

    VeskTolvaneProcessor::Values same;
    // Rows of kind 0 get 5.0e-7 added; for the others the comparison yields 0 and the value stays
    // exact. setValues must treat so small a difference as none, which keeps rounding noise from
    // turning into gestures and undo actions.
    for (int i = 0; i < numParams; ++i)
        same[(size_t) i] = vesk::test::realValue (*processor, i) + 5.0e-7f * (getParamSpec (i).kind == 0);
    processor->setValues (same, "SAME");
    EXPECT_EQ (counter.gestures, 0);
    EXPECT_EQ (counter.changes, 0);
    EXPECT_EQ (steps(), 0);
    // The transaction is open: a held step right after joins it under that name.
    processor->addHeldStep (held());
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "SAME");

    // The other values still carry the tiny offset, so a count of exactly two gestures also shows
    // that they were passed over.
    auto changed = same;
    changed[(size_t) padParam (2, slot::level)] = 0.25f;
    changed[(size_t) global::spaceType] = 4.0f;
    processor->setValues (changed, "TWO");
    EXPECT_EQ (counter.gestures, 2);
    EXPECT_FLOAT_EQ (vesk::test::realValue (*processor, padParam (2, slot::level)), 0.25f);
    EXPECT_EQ (vesk::test::realValue (*processor, global::spaceType), 4.0f);
    EXPECT_EQ (processor->undoManager.getUndoDescription(), "TWO");

    processor->undoManager.undo();
    EXPECT_FLOAT_EQ (vesk::test::realValue (*processor, padParam (2, slot::level)), 0.75f);
    EXPECT_EQ (vesk::test::realValue (*processor, global::spaceType), 1.0f);

    // The counter lives on the stack and the processor in the fixture, which outlives the test
    // body, so the listeners must go before the counter does.
    for (auto* p : processor->params)
        p->removeListener (&counter);
}

TEST_F (HeldSteps, AFactoryPresetIsOneStepThatKeepsTempoVaivenAndTheSelectedPad)
{
    vesk::test::setReal (*processor, global::tempo, 130.0f);
    vesk::test::setReal (*processor, global::vaivenPos, 0.7f);
    held().selectedPad = 3;
    held().kitName = "MY KIT";
    held().sequenceName = "MY SEQ";
    // The setup above may have left steps. Clearing them makes sure that the single step counted
    // below, and the empty history after its undo, come from the preset load.
    processor->undoManager.clearUndoHistory();
    // Set here so that the check after the load proves it clears all three.
    processor->liveRoll.emplace();
    processor->preRollValues.emplace();
    processor->showingPreRoll = true;

    const int index = 2;
    const auto& preset = getFactoryPresets()[(size_t) index];
    processor->loadFactoryPreset (index);

    EXPECT_EQ (steps(), 1);
    EXPECT_EQ (held().presetName, preset.name);
    EXPECT_EQ (held().program, index);
    EXPECT_EQ (held().factory, index);
    EXPECT_EQ (held().selectedPad, 3);
    EXPECT_TRUE (held().kitName.isEmpty() && held().sequenceName.isEmpty());
    EXPECT_TRUE (held().pattern == preset.pattern);
    // Preset parts are one flat list: slot 5 is pad 5 / 2 = 2, body 5 % 2 = 1.
    for (int slot = 0; slot < numBodies; ++slot)
    {
        EXPECT_EQ (held().parts[slot / 2][slot % 2].name, preset.partNames[slot]);
        EXPECT_TRUE (samePart (processor->engineB.staged[slot], held().parts[slot / 2][slot % 2].part));
    }
    // Stops before the tempo index, as tempo is kept from before the load. The tolerance is a
    // ten-thousandth of the row's range, so a row spanning 24 units may be off by 0.0024.
    for (int i = 0; i < global::tempo; ++i)
        EXPECT_NEAR (vesk::test::realValue (*processor, i), preset.values[i], 1.0e-4f * (getParamSpec (i).max - getParamSpec (i).min)) << i;
    EXPECT_FLOAT_EQ (vesk::test::realValue (*processor, global::tempo), 130.0f);
    EXPECT_FLOAT_EQ (vesk::test::realValue (*processor, global::vaivenPos), 0.7f);
    EXPECT_FALSE (processor->liveRoll || processor->preRollValues || processor->showingPreRoll);

    // One undo brings back everything at once.
    processor->undoManager.undo();
    EXPECT_EQ (held().presetName, "INIT");
    EXPECT_EQ (held().program, 0);
    EXPECT_EQ (held().factory, -1);
    EXPECT_EQ (held().kitName, "MY KIT");
    EXPECT_EQ (held().sequenceName, "MY SEQ");
    EXPECT_TRUE (held().pattern == Pattern());
    EXPECT_EQ (held().parts[0][0].name, "CARDBOARD BOX");
    // The parameters return in the same undo as the held state, so both must sit in one
    // transaction.
    for (int i = 0; i < global::tempo; ++i)
        EXPECT_NEAR (vesk::test::realValue (*processor, i), getParamSpec (i).def, 1.0e-4f * (getParamSpec (i).max - getParamSpec (i).min)) << i;
    EXPECT_FALSE (processor->undoManager.canUndo());
}

TEST_F (HeldSteps, StrikesReachBothQueuesAndTheSixtyFifthIsDropped)
{
    for (int i = 0; i < 65; ++i)
        processor->strike (i % 8, 0.8f);
    for (auto* engine : { &processor->engineA, &processor->engineB })
    {
        EXPECT_EQ (engine->hitCount, 64);
        // Entry 63 comes from i = 63, and 63 % 8 = 7. The next strike was for pad 0, so a queue
        // that overwrote its last entry would show 0 here.
        EXPECT_EQ (engine->hitQueue[63].pad, 7);
        EXPECT_EQ (engine->hitQueue[63].velocity, 0.8f);
        EXPECT_TRUE (engine->hitQueue[63].on);
    }
}

TEST_F (HeldSteps, ASelectedPadOutOfRangeReachesTheEnginesClamped)
{
    // The direct write goes in unchecked, and heldChanged limits the pad to 0 to 7 on its way to
    // the engines: 9 arrives as 7, and -3 as 0.
    held().selectedPad = 9;
    processor->heldChanged();
    EXPECT_EQ (processor->engineA.keysPad.load(), 7);
    EXPECT_EQ (processor->engineB.keysPad.load(), 7);
    held().selectedPad = -3;
    processor->heldChanged();
    EXPECT_EQ (processor->engineB.keysPad.load(), 0);
}
