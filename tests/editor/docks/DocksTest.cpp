// The editor's record of its docks, seen from outside: the order in which opening each
// dock closes the others (and whether it hides the credits first), the order THANK YOU
// closes them in, the posted close every dock's hook makes, and what a skin switch does.
// Every dock is opened at once, as no toggle would leave them, and each one's deletion is
// recorded, so an order shows as the order the docks went.
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/StandInDocks.h"
#include "tests/support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{

using namespace vesk::tolvane;
using vesk::test::EditorRig;
using Dock = VeskTolvaneEditor::Dock;

// Writes down each watched dock's name as it is deleted.
struct Closings : juce::ComponentListener
{
    std::map<juce::Component*, juce::String> watched; // the docks not deleted yet
    juce::StringArray order;

    ~Closings() override
    {
        for (const auto& [dock, name] : watched)
            dock->removeComponentListener (this);
    }

    void watch (juce::Component* dock, const juce::String& name)
    {
        watched[dock] = name;
        dock->addComponentListener (this);
    }

    void componentBeingDeleted (juce::Component& dock) override
    {
        order.add (watched[&dock]);
        watched.erase (&dock);
        dock.removeComponentListener (this);
    }
};

const std::pair<Dock, const char*> everyDock[] = {
    { Dock::random, "RANDOM" }, { Dock::reset, "RESET" },     { Dock::wxyz, "WXYZ" },
    { Dock::vaiven, "VAIVEN" }, { Dock::history, "HISTORY" },
};

// Every dock open but one, each watched.
void openAllBut (VeskTolvaneEditor& e, Closings& closings, std::optional<Dock> except = std::nullopt)
{
    vesk::test::openStandInDocks (e);
    e.historyPanel = std::make_unique<ui::HistoryPanel> (e.processor.undoManager);
    for (const auto& [dock, name] : everyDock)
    {
        if (dock == except)
        {
            e.toggleDock (dock); // every toggle closes an open dock
            continue;
        }
        ASSERT_TRUE (e.isDockOpen (dock)) << name;
        closings.watch (e.openDock (dock), name);
    }
}

TEST (Docks, OpeningEachClosesTheOthersInItsOwnOrder)
{
    const struct
    {
        Dock dock;
        const char* name;
        juce::StringArray closes;
        bool hidesCredits;
    } rows[] = {
        { Dock::random, "RANDOM", { "HISTORY", "RESET", "WXYZ", "VAIVEN" }, true },
        { Dock::reset, "RESET", { "HISTORY", "RANDOM", "WXYZ", "VAIVEN" }, false },
        { Dock::wxyz, "WXYZ", { "RANDOM", "RESET", "VAIVEN", "HISTORY" }, false },
        { Dock::vaiven, "VAIVEN", { "RANDOM", "RESET", "WXYZ", "HISTORY" }, false },
        { Dock::history, "HISTORY", { "RANDOM", "RESET", "WXYZ", "VAIVEN" }, false },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.name);
        EditorRig rig;
        auto& e = *rig;
        e.showThanks();
        Closings closings;
        openAllBut (e, closings, r.dock);

        e.toggleDock (r.dock);

        EXPECT_EQ (closings.order, r.closes);
        EXPECT_EQ (e.thanksPage.isVisible(), ! r.hidesCredits);
        for (const auto& [dock, name] : everyDock)
            EXPECT_EQ (e.isDockOpen (dock), dock == r.dock) << name;
    }
}

TEST (Docks, OpeningWithNothingOpenClosesNothing)
{
    EditorRig rig;
    auto& e = *rig;
    for (const auto& [dock, name] : everyDock)
        e.closeOtherDocks (dock);
    for (const auto& [dock, name] : everyDock)
        EXPECT_FALSE (e.isDockOpen (dock)) << name;
    EXPECT_FALSE (e.thanksPage.isVisible());
}

TEST (Docks, ThankYouClosesThemInItsOwnOrder)
{
    EditorRig rig;
    auto& e = *rig;
    Closings closings;
    openAllBut (e, closings);
    e.nameSpot.onClick();
    EXPECT_EQ (closings.order, juce::StringArray ({ "RANDOM", "RESET", "HISTORY", "VAIVEN", "WXYZ" }));
    EXPECT_TRUE (e.thanksPage.isVisible());
}

TEST (Docks, EscClosesThemOnePerPressInItsOwnOrder)
{
    EditorRig rig;
    auto& e = *rig;
    Closings closings;
    openAllBut (e, closings);
    for (int press = 1; press <= 5; ++press)
    {
        EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (closings.order.size(), press);
    }
    EXPECT_EQ (closings.order, juce::StringArray ({ "RANDOM", "RESET", "WXYZ", "VAIVEN", "HISTORY" }));
}

TEST (Docks, EachCloseHookClosesItsDockOnceAfterItReturns)
{
    for (const auto& [closing, name] : everyDock)
    {
        SCOPED_TRACE (name);
        const auto dock = closing; // a lambda below takes it
        EditorRig rig;
        auto& e = *rig;
        Closings closings;
        openAllBut (e, closings);

        // Twice, as a double click on CLOSE would: the dock goes once, the others stay.
        const auto close = e.closeLater (dock);
        close();
        close();
        EXPECT_TRUE (e.isDockOpen (dock)) << "not from inside its own handler";
        EXPECT_TRUE (vesk::test::pumpUntil ([&] { return ! e.isDockOpen (dock); }));
        vesk::test::pump (50);
        EXPECT_EQ (closings.order, juce::StringArray (name));
    }

    // A close posted just before the editor goes does nothing.
    EditorRig rig;
    vesk::test::openStandInDocks (*rig);
    rig->closeLater (Dock::vaiven)();
    rig.editor = nullptr;
    vesk::test::pump (50);
}

TEST (Docks, ASkinSwitchBuildsAgainOnlyThePadsDock)
{
    // Each dock open alone, as the toggles keep them: it stays open through the switch,
    // the pad's as a new panel in the new colours, the others as they were.
    for (const auto& [open, name] : everyDock)
    {
        SCOPED_TRACE (name);
        EditorRig rig;
        auto& e = *rig;
        Closings setUp; // the others' closings, before the switch
        openAllBut (e, setUp);
        for (const auto& [other, otherName] : everyDock)
            if (other != open)
                e.toggleDock (other);
        Closings closings;
        closings.watch (e.openDock (open), name);

        e.applySkin (Skin::vesk);
        EXPECT_EQ (closings.order, open == Dock::wxyz ? juce::StringArray ("WXYZ") : juce::StringArray());
        for (const auto& [dock, dockName] : everyDock)
            EXPECT_EQ (e.isDockOpen (dock), dock == open) << dockName;
    }
}

} // namespace
