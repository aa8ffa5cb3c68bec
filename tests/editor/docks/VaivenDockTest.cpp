// The VAIVEN dock in the editor: the ZEDERA key opens it alone over the kit, lit and
// speaking on the status line; its close is posted and happens once; closing leaves the
// key lit while ZEDERA still crosses; Esc and THANK YOU close it; KEEP clicked on the
// face is one step named by KEEP; and on the virtual display it takes the keyboard focus
// and gives it back.
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

const juce::Rectangle<int> dockPlace { 24, 468, 688, 268 };

TEST (VaivenDock, TheZederaKeyOpensItAloneLitAndSpeaking)
{
    EditorRig rig;
    auto& e = *rig;
    openStandInDocks (e);
    e.historyPanel = std::make_unique<ui::HistoryPanel> (e.processor.undoManager);
    e.vaivenDock = nullptr;

    e.vaivenKey.onClick();
    ASSERT_NE (e.vaivenDock, nullptr);
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_EQ (e.wxyzPanel, nullptr);
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_EQ (e.vaivenDock->getParentComponent(), &e.content);
    EXPECT_TRUE (e.vaivenDock->isVisible());
    EXPECT_EQ (e.vaivenDock->getBounds(), dockPlace);
    EXPECT_EQ (&e.vaivenDock->processor, rig.processor.get());
    EXPECT_TRUE (e.vaivenKey.getToggleState());

    // Its texts, and the strip's, reach the status line.
    e.vaivenDock->keep();
    EXPECT_EQ (e.statusText, "ZEDERA  |  OFF: NOTHING TO KEEP");
    e.vaivenDock->strip.mouseDown (MouseEventBuilder (e.vaivenDock->strip).at (10, 15).build());
    EXPECT_EQ (e.statusText, "SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");

    // The layout keeps it in place.
    e.layoutContent();
    EXPECT_EQ (e.vaivenDock->getBounds(), dockPlace);
}

TEST (VaivenDock, ClosingLeavesTheKeyLitExactlyWhileZederaCrosses)
{
    for (const bool on : { true, false })
    {
        SCOPED_TRACE (on ? "ZEDERA on" : "ZEDERA off");
        EditorRig rig;
        auto& e = *rig;
        setReal (*rig.processor, global::vaivenOn, on ? 1.0f : 0.0f);
        e.toggleVaiven();
        ASSERT_NE (e.vaivenDock, nullptr);
        e.toggleVaiven();
        EXPECT_EQ (e.vaivenDock, nullptr);
        EXPECT_EQ (e.vaivenKey.getToggleState(), on);
        EXPECT_EQ (realValue (*rig.processor, global::vaivenOn), on ? 1.0f : 0.0f); // closing changes nothing
        e.timerCallback();
        EXPECT_EQ (e.vaivenKey.getToggleState(), on); // and the lamp agrees
    }
}

TEST (VaivenDock, ClosingIsPostedAndHappensOnce)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleVaiven();
    ASSERT_NE (e.vaivenDock, nullptr);

    // CLOSE twice, then Esc: the first posted call closes, the others find it closed.
    e.vaivenDock->closeKey.onClick();
    e.vaivenDock->closeKey.onClick();
    EXPECT_TRUE (e.vaivenDock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (e.vaivenDock, nullptr); // not from inside its own handler
    EXPECT_TRUE (pumpUntil ([&] { return e.vaivenDock == nullptr; }));
    pump (50);
    EXPECT_EQ (e.vaivenDock, nullptr); // not opened again by a later call

    // One posted just before the editor goes does nothing.
    e.toggleVaiven();
    e.vaivenDock->closeKey.onClick();
    rig.editor = nullptr;
    pump (50);
}

TEST (VaivenDock, EscAndThankYouCloseIt)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleVaiven();
    EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (e.vaivenDock, nullptr);
    EXPECT_FALSE (e.vaivenKey.getToggleState());

    e.toggleVaiven();
    e.nameSpot.onClick();
    EXPECT_EQ (e.vaivenDock, nullptr);
    EXPECT_FALSE (e.vaivenKey.getToggleState());
    EXPECT_TRUE (e.thanksPage.isVisible());

    // HISTORY opening closes it too.
    e.toggleVaiven();
    e.toggleHistory();
    EXPECT_EQ (e.vaivenDock, nullptr);
    EXPECT_NE (e.historyPanel, nullptr);
}

