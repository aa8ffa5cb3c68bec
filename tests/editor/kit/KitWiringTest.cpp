// The kit view's hooks as the editor fills them, on a real processor: a drag across the
// steps is one undo step under the view's own name, heard at once through both engines;
// pads are struck, released and switched from the name column.
#include "tests/editor/kit/KitHand.h"
#include "tests/editor/support/EditorRig.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

bool staged (const Engine& engine, const Pattern& pattern)
{
    return engine.patternDirty && engine.stagedPattern == pattern;
}

TEST (KitWiring, OneDragIsOneUndoStepUnderTheViewsName)
{
    EditorRig rig;
    auto& p = *rig.processor;
    KitHand hand (*rig);
    const auto before = p.held.pattern;
    const auto steps = p.undoManager.getUndoDescriptions().size();

    hand.down (hand.step (0, 2));
    EXPECT_TRUE (p.dragSnapshot.has_value());
    hand.drag (hand.step (0, 9));
    EXPECT_EQ (p.held.pattern.level[0][9], 0.72f); // live during the drag
    hand.up (hand.step (0, 9));

    EXPECT_FALSE (p.dragSnapshot.has_value());
    for (int s = 0; s < 16; ++s)
        EXPECT_EQ (p.held.pattern.level[0][s], s >= 2 && s <= 9 ? 0.72f : 0.0f) << s;
    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ (undoLabels (p.undoManager)[0], "PATTERN  1 PAINTED 8 ON");

    // Undo puts the pattern from before the press back, in both engines too.
    p.undoManager.undo();
    EXPECT_TRUE (p.held.pattern == before);
    EXPECT_TRUE (staged (p.engineA, before));
    EXPECT_TRUE (staged (p.engineB, before));
    p.undoManager.redo();
    EXPECT_EQ (p.held.pattern.level[0][5], 0.72f);
}

TEST (KitWiring, APressThatLeavesThePatternAsItWasLeavesNoStep)
{
    EditorRig rig;
    auto& p = *rig.processor;
    KitHand hand (*rig);
    const auto steps = p.undoManager.getUndoDescriptions().size();

    auto& view = rig->kitView;
    view.lane = ui::KitView::pitch; // a plain click in PITCH changes nothing
    hand.click (hand.step (3, 6));
    view.lane = ui::KitView::chance; // option-click on a chance already at 100 %
    hand.click (hand.step (3, 6), MouseEventBuilder::altKey);
    view.lane = ui::KitView::loud; // on and back off in one drag, with the vertical drag
    hand.down (hand.step (3, 6));
    hand.drag (hand.step (3, 6) + juce::Point<float> (0.0f, 20.0f));
    view.onStepEdit (3, 6, 0.0f, 0); // the filler is called with whatever the view hands it
    hand.up (hand.step (3, 6));

    EXPECT_EQ (p.undoManager.getUndoDescriptions().size(), steps);
    EXPECT_FALSE (p.dragSnapshot.has_value());
    EXPECT_TRUE (p.held.pattern == Pattern());
}

TEST (KitWiring, ACellEditNeedsTheStateKeptAtThePressAndACellInRange)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& view = rig->kitView;
    const auto untouched = p.held.pattern;

    view.onStepEdit (0, 0, 0.9f, 0); // no press before it
    EXPECT_TRUE (p.held.pattern == untouched);

    view.onDragStart();
    for (const auto& [pad, step] : { std::pair { -1, 0 }, { 8, 0 }, { 0, -1 }, { 0, 16 } })
        view.onStepEdit (pad, step, 0.9f, 0);
    EXPECT_TRUE (p.held.pattern == untouched);

    // Each lane writes its own cell, limited to its range; pitch in whole semitones,
    // halves away from zero; any other lane is the loudness.
    const struct
    {
        int lane;
        float value, stored;
        const float (*cell)[16];
    } writes[] = {
        { 0, 1.5f, 1.0f, p.held.pattern.level },   { 0, -0.5f, 0.0f, p.held.pattern.level },
        { 7, 0.6f, 0.6f, p.held.pattern.level },   { 1, 1.2f, 1.0f, p.held.pattern.chance },
        { 1, 0.33f, 0.33f, p.held.pattern.chance }, { 2, 2.5f, 3.0f, p.held.pattern.pitch },
        { 2, -2.5f, -3.0f, p.held.pattern.pitch },  { 2, 20.0f, 12.0f, p.held.pattern.pitch },
        { 2, -13.0f, -12.0f, p.held.pattern.pitch },
    };
    for (const auto& w : writes)
    {
        view.onStepEdit (4, 11, w.value, w.lane);
        EXPECT_EQ (w.cell[4][11], w.stored) << "lane " << w.lane << " value " << w.value;
    }
    view.onDragEnd ("PATTERN  5 STEP 12 ON");
    EXPECT_EQ (undoLabels (p.undoManager)[0], "PATTERN  5 STEP 12 ON");
    EXPECT_FALSE (p.dragSnapshot.has_value());

    view.onStepEdit (4, 12, 0.5f, 0); // the press has ended
    EXPECT_EQ (p.held.pattern.level[4][12], 0.0f);
}

