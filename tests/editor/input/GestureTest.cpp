// Every counted press is one undo step, named at the release after what it moved: one
// knob with its old and new value, several as "+ n MORE", nothing as "CHANGE"; a step
// named by its own edit keeps its name; a change that comes after the release is named
// 300 ms later unless a newer press came first; and the parameter tree's own slow
// recording never moves a change into another step.
#include "editor/params/LiveValues.h"

#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;


juce::String expectedLabel (VeskTolvaneProcessor& p, int index, float from, float to)
{
    return getParamSpec (index).name.toUpperCase() + "  " + valueText (p, index, from) + " > " + valueText (p, index, to);
}

class Gestures : public ::testing::Test
{
protected:
    Gestures() { forgiveXErrors(); } // a dragged knob shows its value in a window of its own

    juce::String newest() { return undoLabels (p.undoManager)[0]; }
    int steps() { return p.undoManager.getUndoDescriptions().size(); }

    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
};

TEST_F (Gestures, OneKnobDraggedIsNamedWithItsOldAndNewValues)
{
    e.selectPad (2);
    auto& knob = knobFor (e, slot::hard);
    const auto index = padParam (2, slot::hard);
    const auto before = realValue (p, index);

    const auto from = centreOf (knob);
    knob.mouseDown (eventOn (knob, from));
    e.mouseDown (eventOn (knob, from));
    const auto drag = MouseEventBuilder (knob).at (from.translated (0, -60)).pressedAt (from).dragged().build();
    knob.mouseDrag (drag);
    knob.mouseUp (drag);
    e.mouseUp (drag);

    const auto after = realValue (p, index);
    ASSERT_GT (after, before + 0.1f);
    EXPECT_EQ (newest(), expectedLabel (p, index, before, after));
    EXPECT_TRUE (newest().startsWith ("3 HARDNESS  "));

    p.undoManager.undo();
    EXPECT_FLOAT_EQ (realValue (p, index), before);
}

TEST_F (Gestures, SeveralMovedAreNamedAfterTheFirstByIndex)
{
    auto& knob = knobFor (e, slot::hard);
    press (e, knob);
    move (p, padParam (0, slot::hard), 0.9f);
    move (p, padParam (0, slot::level), 0.1f);
    move (p, global::output, 0.3f);
    release (e, knob);
    EXPECT_EQ (newest(), "1 LEVEL + 2 MORE");

    press (e, knob);
    move (p, padParam (0, slot::hard), 0.2f);
    move (p, padParam (0, slot::tune), 3.0f);
    release (e, knob);
    EXPECT_EQ (newest(), "1 TUNE + 1 MORE");
}

TEST_F (Gestures, APressThatChangesNothingLeavesNoStep)
{
    auto& knob = knobFor (e, slot::hard);
    clickOn (e, knob);
    pump (350); // the late naming finds nothing either
    EXPECT_EQ (steps(), 0);
}

TEST_F (Gestures, AStepNamedByItsOwnEditKeepsItsName)
{
    auto& key = e.content;
    press (e, key);
    auto values = liveValues (p);
    values[(size_t) padParam (0, slot::level)] = 0.2f;
    p.setValues (values, ui::HistoryPanel::name ("PRESET  SOMETHING"));
    release (e, key);
    pump (350);
    EXPECT_EQ (newest(), "PRESET  SOMETHING");
}

TEST_F (Gestures, AnActionWithoutAMovedParameterIsAChange)
{
    auto& key = e.content;
    press (e, key);
    p.padEngine->setHold (true); // a setting of the pad: undoable, and no parameter
    release (e, key);
    EXPECT_EQ (newest(), "CHANGE");
}

TEST_F (Gestures, AChangeAfterTheReleaseIsNamedLater)
{
    auto& knob = knobFor (e, slot::hard);
    const auto index = padParam (0, slot::hard);
    const auto before = realValue (p, index);
    clickOn (e, knob);
    move (p, index, 0.95f); // reaches the parameter only now
    EXPECT_EQ (steps(), 0);
    EXPECT_TRUE (pumpUntil ([&] { return steps() == 1 && newest() != "CHANGE"; }, 1000));
    EXPECT_EQ (newest(), expectedLabel (p, index, before, 0.95f));
}

