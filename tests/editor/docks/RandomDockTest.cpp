// The RANDOM and RESET docks in the editor: opened with their stored state and storing it
// again however they close, one at a time among the docks, their keys lit, their place
// over the kit; ROLL, ORIGINAL, BACK TO RANDOM and the live AMOUNT as the steps they make
// and the notes they write; a RANDOM that comes by MIDI; and an AMOUNT drag cut short.
#include "editor/settings/EditorSettings.h"
#include "editor/settings/SettingsFiles.h"
#include "tests/editor/docks/DockHand.h"
#include "tests/editor/support/Desktop.h"
#include "tests/editor/support/EditorRig.h"
#include "tests/editor/support/Presses.h"
#include "tests/support/MessagePump.h"
#include "tests/support/OffscreenRender.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using namespace vesk::tolvane;
using namespace vesk::test;
using Dock = VeskTolvaneEditor::Dock;

const juce::KeyPress esc (juce::KeyPress::escapeKey);

juce::String savedOnDisk (const juce::String& key)
{
    return juce::PropertiesFile (editorSettingsOptions()).getValue (key);
}

// The two docks side by side: how each is reached in the editor.
struct ChipDock
{
    const char* name;
    Dock dock;
    const char* setting;
    const char* firstState;
    std::function<juce::Button& (VeskTolvaneEditor&)> key;
    std::function<std::unique_ptr<RandomDock>& (VeskTolvaneEditor&)> pointer;
};

const ChipDock chipDocks[] = {
    { "RANDOM", Dock::random, "random", "60|STRIKER BODY|0", [] (VeskTolvaneEditor& e) -> juce::Button& { return e.randomKey; },
      [] (VeskTolvaneEditor& e) -> std::unique_ptr<RandomDock>& { return e.randomDock; } },
    { "RESET", Dock::reset, "reset", "60|STRIKER BODY WIRE DAMPER|0",
      [] (VeskTolvaneEditor& e) -> juce::Button& { return e.resetKey; },
      [] (VeskTolvaneEditor& e) -> std::unique_ptr<RandomDock>& { return e.resetDock; } },
};

TEST (ChipDocks, OpenWithTheirStoredStateAndStoreItHoweverTheyClose)
{
    for (const auto& d : chipDocks)
    {
        SCOPED_TRACE (d.name);
        EditorRig rig; // no settings file yet
        auto& e = *rig;
        auto& key = d.key (e);
        auto& dock = d.pointer (e);

        key.onClick();
        ASSERT_NE (dock, nullptr);
        EXPECT_EQ (dock->getParentComponent(), &e.content);
        EXPECT_TRUE (dock->isVisible());
        EXPECT_EQ (dock->getBounds(), juce::Rectangle<int> (24, 530, 688, 206));
        EXPECT_TRUE (key.getToggleState());
        EXPECT_EQ (dock->getState(), d.firstState);
        // The layout keeps it in place.
        e.layoutContent();
        EXPECT_EQ (dock->getBounds(), juce::Rectangle<int> (24, 530, 688, 206));

        // Esc: closed, the key dark, the state written to the file at once.
        EXPECT_TRUE (e.keyPressed (esc));
        EXPECT_EQ (dock, nullptr);
        EXPECT_FALSE (key.getToggleState());
        EXPECT_EQ (e.settings->getValue (d.setting), d.firstState);
        EXPECT_EQ (savedOnDisk (d.setting), d.firstState);

        // Changed, then closed by its own CLOSE or CANCEL key: posted, stored, and read
        // back at the next opening.
        key.onClick();
        choose (*dock, { "WIRE", "PATTERN" }, 1);
        dock->closeKey.onClick();
        EXPECT_NE (dock, nullptr); // not from inside its own handler
        ASSERT_TRUE (pumpUntil ([&] { return dock == nullptr; }));
        EXPECT_FALSE (key.getToggleState());
        EXPECT_EQ (savedOnDisk (d.setting), "60|WIRE PATTERN|1");
        key.onClick();
        EXPECT_EQ (dock->getState(), "60|WIRE PATTERN|1");
        EXPECT_EQ (dock->whereIndex, 1);

        // Its key closes it too.
        key.onClick();
        EXPECT_EQ (dock, nullptr);
    }
}

