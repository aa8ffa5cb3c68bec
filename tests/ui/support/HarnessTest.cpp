// The shared UI test helpers, checked once here so every suite can lean on them.
#include "tests/support/MenuWalker.h"
#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;

TEST (UiHarness, MenuWalkerReadsEveryEntryAndSubmenu)
{
    juce::PopupMenu sub;
    sub.addItem (101, "HALL", true, true);
    sub.addItem (102, "ROOM", false, false);

    juce::PopupMenu menu;
    menu.addSectionHeader ("SPACE");
    menu.addItem (1, "ON", true, true);
    menu.addSeparator();
    menu.addSubMenu ("TYPE", sub);
    menu.addItem (2, "RESET", false);

    // walk lists a submenu's entries straight after the entry that opens it, so the order is
    // SPACE, ON, separator, TYPE, HALL, ROOM, RESET: five of the menu plus two of the submenu. The
    // size is asserted first because the indexed checks below would read past the end of a shorter
    // list.
    const auto entries = walk (menu);
    ASSERT_EQ (entries.size(), 7u);
    EXPECT_TRUE (entries[0].header);
    EXPECT_EQ (entries[0].text, "SPACE");
    EXPECT_TRUE (entries[2].separator);
    EXPECT_TRUE (entries[3].hasSubMenu);
    EXPECT_EQ (entries[4].path, "TYPE > HALL");
    EXPECT_EQ (entries[4].depth, 1);

    const auto* hall = find (entries, "TYPE > HALL");
    ASSERT_NE (hall, nullptr);
    EXPECT_EQ (hall->id, 101);
    EXPECT_TRUE (hall->ticked);
    const auto* room = findId (entries, 102);
    ASSERT_NE (room, nullptr);
    EXPECT_FALSE (room->enabled);
    EXPECT_EQ (find (entries, "RESET")->enabled, false);
    // topLevel leaves out the two submenu entries but still counts the header and the separator: 7
    // - 2 = 5.
    EXPECT_EQ (topLevel (menu).size(), 5u);
    EXPECT_EQ (find (entries, "PLATE"), nullptr);
}

TEST (UiHarness, MouseEventsCarryButtonsKeysAndDrags)
{
    juce::Component c;
    c.setBounds (0, 0, 100, 100);

    const auto left = MouseEventBuilder (c).at (10, 20).build();
    EXPECT_TRUE (left.mods.isLeftButtonDown());
    EXPECT_FALSE (left.mods.isPopupMenu());
    EXPECT_EQ (left.position, juce::Point<float> (10, 20));
    EXPECT_EQ (left.eventComponent, &c);

    const auto right = MouseEventBuilder (c).right().build();
    EXPECT_TRUE (right.mods.isRightButtonDown());
    EXPECT_TRUE (right.mods.isPopupMenu());

    // Keys add to the default left button instead of replacing it. isPopupMenu is not checked
    // here, since JUCE counts Ctrl with the left button as a popup click on macOS only.
    const auto ctrl = MouseEventBuilder (c).ctrl().alt().shift().build();
    EXPECT_TRUE (ctrl.mods.isCtrlDown() && ctrl.mods.isAltDown() && ctrl.mods.isShiftDown());
    EXPECT_TRUE (ctrl.mods.isLeftButtonDown());

    // pressedAt keeps the press apart from the current position, so the vertical distance is 60 -
    // 20 = 40.
    const auto dragged = MouseEventBuilder (c).at (50, 60).pressedAt ({ 10, 20 }).dragged().build();
    EXPECT_EQ (dragged.getMouseDownPosition(), juce::Point<int> (10, 20));
    EXPECT_TRUE (dragged.mouseWasDraggedSinceMouseDown());
    EXPECT_EQ (dragged.getDistanceFromDragStartY(), 40);

    EXPECT_FALSE (MouseEventBuilder (c).noButton().build().mods.isAnyMouseButtonDown());
    EXPECT_EQ (MouseEventBuilder (c).clicks (2).build().getNumberOfClicks(), 2);

    struct Recorder : juce::Component
    {
        void mouseDown (const juce::MouseEvent&) override { log += "d"; }
        void mouseDrag (const juce::MouseEvent& e) override { log += e.mouseWasDraggedSinceMouseDown() ? "D" : "?"; }
        void mouseUp (const juce::MouseEvent&) override { log += "u"; }
        juce::String log;
    } r;
    // Three steps give one press, three drags and one release. A drag event that did not report
    // movement since the press would log ? in place of D.
    drag (r, { 0, 0 }, { 40, 0 }, 3);
    EXPECT_EQ (r.log, "dDDDu");
}

TEST (UiHarness, PumpDeliversPostedCallsAndTimers)
{
    bool posted = false;
    juce::MessageManager::callAsync ([&] { posted = true; });
    // The posted call runs only while messages are pumped, and it writes to a local by reference,
    // so it has to be delivered before the test returns.
    EXPECT_TRUE (pumpUntil ([&] { return posted; }));

    struct Ticker : juce::Timer
    {
        void timerCallback() override { ++ticks; }
        int ticks = 0;
    } ticker;
    ticker.startTimer (10);
    EXPECT_TRUE (pumpUntil ([&] { return ticker.ticks >= 3; }));
    ticker.stopTimer();
    // A condition that stays false ends the wait at the given limit, and the result tells a
    // timeout from success.
    EXPECT_FALSE (pumpUntil ([] { return false; }, 20));
}

} // namespace
