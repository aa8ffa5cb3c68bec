// The RANDOM dock: ROLL rolls the ticked parts of the sound through the processor, AMOUNT
// then fades that roll in and out live, and ORIGINAL swaps between the sound from before
// the rolls and the last roll. Each action is one undo step, told in the dock's note line
// rather than on the status line; the dock's own state is kept under "random".
#include "editor/TolvaneEditor.h"

#include "editor/docks/ChipDocks.h"
#include "editor/params/LiveValues.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/random/TwoDocks.h"

#include <cmath>

using namespace vesk::tolvane;

namespace
{

using Editor = VeskTolvaneEditor;

void rollChosen (Editor& e, const juce::StringArray& ids, float amount)
{
    auto& p = e.processor;
    auto& dock = *e.randomDock;
    const auto groups = groupsOf (ids, dock);
    e.settleHistory();
    p.roll (groups, amount); // one step: "RANDOM  " + groups + the strength word

    dock.note = "RANDOM  " + ids.joinIntoString (" ") + wherePart (groups, p.held.selectedPad)
                + "   AMOUNT IS LIVE: DRAG IT, ALL THE WAY LEFT IS YOURS BACK";
    dock.repaint();
    dock.setOriginal (true, false);
    e.drawerView.list.repaint();
}

// Puts back the sound from before the rolls, or the last roll when that sound is showing,
// as one step; the pad the player is on stays selected.
void swapOriginal (Editor& e)
{
    auto& p = e.processor;
    auto& dock = *e.randomDock;
    if (p.preRollValues && p.preRollHeld)
    {
        p.liveRoll.reset(); // AMOUNT no longer fades anything

        const auto before = p.held;
        const auto pad = p.held.selectedPad;
        const bool back = p.showingPreRoll;
        e.settleHistory();
        p.setValues (back ? p.rolledValues : *p.preRollValues, ui::HistoryPanel::name (back ? "BACK TO RANDOM" : "ORIGINAL"));
        p.held = back ? p.rolledHeld : *p.preRollHeld;
        p.held.selectedPad = pad;
        p.heldChanged();
        p.addHeldStep (before); // joins the step setValues opened
        p.showingPreRoll = ! back;
    }

    dock.setOriginal (p.preRollValues.has_value(), p.showingPreRoll);
    dock.note = p.showingPreRoll ? "ORIGINAL: WHAT YOU HAD BEFORE YOU ROLLED" : "BACK TO THE ROLL";
    dock.repaint();
}

// The live AMOUNT: a drag after a roll re-blends it and is one step. Without a live roll
// the slider only sets the amount of the next roll.
void amountStarts (Editor& e)
{
    auto& p = e.processor;
    if (! p.liveRoll)
        return;
    e.settleHistory();
    p.undoManager.beginNewTransaction();
    p.amountStartHeld = p.held;
}

void amountMoves (Editor& e, float amount)
{
    auto& p = e.processor;
    if (! p.liveRoll)
        return;
    p.blendLive (amount);
    e.drawerView.list.repaint();
}

void amountEnds (Editor& e, float amount)
{
    auto& p = e.processor;
    if (! p.liveRoll)
        return;
    if (p.amountStartHeld)
    {
        if (! VeskTolvaneProcessor::sameHeld (*p.amountStartHeld, p.held))
            p.addHeldStep (*p.amountStartHeld);
        p.amountStartHeld.reset();
    }

    const auto percent = juce::String ((int) std::lround (amount * 100.0f));
    const bool yoursBack = amount <= 0.001f;
    // A drag that changed nothing made no step; a name given now would wait for whatever
    // lands in the history next and call that an AMOUNT.
    auto& undo = p.undoManager;
    if (undo.getNumActionsInCurrentTransaction() > 0)
        undo.setCurrentTransactionName (
            ui::HistoryPanel::name ("RANDOM AMOUNT  " + percent + "%" + (yoursBack ? "  (YOURS BACK)" : "")));

    // ORIGINAL's way back now leads to the blend, not to the full roll.
    p.rolledValues = liveValues (p);
    p.rolledHeld = p.held;

    e.randomDock->note = "RANDOM  AMOUNT " + percent + "%" + (yoursBack ? "  (YOURS BACK)" : "  (ALL THE WAY LEFT: YOURS BACK)");
    e.randomDock->repaint();
}

} // namespace

void VeskTolvaneEditor::toggleRandomDock()
{
    if (randomDock != nullptr)
    {
        // Escape, or another dock, may come while the mouse still holds AMOUNT.
        finishAmountDrag (*randomDock);
        keepDockState (settings.get(), "random", *randomDock);
        randomDock = nullptr;
        randomKey.setToggleState (false, juce::dontSendNotification);
        layoutContent();
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    closeOtherDocks (Dock::random);

    randomDock = ui::makeRandomDock();
    randomDock->setState (storedDockState (settings.get(), "random"));
    randomDock->onRoll = [this] (const juce::StringArray& ids, float amount) { rollChosen (*this, ids, amount); };
    randomDock->onAmountStart = [this] { amountStarts (*this); };
    randomDock->onAmountDrag = [this] (float amount) { amountMoves (*this, amount); };
    randomDock->onAmountEnd = [this] (float amount) { amountEnds (*this, amount); };
    randomDock->onOriginal = [this] { swapOriginal (*this); };
    randomDock->setOriginal (processor.preRollValues.has_value(), processor.showingPreRoll);
    randomDock->onClose = closeLater (Dock::random);

    content.addAndMakeVisible (*randomDock);
    randomKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    // RETURN rolls and ESCAPE closes.
    randomDock->grabKeyboardFocus();
}
