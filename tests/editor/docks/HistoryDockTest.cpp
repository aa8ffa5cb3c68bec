// The HISTORY dock in the editor: one dock at a time, its place on the face, its key's
// light, its texts on the status line, its close posted to the message loop (twice, or
// just before the editor goes), the credits, and the keyboard focus.
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"
#include "tests/support/OffscreenRender.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;

TEST (HistoryDock, OpensAloneOverTheDrawerLitAndSpeaking)
{
    EditorRig rig;
    auto& e = *rig;
    openStandInDocks (e);

    e.toggleHistory();
    ASSERT_NE (e.historyPanel, nullptr);
    EXPECT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (e.resetDock, nullptr);
    EXPECT_EQ (e.vaivenDock, nullptr);
    EXPECT_EQ (e.wxyzPanel, nullptr);
    EXPECT_EQ (e.historyPanel->getParentComponent(), &e.content);
    EXPECT_TRUE (e.historyPanel->isVisible());
    EXPECT_EQ (e.historyPanel->getBounds(), juce::Rectangle<int> (836, 64, 320, 400));
    EXPECT_TRUE (e.historyKey.getToggleState());
    EXPECT_EQ (&e.historyPanel->manager, &rig.processor->undoManager);

    // A click on a row speaks on the status line.
    rig.processor->undoManager.beginNewTransaction (ui::HistoryPanel::name ("STEP"));
    setReal (*rig.processor, padParam (0, slot::level), 0.3f);
    rig.processor->parameters.copyState();
    e.historyPanel->reload();
    e.historyPanel->listBoxItemClicked (1, MouseEventBuilder (e.historyPanel->list).build());
    EXPECT_EQ (e.statusText, "UNDO  |  BACK 1 STEP");

    // The layout keeps it in place; closing lets it go and darkens the key.
    e.layoutContent();
    EXPECT_EQ (e.historyPanel->getBounds(), juce::Rectangle<int> (836, 64, 320, 400));
    e.toggleHistory();
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.historyKey.getToggleState());

    // Its key opens a new one, read afresh: the undone step stands above the present.
    e.historyKey.onClick();
    ASSERT_NE (e.historyPanel, nullptr);
    EXPECT_EQ (e.historyPanel->nowRow(), 1);
    EXPECT_EQ (e.historyPanel->rowAt (0).label, "STEP");
}

TEST (HistoryDock, ClosingIsPostedAndHappensOnce)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleHistory();
    ASSERT_NE (e.historyPanel, nullptr);

    // CLOSE twice, then Esc: the first posted call closes, the others find it closed.
    e.historyPanel->closeKey.onClick();
    e.historyPanel->closeKey.onClick();
    EXPECT_TRUE (e.historyPanel->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_NE (e.historyPanel, nullptr); // not from inside its own handler
    EXPECT_TRUE (pumpUntil ([&] { return e.historyPanel == nullptr; }));
    pump (50);
    EXPECT_EQ (e.historyPanel, nullptr); // not opened again by a later call
    EXPECT_FALSE (e.historyKey.getToggleState());
}

TEST (HistoryDock, ACloseArrivingAfterTheEditorHasGoneDoesNothing)
{
    EditorRig rig;
    rig->toggleHistory();
    rig->historyPanel->closeKey.onClick();
    rig.editor = nullptr;
    pump (50); // the posted call runs with no editor
    SUCCEED();
}

TEST (HistoryDock, ThankYouClosesItThenShowsTheCreditsFromTheStart)
{
    EditorRig rig;
    auto& e = *rig;
    e.toggleHistory();
    e.thanksPage.elapsed = 4.0f;
    e.nameSpot.onClick();
    EXPECT_EQ (e.historyPanel, nullptr);
    EXPECT_FALSE (e.historyKey.getToggleState());
    EXPECT_TRUE (e.thanksPage.isVisible());
    EXPECT_EQ (e.thanksPage.elapsed, 0.0f);
}

TEST (HistoryDock, TheKeyboardFocusGoesToItAndComesBack)
{
    EditorRig rig;
    auto& e = *rig;
    const OnDesktop window (e);
    e.grabKeyboardFocus();
    ASSERT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));

    e.toggleHistory();
    EXPECT_TRUE (pumpUntil ([&] { return e.historyPanel->hasKeyboardFocus (true); }, 1000));
    e.toggleHistory();
    EXPECT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));
}

TEST (HistoryDock, RenderedOnTheFace)
{
    EditorRig rig;
    auto& e = *rig;
    auto& p = *rig.processor;
    for (const auto& [label, level] : { std::pair { "1 LEVEL  50 % > 70 %", 0.7f }, { "1 LEVEL  70 % > 20 %", 0.2f },
                                        { "PRESET  KIT 3", 0.4f } })
    {
        p.undoManager.beginNewTransaction (ui::HistoryPanel::name (label));
        setReal (p, padParam (0, slot::level), level);
        p.parameters.copyState();
    }
    p.undoManager.undo();
    e.toggleHistory();
    e.setSize (1180, 760);
    writePng (render (e), "editor-with-history");
    SUCCEED();
}

} // namespace