TEST_F (Gestures, TheLateNamingWaitsForNoNewerPress)
{
    auto& knob = knobFor (e, slot::hard);
    clickOn (e, knob);
    press (e, e.content); // a newer press, still down
    move (p, padParam (0, slot::level), 0.15f);
    pump (400); // the first release's late call comes and goes
    p.parameters.copyState();
    EXPECT_GT (p.undoManager.getNumActionsInCurrentTransaction(), 0);
    EXPECT_TRUE (p.undoManager.getCurrentTransactionName().isEmpty());

    release (e, e.content);
    EXPECT_TRUE (newest().startsWith ("1 LEVEL  "));
}

TEST_F (Gestures, ASwitchClickIsItsOwnNamedStepWhateverTheTreesTimerDoes)
{
    auto& onKey = toggleFor (e, slot::on);
    const auto index = padParam (0, slot::on);
    ASSERT_EQ (realValue (p, index), 1.0f);

    // A change the tree has not recorded yet, from before the press, stays out of it.
    p.undoManager.beginNewTransaction (ui::HistoryPanel::name ("EARLIER"));
    setReal (p, padParam (0, slot::level), 0.25f);

    clickOn (e, onKey);
    EXPECT_EQ (realValue (p, index), 0.0f);
    EXPECT_EQ (newest(), expectedLabel (p, index, 1.0f, 0.0f)); // named at once
    pump (700);                                                  // past the tree's idle timer
    EXPECT_EQ (steps(), 2);
    EXPECT_EQ (newest(), expectedLabel (p, index, 1.0f, 0.0f));

    p.undoManager.undo();
    EXPECT_EQ (realValue (p, index), 1.0f);
    EXPECT_FLOAT_EQ (realValue (p, padParam (0, slot::level)), 0.25f);
    EXPECT_EQ (newest(), "EARLIER");
}

// A MIDI move, as the MIDI stage marks it.
void midiMove (VeskTolvaneProcessor& p, int index, float value)
{
    setReal (p, index, value);
    p.midiMoves.mark (index);
}

TEST_F (Gestures, MidiMovesJoinAHeldPressAndOtherwiseMakeAStepOfTheirOwn)
{
    const auto level = padParam (0, slot::level), tune = padParam (0, slot::tune);

    // While the mouse is down: part of the gesture.
    press (e, e.content);
    move (p, padParam (0, slot::hard), 0.9f);
    midiMove (p, level, 0.2f);
    release (e, e.content);
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("1 LEVEL + 1 MORE"));

    // Between presses: a step of their own, before the next press's.
    midiMove (p, tune, 2.0f);
    press (e, e.content);
    move (p, padParam (0, slot::hard), 0.4f);
    release (e, e.content);
    const auto labels = undoLabels (p.undoManager);
    ASSERT_EQ (labels.size(), 3);
    EXPECT_TRUE (labels[0].startsWith ("1 HARDNESS  "));
    EXPECT_EQ (labels[1], "MIDI");

    p.undoManager.undo();
    EXPECT_FLOAT_EQ (realValue (p, tune), 2.0f);
    p.undoManager.undo();
    EXPECT_NE (realValue (p, tune), 2.0f);
}

TEST_F (Gestures, ViewsAndDocksWithGesturesOfTheirOwnAreLeftAlone)
{
    auto dock = ui::makeRandomDock();
    juce::TextButton inDock;
    dock->addAndMakeVisible (inDock);
    e.content.addAndMakeVisible (*dock);
    dock->setBounds (24, 560, 688, 176);
    inDock.setBounds (10, 10, 40, 20);
    e.toggleVaiven();
    ASSERT_NE (e.vaivenDock, nullptr);

    const struct
    {
        const char* name;
        juce::Component* c;
        bool counted;
    } cases[] = {
        { "the bodies view", &e.braskView, false },
        { "the kit view", &e.kitView, false },
        { "the drawer", &e.drawerView, false },
        { "inside the drawer", &e.drawerView.list, false },
        { "inside a RANDOM dock", &inDock, false },
        { "a RANDOM dock's own ground", dock.get(), true },
        { "the VAIVEN strip", &e.vaivenDock->strip, false },
        { "a VAIVEN key", &e.vaivenDock->keepKey, true },
        { "a VAIVEN switch", &e.vaivenDock->tideKey, true },
        { "a VAIVEN box", &e.vaivenDock->routeBox, true },
        { "a knob", &knobFor (e, slot::hard), true },
        { "the face", &e.content, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto before = e.gestureCount;
        press (e, *c.c);
        EXPECT_EQ (e.gestureCount, before + (c.counted ? 1 : 0));
        release (e, *c.c);
    }
    e.content.removeChildComponent (dock.get());
}

} // namespace