TEST (ChipDocks, AStateStoredBeforeTheEditorCameIsTheOneTheyOpenWith)
{
    EditorOptions o;
    o.settings = { { "random", "25|CASE VAIVEN|1" }, { "reset", "abc" } };
    EditorRig rig (o);
    rig->toggleRandomDock();
    EXPECT_EQ (rig->randomDock->getState(), "25|CASE VAIVEN|1");
    rig->toggleResetPanel(); // a text it cannot read leaves the first ticks
    EXPECT_EQ (rig->resetDock->getState(), "60|STRIKER BODY WIRE DAMPER|0");
}

TEST (ChipDocks, EveryOtherDockAndThankYouCloseThemStoringTheirState)
{
    const struct
    {
        const char* name;
        std::function<void (VeskTolvaneEditor&)> open;
        bool creditsShown;
    } openers[] = {
        { "THANK YOU", [] (VeskTolvaneEditor& e) { e.nameSpot.onClick(); }, true },
        { "HISTORY", [] (VeskTolvaneEditor& e) { e.historyKey.onClick(); }, false },
        { "RANDOM", [] (VeskTolvaneEditor& e) { e.randomKey.onClick(); }, false },
        { "RESET", [] (VeskTolvaneEditor& e) { e.resetKey.onClick(); }, false },
        { "WXYZ", [] (VeskTolvaneEditor& e) { e.wxyzKey.onClick(); }, false },
        { "VAIVEN", [] (VeskTolvaneEditor& e) { e.vaivenKey.onClick(); }, false },
    };
    for (const auto& d : chipDocks)
        for (const auto& o : openers)
        {
            if (juce::String (o.name) == d.name)
                continue;
            SCOPED_TRACE (juce::String (d.name) + " closed by " + o.name);
            EditorRig rig;
            auto& e = *rig;
            d.key (e).onClick();
            d.pointer (e)->pick ({ "PAD" });
            o.open (e);
            EXPECT_EQ (d.pointer (e), nullptr);
            EXPECT_FALSE (d.key (e).getToggleState());
            EXPECT_EQ (savedOnDisk (d.setting), "60|PAD|0");
            EXPECT_EQ (e.thanksPage.isVisible(), o.creditsShown);
        }
}

TEST (ChipDocks, OnlyRandomHidesTheCredits)
{
    for (const auto& d : chipDocks)
    {
        SCOPED_TRACE (d.name);
        EditorRig rig;
        rig->showThanks();
        d.key (*rig).onClick();
        EXPECT_EQ (rig->thanksPage.isVisible(), d.dock == Dock::reset);
    }
}

TEST (ChipDocks, AnEditorThatGoesWithOneOpenStoresNothing)
{
    EditorRig rig;
    rig->toggleRandomDock();
    rig->randomDock->pick ({ "WIRE" });
    rig.editor = nullptr;
    EXPECT_EQ (savedOnDisk ("random"), "");
}

// The editor in a window of its own: the key clicked through the window, Escape as the
// window system delivers it, to whatever holds the keyboard focus.
TEST (ChipDocks, OnScreenTheKeyOpensThemOverTheKitAndEscapeClosesThem)
{
    for (const auto& d : chipDocks)
    {
        SCOPED_TRACE (d.name);
        EditorRig rig;
        auto& e = *rig;
        e.setSize (faceWidth, faceHeight); // face units are pixels
        const OnDesktop window (e);

        auto& key = d.key (e);
        ASSERT_TRUE (clickThroughWindow (e, key, key.getLocalBounds().getCentre()));
        auto& dock = d.pointer (e);
        ASSERT_TRUE (pumpUntil ([&] { return dock != nullptr; }));
        EXPECT_EQ (dock->getBounds(), juce::Rectangle<int> (24, 530, 688, 206));
        EXPECT_EQ (e.getLocalPoint (dock.get(), juce::Point<int>()), juce::Point<int> (24, 530));
        EXPECT_TRUE (dock->isShowing());
        EXPECT_TRUE (key.getToggleState());
        EXPECT_TRUE (pumpUntil ([&] { return dock != nullptr && dock->hasKeyboardFocus (true); }, 1000));

        ASSERT_NE (e.getPeer(), nullptr);
        e.getPeer()->handleKeyPress (esc);
        EXPECT_TRUE (pumpUntil ([&] { return dock == nullptr; }));
        EXPECT_FALSE (key.getToggleState());
        EXPECT_TRUE (pumpUntil ([&] { return e.hasKeyboardFocus (false); }, 1000));
    }
}