TEST (VaivenDock, KeepClickedOnTheFaceIsOneStepNamedByKeep)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    setReal (p, global::vaivenOn, 1.0f);
    setReal (p, global::vaivenPos, 0.6f);
    e.toggleVaiven();

    // KEEP is a counted press whose click (at the release) names its own step.
    const auto presses = e.gestureCount;
    clickOn (e, e.vaivenDock->keepKey);
    EXPECT_EQ (e.gestureCount, presses + 1);
    pump (350); // past the late naming

    p.parameters.copyState();
    EXPECT_EQ (undoLabels (p.undoManager)[0], "ZEDERA  KEEP");
    EXPECT_EQ (realValue (p, global::vaivenOn), 0.0f);
    EXPECT_EQ (realValue (p, global::vaivenPos), 0.0f);
    EXPECT_EQ (e.statusText, "ZEDERA  |  KEPT: THE KNOBS ARE THE BLEND NOW  |  UNDO TAKES IT BACK");
    p.undoManager.undo();
    EXPECT_EQ (realValue (p, global::vaivenOn), 1.0f);
    EXPECT_NEAR (realValue (p, global::vaivenPos), 0.6f, 1e-6f);
}

// As a player meets it, in a window on the virtual display: ZEDERA opens the dock at its
// place with the keyboard focus; Esc there closes it; with ZEDERA on the key stays lit.
TEST (VaivenDock, OnTheDisplayItOpensInPlaceTakesTheFocusAndLeavesTheKeyLit)
{
    EditorRig rig;
    auto& e = *rig;
    const OnDesktop window (e);
    e.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 3000));

    e.vaivenKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.vaivenDock != nullptr; }));
    EXPECT_EQ (e.vaivenDock->getBounds(), dockPlace);
    EXPECT_TRUE (e.vaivenDock->isShowing());
    // Where the window shows it: the face's place, scaled as the face is.
    const auto shownAt = e.getLocalPoint (e.vaivenDock.get(), juce::Point<float>());
    const auto expected = dockPlace.getPosition().toFloat().transformedBy (e.content.getTransform());
    EXPECT_NEAR (shownAt.x, expected.x, 0.5f);
    EXPECT_NEAR (shownAt.y, expected.y, 0.5f);
    EXPECT_TRUE (pumpUntil ([&] { return e.vaivenDock->hasKeyboardFocus (true); }, 3000));

    // Esc, where the focus is: closed through the posted call, the focus back on the editor.
    EXPECT_TRUE (e.vaivenDock->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (pumpUntil ([&] { return e.vaivenDock == nullptr; }));
    EXPECT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 3000));
    EXPECT_FALSE (e.vaivenKey.getToggleState());

    // ZEDERA turned on in the dock, then the dock closed by its key: still lit.
    e.vaivenKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.vaivenDock != nullptr; }));
    e.vaivenDock->zederaKey.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (realValue (*rig.processor, global::vaivenOn), 1.0f);
    e.vaivenKey.triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return e.vaivenDock == nullptr; }));
    EXPECT_TRUE (e.vaivenKey.getToggleState());
    pump (100); // the timer's lamp agrees
    EXPECT_TRUE (e.vaivenKey.getToggleState());
}

TEST (VaivenDock, RenderedOnTheFace)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    VeskTolvaneProcessor::Shore shore;
    shore.name = "MACHINE ROOM";
    const auto knobs = p.currentValues();
    std::copy (knobs.begin(), knobs.end(), shore.values);
    std::array<std::optional<VeskTolvaneProcessor::Shore>, numShores> shores;
    shores[1] = shore;
    p.putShores (shores);
    setReal (p, global::vaivenOn, 1.0f);
    p.ferry.vaivenPosition = 0.3f;
    e.toggleVaiven();
    e.setSize (1180, 760);
    writePng (render (e), "editor-with-vaiven");
    SUCCEED();
}

} // namespace
