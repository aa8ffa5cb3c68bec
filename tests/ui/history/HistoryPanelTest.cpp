// The HISTORY dock on a plain undo manager: its rows around the present, clicks that go
// back or forward to a row and what they say, labels and times, Esc, and following the
// manager on its own timer.
#include "tests/ui/history/HistoryRig.h"

#include "tests/support/MessagePump.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using vesk::tolvane::ui::HistoryPanel;

juce::String sep()
{
    return juce::String::charToString (HistoryPanel::separator);
}

void clickRow (HistoryPanel& panel, int row)
{
    panel.listBoxItemClicked (row, MouseEventBuilder (panel.list).at (20, 10).build());
}

TEST (HistoryPanel, AFreshHistoryIsOneHighlightedOpenedRow)
{
    History history;
    HistoryPanel panel (history.manager);
    EXPECT_EQ (panel.getNumRows(), 1);
    EXPECT_EQ (panel.nowRow(), 0);
    EXPECT_EQ (panel.rowAt (0).label, "NOW   OPENED");
    EXPECT_EQ (panel.rowAt (0).time, "");
}

// Row i always shows step n - i: redo steps farthest first above the present, then the
// present and older steps, then OPENED. Clicking row a leaves n - a steps applied, makes
// a the present and says how far it went.
TEST (HistoryPanel, RowsAroundThePresentAndWhereEachClickGoes)
{
    const struct
    {
        int steps, undone;
    } histories[] = { { 1, 0 }, { 1, 1 }, { 3, 1 }, { 3, 3 }, { 4, 2 }, { 5, 0 } };

    for (const auto& h : histories)
    {
        const int redo = h.undone, undo = h.steps - h.undone;
        SCOPED_TRACE (juce::String (undo) + " to undo, " + juce::String (redo) + " to redo");

        for (int clicked = 0; clicked <= h.steps; ++clicked)
        {
            SCOPED_TRACE ("clicked row " + juce::String (clicked));
            History history;
            history.make (h.steps, h.undone);
            HistoryPanel panel (history.manager);
            juce::StringArray said;
            panel.onSay = [&] (const juce::String& text) { said.add (text); };

            ASSERT_EQ (panel.getNumRows(), redo + undo + 1);
            ASSERT_EQ (panel.nowRow(), redo);
            for (int row = 0; row <= h.steps; ++row)
            {
                const juce::String label = row == h.steps ? "OPENED" : "STEP " + juce::String (h.steps - row);
                EXPECT_EQ (panel.rowAt (row).label, (row == redo ? "NOW   " : "") + label) << "row " << row;
            }

            clickRow (panel, clicked);
            EXPECT_EQ (history.applied, h.steps - clicked);
            EXPECT_EQ (panel.nowRow(), clicked);
            EXPECT_TRUE (panel.rowAt (clicked).label.startsWith ("NOW   "));

            const int moved = std::abs (clicked - redo);
            const juce::String plural = moved == 1 ? " STEP" : " STEPS";
            if (clicked < redo)
                EXPECT_EQ (said, juce::StringArray ("REDO  |  FORWARD " + juce::String (moved) + plural));
            else if (clicked > redo)
                EXPECT_EQ (said, juce::StringArray ("UNDO  |  BACK " + juce::String (moved) + plural));
            else
                EXPECT_TRUE (said.isEmpty());
        }
    }
}

TEST (HistoryPanel, AClickWithNoStatusHookStillMoves)
{
    History history;
    history.make (2);
    HistoryPanel panel (history.manager);
    clickRow (panel, 2);
    EXPECT_EQ (history.applied, 0);
}

TEST (HistoryPanel, LabelsAndTimesOfNames)
{
    const struct
    {
        juce::String name;
        const char* label;
        juce::int64 millis; // 0: no time shown
    } cases[] = {
        { "", "CHANGE", 0 },
        { "ABC", "ABC", 0 },
        { "A" + sep() + "123", "A", 123 },
        { sep() + "5", "CHANGE", 5 },
        { "knob  1 > 2" + sep() + "1700000000000", "KNOB  1 > 2", 1700000000000 },
        { "NEGATIVE" + sep() + "-5", "NEGATIVE", 0 },
        { "ZERO" + sep() + "0", "ZERO", 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        History history;
        history.add (c.name);
        history.add ("TOP"); // the row under the present shows the name plain
        HistoryPanel panel (history.manager);
        const auto row = panel.rowAt (1);
        EXPECT_EQ (row.label, c.label);
        EXPECT_EQ (row.time, c.millis > 0 ? juce::Time (c.millis).formatted ("%H:%M:%S") : juce::String());
        EXPECT_EQ (history.manager.getUndoDescriptions()[1], c.name); // the stored name stays as it was
    }
}

TEST (HistoryPanel, EscWithNoModifierAsksToCloseAndIsUsedEvenUnheard)
{
    const struct
    {
        const char* name;
        int key, modifiers;
        bool closes;
    } cases[] = {
        { "Esc", juce::KeyPress::escapeKey, 0, true },
        { "Shift Esc", juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, false },
        { "Control Esc", juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, false },
        { "Option Esc", juce::KeyPress::escapeKey, juce::ModifierKeys::altModifier, false },
        { "Command Esc", juce::KeyPress::escapeKey, juce::ModifierKeys::commandModifier, false },
        { "Return", juce::KeyPress::returnKey, 0, false },
        { "A", 'a', 0, false },
    };

    History history;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HistoryPanel panel (history.manager);
        const juce::KeyPress key (c.key, juce::ModifierKeys (c.modifiers), 0);
        EXPECT_EQ (panel.keyPressed (key), c.closes); // nothing listening yet

        int closes = 0;
        panel.onClose = [&] { ++closes; };
        EXPECT_EQ (panel.keyPressed (key), c.closes);
        EXPECT_EQ (closes, c.closes ? 1 : 0);
    }
}