TEST (ChipDocks, RenderedOnTheFace)
{
    for (const auto& d : chipDocks)
    {
        EditorRig rig;
        auto& e = *rig;
        d.key (e).onClick();
        d.pointer (e)->roll();
        e.setSize (faceWidth, faceHeight);
        writePng (render (e), juce::String ("editor-with-") + d.setting);
    }
    SUCCEED();
}

//==============================================================================
struct RandomInEditor : ::testing::Test
{
    RandomInEditor() { e.toggleRandomDock(); }

    RandomDock& dock() { return *e.randomDock; }
    juce::StringArray labels() { return undoLabels (p.undoManager); }

    EditorRig rig;
    VeskTolvaneEditor& e = *rig;
    VeskTolvaneProcessor& p = *rig.processor;
};

TEST_F (RandomInEditor, ARollClickMakesJustTheRollAndSaysSoInTheDock)
{
    const auto before = realValues (p);
    clickOn (e, dock().rollKey);
    pump (400); // past the naming of a gesture after the release
    EXPECT_EQ (labels(), juce::StringArray ("RANDOM  STRIKER BODY  (BOLD)")) << labels().joinIntoString (" / ");
    EXPECT_EQ (dock().note, "RANDOM  STRIKER BODY  (PAD 1)   AMOUNT IS LIVE: DRAG IT, ALL THE WAY LEFT IS YOURS BACK");
    EXPECT_TRUE (dock().originalKey.isVisible());
    EXPECT_EQ (dock().originalKey.getButtonText(), "ORIGINAL");
    EXPECT_TRUE (e.statusText.isEmpty()); // the note, not the status line
    EXPECT_FALSE (differingValues (realValues (p), before).isEmpty());
}

TEST_F (RandomInEditor, EveryPadEndsTheGroupsAndTheNoteSaysSo)
{
    e.selectPad (2);
    choose (dock(), { "CASE", "STRIKER" }, 1);
    dock().amountSlider.setValue (10, juce::dontSendNotification);
    dock().roll();
    EXPECT_EQ (labels()[0], "RANDOM  STRIKER CASE EVERY PAD  (SUBTLE)");
    EXPECT_TRUE (dock().note.startsWith ("RANDOM  STRIKER CASE  (EVERY PAD)   AMOUNT IS LIVE"));

    choose (dock(), { "PAD" }, 0);
    dock().roll();
    EXPECT_TRUE (dock().note.startsWith ("RANDOM  PAD  (PAD 3)   "));
}

TEST_F (RandomInEditor, RollOriginalAndBackToRandomAreThreeStepsThatKeepThePad)
{
    choose (dock(), { "STRIKER", "BODY", "PARTS", "PATTERN" }, 0);
    dock().amountSlider.setValue (100, juce::dontSendNotification); // every rolled body and cell moves
    const auto preValues = realValues (p);
    const auto preHeld = p.held;

    dock().roll();
    const auto rolledValues = realValues (p);
    const auto rolledHeld = p.held;
    ASSERT_FALSE (differingValues (rolledValues, preValues).isEmpty());
    ASSERT_FALSE (sameHeld (rolledHeld, preHeld));

    e.selectPad (4); // the player moves on; neither press takes the pad back
    dock().originalKey.onClick();
    EXPECT_TRUE (differingValues (realValues (p), preValues).isEmpty()) << differingValues (realValues (p), preValues);
    EXPECT_TRUE (sameHeld (p.held, preHeld));
    EXPECT_EQ (p.held.selectedPad, 4);
    EXPECT_EQ (dock().originalKey.getButtonText(), "BACK TO RANDOM");
    EXPECT_TRUE (dock().originalKey.getToggleState());
    EXPECT_EQ (dock().note, "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED");
    EXPECT_FALSE (p.liveRoll.has_value());

    dock().originalKey.onClick();
    EXPECT_TRUE (differingValues (realValues (p), rolledValues).isEmpty());
    EXPECT_TRUE (sameHeld (p.held, rolledHeld));
    EXPECT_EQ (p.held.selectedPad, 4);
    EXPECT_EQ (dock().originalKey.getButtonText(), "ORIGINAL");
    EXPECT_EQ (dock().note, "BACK TO THE ROLL");

    EXPECT_EQ (labels(), juce::StringArray ({ "BACK TO RANDOM", "ORIGINAL", "RANDOM  STRIKER BODY PARTS PATTERN  (WILD)" }))
        << labels().joinIntoString (" / ");

    p.undoManager.undo(); // the sound from before the rolls
    EXPECT_TRUE (differingValues (realValues (p), preValues).isEmpty());
    EXPECT_TRUE (sameHeld (p.held, preHeld));
    p.undoManager.undo(); // the roll
    EXPECT_TRUE (differingValues (realValues (p), rolledValues).isEmpty());
    EXPECT_TRUE (sameHeld (p.held, rolledHeld));
    EXPECT_EQ (p.held.selectedPad, 4);
    // Undo moves the sound only; the key keeps what the last press left.
    e.timerCallback();
    EXPECT_EQ (dock().originalKey.getButtonText(), "ORIGINAL");
}