TEST (KitWiring, EveryCellEditStagesThePatternInBothEnginesAndNoParts)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& view = rig->kitView;
    for (auto* engine : { &p.engineA, &p.engineB })
    {
        engine->patternDirty = false;
        std::fill (std::begin (engine->partDirty), std::end (engine->partDirty), false);
    }

    view.onDragStart();
    view.onStepEdit (2, 5, 0.8f, 0);
    EXPECT_TRUE (staged (p.engineA, p.held.pattern));
    EXPECT_TRUE (staged (p.engineB, p.held.pattern));
    EXPECT_EQ (p.engineA.stagedPattern.level[2][5], 0.8f);
    for (auto* engine : { &p.engineA, &p.engineB })
        for (const bool dirty : engine->partDirty)
            EXPECT_FALSE (dirty);
    view.onDragEnd ("X");
}

TEST (KitWiring, APadsNameSelectsAndStrikesItAndTheReleaseLetsGo)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& e = *rig;
    KitHand hand (e);
    p.engineA.hitCount = p.engineB.hitCount = 0;

    hand.down (hand.name (2));
    EXPECT_EQ (p.held.selectedPad, 2);
    EXPECT_EQ (e.boundPad, 2);
    EXPECT_EQ (p.engineA.keysPad.load(), 2);
    hand.up (hand.name (2));

    for (auto* engine : { &p.engineA, &p.engineB })
    {
        ASSERT_EQ (engine->hitCount, 2);
        EXPECT_EQ (engine->hitQueue[0].pad, 2);
        EXPECT_FLOAT_EQ (engine->hitQueue[0].velocity, 0.85f);
        EXPECT_TRUE (engine->hitQueue[0].on);
        EXPECT_EQ (engine->hitQueue[1].pad, 2);
        EXPECT_EQ (engine->hitQueue[1].velocity, 0.0f);
        EXPECT_FALSE (engine->hitQueue[1].on);
    }

    // The pad already selected and bound: struck again, its controls stay bound as they are.
    const auto* attachment = e.padSliderAttachments.front().get();
    hand.click (hand.name (2));
    EXPECT_EQ (e.padSliderAttachments.front().get(), attachment);
    EXPECT_EQ (p.engineA.hitCount, 4);
    EXPECT_EQ (p.engineB.hitCount, 4);
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty()); // selecting is no edit
}

TEST (KitWiring, TheLampFlipsThePadSwitchAsOneStep)
{
    EditorRig rig;
    auto& p = *rig.processor;
    KitHand hand (*rig);
    const auto index = padParam (5, slot::on);
    const juce::Point<float> lamp (11.0f, (float) rig->kitView.lampTop (5) + 6.0f);

    hand.click (lamp);
    EXPECT_EQ (realValue (p, index), 0.0f);
    EXPECT_FALSE (rig->kitView.isPadOn (5));
    EXPECT_EQ (undoLabels (p.undoManager).joinIntoString ("|"), "6 PAD OFF");
    EXPECT_EQ (p.held.selectedPad, 0); // the lamp neither selects nor strikes
    hand.click (lamp);
    EXPECT_EQ (realValue (p, index), 1.0f);
    p.undoManager.undo();
    EXPECT_EQ (realValue (p, index), 0.0f);
}

TEST (KitWiring, TheViewReadsTheHeldStateAndEngineAsMeters)
{
    EditorRig rig;
    auto& p = *rig.processor;
    auto& view = rig->kitView;

    p.held.parts[7][0].name = "CLAY POT";
    p.held.parts[0][0].name = "TIN";
    EXPECT_EQ (view.getPartName (7), "CLAY POT");
    EXPECT_EQ (view.getPartName (12), "CLAY POT"); // clamped
    EXPECT_EQ (view.getPartName (-3), "TIN");
    p.held.selectedPad = 6;
    EXPECT_EQ (view.getSelectedPad(), 6);
    EXPECT_EQ (&view.getPattern(), &p.held.pattern);

    p.engineA.view.step = 9;
    p.engineA.view.padLevel[4] = 0.25f;
    p.engineB.view.step = 3;
    View meters;
    view.getView (meters);
    EXPECT_EQ (meters.step, 9);
    EXPECT_EQ (meters.padLevel[4], 0.25f);

    setReal (p, padParam (1, slot::on), 0.0f);
    EXPECT_FALSE (view.isPadOn (1));
    EXPECT_TRUE (view.isPadOn (2));
}

} // namespace
