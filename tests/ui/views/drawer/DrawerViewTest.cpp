// The parts drawer's rows, and what clicks, double clicks and Return on them call.
#include "tests/ui/views/drawer/DrawerRig.h"

#include "tests/support/MouseEvents.h"

#include "core/factory/FactoryParts.h"

#include <gtest/gtest.h>

namespace
{

using namespace vesk::test;
using vesk::tolvane::getFactoryParts;

// Compared whole, the two leading spaces included, with the heading of the last row when no given
// file yields a part.
const juce::String dropHint = "  DROP A RECORDING ON THE BRASK";

// The place of the click does not matter: these tests hand the row to the drawer's handlers
// themselves, so the event has only to be a click on `c`.
juce::MouseEvent anyClick (juce::Component& c)
{
    return MouseEventBuilder (c).at (40, 10).build();
}

TEST (DrawerView, RowsGroupTheFactoryByFamilyThenListTheGoodPartFile)
{
    PartFiles files;
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    const auto& rows = rig.drawer.rows;
    const auto& factory = getFactoryParts();

    // The factory's parts in their order, each under a heading of its own family, and a
    // heading only where the family changes.
    size_t next = 0;
    // Starts empty, so the first heading must have a text of its own. After that it holds the
    // heading last passed, which the part rows below it must name as their family.
    juce::String family;
    int headings = 0;
    size_t i = 0;
    // `i` walks the rows and `next` the factory's parts; a heading moves only `i`. The loop ends
    // once the last factory part is matched, so `i` then stands on the row after it, where MY
    // PARTS is looked for.
    for (; i < rows.size() && next < factory.size(); ++i)
    {
        if (rows[i].header)
        {
            ++headings;
            EXPECT_NE (rows[i].heading, family) << "row " << i;
            family = rows[i].heading;
            continue;
        }
        EXPECT_EQ (rows[i].part.name, factory[next].name) << "row " << i;
        EXPECT_EQ (rows[i].part.family, family) << "row " << i;
        ++next;
    }
    // The loop also ends when the rows run out; this tells the two ends apart.
    EXPECT_EQ (next, factory.size());
    EXPECT_GE (headings, 2);
    ASSERT_TRUE (rows.front().header);
    EXPECT_EQ (rows.front().heading, factory.front().family);

    // Then MY PARTS with the good file alone; the broken one is left out without a word.
    ASSERT_EQ (rows.size(), i + 2);
    // The size check above is an ASSERT because these lines index `i` and `i + 1`, and going on
    // with fewer rows would read past the end.
    EXPECT_TRUE (rows[i].header);
    EXPECT_EQ (rows[i].heading, "MY PARTS");
    EXPECT_FALSE (rows[i + 1].header);
    EXPECT_EQ (rows[i + 1].part.name, "MY TIN");
    EXPECT_EQ (rows[i + 1].part.family, "MINE");
    EXPECT_FLOAT_EQ (rows[i + 1].part.part.f0, 330.0f);
    EXPECT_EQ (rig.drawer.getNumRows(), (int) rows.size());

    // Heading lines carry a default part.
    EXPECT_TRUE (rows.front().part.name.isEmpty());
    EXPECT_EQ (rows.front().part.part.count, 0);
    EXPECT_FLOAT_EQ (rows.front().part.part.f0, 220.0f);
}

TEST (DrawerView, WithoutAGoodPartFileTheListEndsWithHowToMakeOne)
{
    PartFiles files;
    // No file at all and a file that holds no part must end the list in the same way. The trace
    // shows 0 or 1, the number of files given.
    const juce::Array<juce::File> cases[] = { {}, { files.broken } };
    for (const auto& given : cases)
    {
        SCOPED_TRACE (given.size());
        RecordedDrawer rig;
        rig.drawer.reload (given);
        const auto& rows = rig.drawer.rows;
        ASSERT_GE (rows.size(), 2u);
        const int last = (int) rows.size() - 1;
        EXPECT_TRUE (rows[(size_t) last - 1].header);
        EXPECT_EQ (rows[(size_t) last - 1].heading, "MY PARTS");
        EXPECT_TRUE (rows[(size_t) last].header);
        EXPECT_EQ (rows[(size_t) last].heading, dropHint);

        // Neither line reacts to anything.
        for (const int row : { last - 1, last })
        {
            rig.drawer.listBoxItemClicked (row, anyClick (rig.drawer));
            rig.drawer.listBoxItemDoubleClicked (row, anyClick (rig.drawer));
            rig.drawer.returnKeyPressed (row);
            rig.drawer.list.selectRow (row);
            // The key is taken although the selected row is a heading: the result says whose key
            // it is, not that a part was put on.
            EXPECT_TRUE (rig.drawer.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        }
        EXPECT_TRUE (rig.calls.empty());
    }
}

TEST (DrawerView, AClickAuditionsAndADoubleClickOrReturnPutsOn)
{
    PartFiles files;
    enum Gesture { click, doubleClick, returnOnRow, bareReturn };
    const struct
    {
        const char* what;
        Gesture gesture;
        const char* hook;
    } cases[] = {
        { "a click", click, "audition" },
        { "a double click", doubleClick, "put on" },
        { "the list's Return", returnOnRow, "put on" },
        { "a bare Return on the drawer", bareReturn, "put on" },
    };
    // A factory part and one from a file, each with four gestures on a fresh rig, so the single
    // call expected below is that gesture's own. For the bare Return it also shows that selecting
    // a row calls no hook.
    for (const juce::String name : { "DARK IRON", "MY TIN" })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (name + ", " + c.what);
            RecordedDrawer rig;
            rig.drawer.reload (files.both());
            const int row = rig.rowOf (name);
            ASSERT_GE (row, 0);
            switch (c.gesture)
            {
                case click: rig.drawer.listBoxItemClicked (row, anyClick (rig.drawer)); break;
                case doubleClick: rig.drawer.listBoxItemDoubleClicked (row, anyClick (rig.drawer)); break;
                case returnOnRow: rig.drawer.returnKeyPressed (row); break;
                case bareReturn:
                    // This path is given no row: keyPressed goes by the list's selection, so the
                    // row has to be selected first.
                    rig.drawer.list.selectRow (row);
                    EXPECT_TRUE (rig.drawer.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
                    break;
            }
            ASSERT_EQ (rig.calls.size(), 1u);
            EXPECT_EQ (rig.calls.front().hook, c.hook);
            EXPECT_EQ (rig.calls.front().name, name);
        }
}

TEST (DrawerView, OnlyABareReturnIsTheDrawers)
{
    PartFiles files;
    const struct
    {
        const char* what;
        juce::KeyPress key;
        bool taken;
    } cases[] = {
        { "Return", juce::KeyPress (juce::KeyPress::returnKey), true },
        { "Shift Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), false },
        { "Alt Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::altModifier, 0), false },
        { "Ctrl Return", juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::ctrlModifier, 0), false },
        { "Space", juce::KeyPress (juce::KeyPress::spaceKey), false },
        { "A", juce::KeyPress ('a'), false },
        { "Escape", juce::KeyPress (juce::KeyPress::escapeKey), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        RecordedDrawer rig;
        rig.drawer.reload (files.both());
        // A part is selected for every key, so that a key wrongly acted on shows up as a recorded
        // call.
        rig.drawer.list.selectRow (rig.rowOf ("MY TIN"));
        // In JUCE a false result lets the key travel on to the parent components.
        EXPECT_EQ (rig.drawer.keyPressed (c.key), c.taken);
        EXPECT_EQ (rig.calls.size(), c.taken ? 1u : 0u);
    }

    // Return with nothing selected is still the drawer's, and does nothing.
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    rig.drawer.list.deselectAllRows();
    EXPECT_TRUE (rig.drawer.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (rig.calls.empty());
}

TEST (DrawerView, HeadingsAndRowsGoneAfterAReloadDoNothing)
{
    PartFiles files;
    RecordedDrawer rig;
    rig.drawer.reload (files.both());
    // Row 0 is a heading, so a part that was found is above 0, and rowOf gives -1 when there is
    // none.
    const int mine = rig.rowOf ("MY TIN");
    ASSERT_GT (mine, 0);
    rig.drawer.reload ({});
    ASSERT_EQ (rig.rowOf ("MY TIN"), -1); // the rows were replaced, not added to
    // The list keeps its length here, as the hint takes the one row the user's part had. So `mine`
    // is still a valid index, now of a heading, while `gone` and size() lie past the end.
    const int gone = (int) rig.drawer.rows.size() + 3;

    // Where the user's part was now stands the heading that says how to make one.
    for (const int row : { 0, mine, -1, gone, (int) rig.drawer.rows.size() })
    {
        SCOPED_TRACE (row);
        rig.drawer.listBoxItemClicked (row, anyClick (rig.drawer));
        rig.drawer.listBoxItemDoubleClicked (row, anyClick (rig.drawer));
        rig.drawer.returnKeyPressed (row);
    }
    EXPECT_TRUE (rig.calls.empty());
}

TEST (DrawerView, EmptyHooksAreSkipped)
{
    PartFiles files;
    // A plain DrawerView, since RecordedDrawer's constructor fills both hooks.
    vesk::tolvane::ui::DrawerView drawer;
    drawer.setBounds (0, 0, 416, 300);
    drawer.reload (files.both());
    // With the good file given, the last row is its part. A heading would not do here, because
    // headings call no hook even when one is set.
    const int last = drawer.getNumRows() - 1;
    drawer.listBoxItemClicked (last, anyClick (drawer));
    drawer.listBoxItemDoubleClicked (last, anyClick (drawer));
    drawer.returnKeyPressed (last);
    drawer.list.selectRow (last);
    EXPECT_TRUE (drawer.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

} // namespace