TEST_F (RandomInEditor, AmountDraggedAllTheWayLeftGivesYoursBackAsOneNamedStep)
{
    choose (dock(), { "STRIKER", "PATTERN" }, 0);
    const auto preValues = realValues (p);
    const auto preHeld = p.held;
    dock().amountSlider.setValue (100, juce::dontSendNotification);
    dock().roll();
    const auto rolledValues = realValues (p);
    const auto rolledHeld = p.held;
    ASSERT_FALSE (sameHeld (rolledHeld, preHeld));

    AmountHand hand (dock().amountSlider);
    for (const float share : { 0.4f, 0.2f, 0.0f })
        hand.dragTo (share);
    hand.release();
    ASSERT_EQ (dock().amountSlider.getValue(), 0.0);

    EXPECT_EQ (labels()[0], "RANDOM AMOUNT  0%  (YOURS BACK)");
    EXPECT_EQ (labels().size(), 2);
    EXPECT_EQ (dock().note, "RANDOM  AMOUNT 0%  (YOURS BACK)");
    EXPECT_TRUE (differingValues (realValues (p), preValues).isEmpty()) << differingValues (realValues (p), preValues);
    EXPECT_TRUE (sameHeld (p.held, preHeld));

    // ORIGINAL and BACK TO RANDOM now lead back to the blend, not to the full roll.
    dock().originalKey.onClick();
    dock().originalKey.onClick();
    EXPECT_TRUE (differingValues (realValues (p), preValues).isEmpty());
    EXPECT_TRUE (sameHeld (p.held, preHeld));

    // One undo of the drag brings the full roll back, parameters and steps.
    p.undoManager.undo();
    p.undoManager.undo();
    p.undoManager.undo();
    EXPECT_TRUE (differingValues (realValues (p), rolledValues).isEmpty());
    EXPECT_TRUE (sameHeld (p.held, rolledHeld));
}

TEST_F (RandomInEditor, AnAmountPartWayNamesItsPercentAndTheWayBack)
{
    dock().roll();
    dock().amountSlider.setValue (30, juce::sendNotificationSync); // no drag: one whole gesture
    EXPECT_EQ (labels()[0], "RANDOM AMOUNT  30%");
    EXPECT_EQ (dock().note, "RANDOM  AMOUNT 30%  (ALL THE WAY LEFT: YOURS BACK)");
    // The blend is now the roll that BACK TO RANDOM goes back to.
    EXPECT_TRUE (differingValues (p.rolledValues, realValues (p)).isEmpty());
}

TEST_F (RandomInEditor, WithoutALiveRollTheAmountChangesNothingButTheNextRoll)
{
    const auto before = realValues (p);
    dock().amountSlider.setValue (20, juce::sendNotificationSync);
    AmountHand hand (dock().amountSlider);
    hand.dragTo (0.9f);
    hand.release();
    EXPECT_TRUE (p.undoManager.getUndoDescriptions().isEmpty());
    EXPECT_TRUE (differingValues (realValues (p), before).isEmpty());

    // After ORIGINAL the roll is no longer live either.
    dock().roll();
    dock().originalKey.onClick();
    const auto steps = labels();
    const auto original = realValues (p);
    dock().amountSlider.setValue (5, juce::sendNotificationSync);
    EXPECT_EQ (labels(), steps);
    EXPECT_TRUE (differingValues (realValues (p), original).isEmpty());
    EXPECT_TRUE (dock().getState().startsWith ("5|"));
}