TEST (HistoryPanel, CloseKeyAsksToClose)
{
    History history;
    HistoryPanel panel (history.manager);
    EXPECT_EQ (panel.closeKey.getButtonText(), "CLOSE");
    EXPECT_EQ (panel.closeKey.getTooltip(), "Close HISTORY (ESC)");
    panel.closeKey.triggerClick(); // nothing set: nothing happens
    int closes = 0;
    panel.onClose = [&] { ++closes; };
    panel.closeKey.onClick();
    EXPECT_EQ (closes, 1);
}

TEST (HistoryPanel, FollowsTheManagerOnItsTimer)
{
    History history;
    history.make (3);
    HistoryPanel panel (history.manager);
    ASSERT_EQ (panel.getNumRows(), 4);

    // Steps made elsewhere while the dock is open.
    history.add (HistoryPanel::name ("ELSEWHERE"));
    EXPECT_TRUE (pumpUntil ([&] { return panel.getNumRows() == 5; }, 1000));
    EXPECT_EQ (panel.rowAt (0).label, "NOW   ELSEWHERE");

    // A restored state clears the history.
    history.manager.clearUndoHistory();
    EXPECT_TRUE (pumpUntil ([&] { return panel.getNumRows() == 1; }, 1000));
    EXPECT_EQ (panel.rowAt (0).label, "NOW   OPENED");
}

TEST (HistoryPanel, OldestStepsDroppedByTheManagerLeaveTheBottom)
{
    History history;
    history.manager.setMaxNumberOfStoredUnits (30, 2); // each step is 10 units: three stay
    history.make (5);
    HistoryPanel panel (history.manager);
    ASSERT_EQ (panel.getNumRows(), 4);
    EXPECT_EQ (panel.rowAt (0).label, "NOW   STEP 5");
    EXPECT_EQ (panel.rowAt (2).label, "STEP 3");
    EXPECT_EQ (panel.rowAt (3).label, "OPENED");
}

TEST (HistoryPanel, ThePresentIsScrolledIntoView)
{
    History history;
    history.make (30, 10); // the present is row 10
    HistoryPanel panel (history.manager);
    panel.setBounds (0, 0, 320, 200); // the list is 116 high: four whole rows
    const int visible = panel.list.getViewport()->getMaximumVisibleHeight();

    // Show the top of the list, then let a change bring the present back.
    panel.list.getViewport()->setViewPosition (0, 0);
    history.manager.undo();
    panel.reload();
    EXPECT_EQ (panel.nowRow(), 11);
    EXPECT_EQ (panel.list.getViewport()->getViewPositionY(), 12 * 24 - visible); // the bottom row

    // From far below, it becomes the top row.
    panel.list.getViewport()->setViewPosition (0, 20 * 24);
    history.manager.redo();
    panel.reload();
    EXPECT_EQ (panel.list.getViewport()->getViewPositionY(), 10 * 24);

    // No change, no scroll.
    panel.list.getViewport()->setViewPosition (0, 0);
    panel.reload();
    EXPECT_EQ (panel.list.getViewport()->getViewPositionY(), 0);
}

TEST (HistoryPanel, LayoutAndANarrowPanel)
{
    History history;
    history.make (2, 1);
    HistoryPanel panel (history.manager);
    panel.setBounds (0, 0, 320, 400);
    EXPECT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 40, 296, 316));
    EXPECT_EQ (panel.closeKey.getBounds(), juce::Rectangle<int> (228, 364, 76, 24));
    EXPECT_EQ (panel.list.getRowHeight(), 24);
    EXPECT_EQ (panel.closeKey.getProperties()["style"].toString(), "pill");
    EXPECT_TRUE (panel.getWantsKeyboardFocus());

    // Narrower than the list's margins: sizes stay at 0 and rows paint into nothing.
    panel.setBounds (0, 0, 20, 60);
    EXPECT_EQ (panel.list.getBounds(), juce::Rectangle<int> (12, 40, 0, 0));
    juce::Image image (juce::Image::ARGB, 60, 24, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    for (int row = 0; row < panel.getNumRows(); ++row)
        for (const int width : { 0, 3, 60 })
            panel.paintListBoxItem (row, g, width, 24, false);
}

} // namespace
