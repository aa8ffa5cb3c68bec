// What the top row's keys do when clicked: the dock keys' toggles, UNDO and REDO, PLAY,
// and THANK YOU, which closes the docks and shows the credits from their start.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorRig;

// Every dock open at once, as only the stand-in docks allow: a toggle that runs closes
// its own, so the docks left open show which toggle a key called.
void openEveryDock (VeskTolvaneEditor& e)
{
    vesk::test::openStandInDocks (e);
    e.historyPanel = std::make_unique<ui::HistoryPanel> (e.processor.undoManager);
}

struct Docks
{
    bool random, reset, history, vaiven, wxyz;
    bool operator== (const Docks& o) const
    {
        return random == o.random && reset == o.reset && history == o.history && vaiven == o.vaiven && wxyz == o.wxyz;
    }
};

Docks openDocks (const VeskTolvaneEditor& e)
{
    return { e.randomDock != nullptr, e.resetDock != nullptr, e.historyPanel != nullptr, e.vaivenDock != nullptr,
             e.wxyzPanel != nullptr };
}

TEST (ToolKeys, EachDockKeyCallsItsDocksToggle)
{
    const struct
    {
        const char* key;
        std::function<juce::Button& (VeskTolvaneEditor&)> of;
        Docks left;
    } rows[] = {
        { "RANDOM", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.randomKey; }, { false, true, true, true, true } },
        { "RESET", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.resetKey; }, { true, false, true, true, true } },
        { "HISTORY", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.historyKey; }, { true, true, false, true, true } },
        { "ZEDERA", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.vaivenKey; }, { true, true, true, false, true } },
        { "WXYZ", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.wxyzKey; }, { true, true, true, true, false } },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.key);
        EditorRig rig;
        openEveryDock (*rig);
        auto& key = r.of (*rig);
        ASSERT_TRUE (key.onClick != nullptr);
        key.onClick();
        EXPECT_TRUE (openDocks (*rig) == r.left);
    }
}

TEST (ToolKeys, UndoAndRedoStepTheHistory)
{
    EditorRig rig;
    auto& p = *rig.processor;
    const auto level = padParam (0, slot::level);
    const auto before = vesk::test::realValue (p, level);

    // Nothing to undo: nothing changes and nothing is said.
    rig->undoKey.onClick();
    rig->redoKey.onClick();
    EXPECT_FLOAT_EQ (vesk::test::realValue (p, level), before);
    EXPECT_TRUE (rig->statusText.isEmpty());

    p.undoManager.beginNewTransaction ("LEVEL");
    vesk::test::setReal (p, level, 0.2f);
    // The parameter tree records the change when it next writes its values into its state.
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { return p.undoManager.canUndo(); }));
    rig->undoKey.onClick();
    EXPECT_FLOAT_EQ (vesk::test::realValue (p, level), before);
    rig->redoKey.onClick();
    EXPECT_NEAR (vesk::test::realValue (p, level), 0.2f, 1e-6f);
    EXPECT_TRUE (rig->statusText.isEmpty());
}

TEST (ToolKeys, PlayFlipsTheClockAndTheNextTickShowsIt)
{
    EditorRig rig;
    auto& running = rig.processor->engineA.running;
    ASSERT_TRUE (rig->playKey.isVisible()); // the standalone's own clock
    rig->playKey.onClick();
    EXPECT_TRUE (running.load());
    EXPECT_EQ (rig->playKey.getButtonText(), "PLAY"); // until the tick
    rig->timerCallback();
    EXPECT_EQ (rig->playKey.getButtonText(), "STOP");
    EXPECT_TRUE (rig->playKey.getToggleState());

    rig->playKey.onClick();
    EXPECT_FALSE (running.load());
    rig->timerCallback();
    EXPECT_EQ (rig->playKey.getButtonText(), "PLAY");
    EXPECT_FALSE (rig->playKey.getToggleState());

    vesk::test::EditorOptions hosted;
    hosted.standalone = false;
    EditorRig host (hosted);
    EXPECT_FALSE (host->playKey.isVisible()); // a host's transport runs the pattern
}

TEST (ToolKeys, ThankYouClosesTheDocksAndShowsTheCreditsFromTheStart)
{
    EditorRig rig;
    auto& e = *rig;
    auto& page = e.thanksPage;
    openEveryDock (e);
    page.elapsed = 7.5f;
    page.scroll = 40.0f;

    ASSERT_TRUE (e.nameSpot.onClick != nullptr);
    e.nameSpot.onClick();
    EXPECT_TRUE (openDocks (e) == (Docks { false, false, false, false, false }));
    EXPECT_EQ (page.getParentComponent(), &e.content);
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.getBounds(), e.content.getLocalBounds());
    EXPECT_EQ (page.elapsed, 0.0f);
    EXPECT_EQ (page.scroll, 0.0f);
    EXPECT_EQ (e.content.getIndexOfChildComponent (&page), e.content.getNumChildComponents() - 1);

    // Its timer runs: the fade counts from zero.
    ASSERT_TRUE (vesk::test::pumpUntil ([&] { return page.elapsed > 0.0f; }));

    ASSERT_TRUE (page.onClose != nullptr);
    page.onClose();
    EXPECT_FALSE (page.isVisible());
    const auto stopped = page.elapsed;
    vesk::test::pump (100);
    EXPECT_EQ (page.elapsed, stopped);

    // Shown again, it starts over.
    e.nameSpot.onClick();
    EXPECT_TRUE (page.isVisible());
    EXPECT_EQ (page.elapsed, 0.0f);
}

} // namespace