TEST_F (RandomInEditor, AnAmountThatMovesNothingLeavesNoNameForTheNextChange)
{
    p.roll ({ "PLAY" }, 0.5f); // a live roll of nothing: RANDOM rolls no PLAY parameter
    p.undoManager.beginNewTransaction (ui::HistoryPanel::name ("EARLIER"));
    setReal (p, padParam (0, slot::level), 0.3f);
    p.parameters.copyState();

    dock().amountSlider.setValue (20, juce::sendNotificationSync);
    EXPECT_EQ (labels()[0], "EARLIER");

    // A change that lands in the history without a step of its own, as a host's does.
    setReal (p, padParam (0, slot::pan), 0.5f);
    p.parameters.copyState();
    EXPECT_NE (labels()[0], "RANDOM AMOUNT  20%");
}

TEST_F (RandomInEditor, EscapeWhileTheMouseHoldsAmountLeavesOneWholeNamedStep)
{
    choose (dock(), { "BODY", "PARTS", "PATTERN" }, 0);
    dock().amountSlider.setValue (100, juce::dontSendNotification);
    dock().roll();
    const auto rolledValues = realValues (p);
    const auto rolledHeld = p.held;

    AmountHand hand (dock().amountSlider);
    hand.dragTo (0.3f);
    hand.dragTo (0.0f);
    ASSERT_FALSE (sameHeld (p.held, rolledHeld));

    // Escape before the release: the dock goes, the slider with it.
    EXPECT_TRUE (e.keyPressed (esc));
    ASSERT_EQ (e.randomDock, nullptr);
    EXPECT_EQ (labels(), juce::StringArray ({ "RANDOM AMOUNT  0%  (YOURS BACK)", "RANDOM  BODY PARTS PATTERN  (WILD)" }))
        << labels().joinIntoString (" / ");
    EXPECT_EQ (savedOnDisk ("random"), "0|BODY PARTS PATTERN|0");

    p.undoManager.undo();
    EXPECT_TRUE (differingValues (realValues (p), rolledValues).isEmpty()) << differingValues (realValues (p), rolledValues);
    EXPECT_TRUE (sameHeld (p.held, rolledHeld));
    EXPECT_EQ (labels(), juce::StringArray ("RANDOM  BODY PARTS PATTERN  (WILD)")) << labels().joinIntoString (" / ");
}

TEST_F (RandomInEditor, TheTickKeepsTheOriginalKeyWithTheProcessor)
{
    dock().roll();
    p.forgetRoll(); // as a preset load does
    e.timerCallback();
    EXPECT_FALSE (dock().originalKey.isVisible());
}

//==============================================================================
TEST (RandomFromMidi, OpensTheClosedDockWithItsStateAndRolls)
{
    EditorOptions o;
    o.settings = { { "random", "40|PAD|1" } };
    EditorRig rig (o);
    auto& p = *rig.processor;

    p.rollRequested = true;
    rig->timerCallback();
    ASSERT_NE (rig->randomDock, nullptr);
    EXPECT_TRUE (rig->randomKey.getToggleState());
    EXPECT_FALSE (p.rollRequested);
    EXPECT_EQ (undoLabels (p.undoManager), juce::StringArray ("RANDOM  PAD EVERY PAD  (MILD)"))
        << undoLabels (p.undoManager).joinIntoString (" / ");
    EXPECT_TRUE (rig->randomDock->originalKey.isVisible());

    // With the dock open it rolls again; a tick without a request does not.
    p.rollRequested = true;
    rig->timerCallback();
    rig->timerCallback();
    EXPECT_EQ (undoLabels (p.undoManager).size(), 2);
}

TEST (RandomFromMidi, WithNothingTickedItOpensTheDockAndRollsNothing)
{
    EditorOptions o;
    o.settings = { { "random", "60||0" } };
    EditorRig rig (o);
    rig.processor->rollRequested = true;
    rig->timerCallback();
    EXPECT_NE (rig->randomDock, nullptr);
    EXPECT_FALSE (rig.processor->rollRequested);
    EXPECT_TRUE (rig.processor->undoManager.getUndoDescriptions().isEmpty());
}

} // namespace
