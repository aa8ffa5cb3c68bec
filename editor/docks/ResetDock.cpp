// The RESET dock: the ticked parts of the sound go back to where a new build starts (the
// parameters to their defaults, the bodies to the cardboard box, the rows to empty rows
// 16 long, the shores to empty slots), for the selected pad or every pad, as one undo
// step. Output, tempo and ZEDERA's own settings belong to no part and never move. The
// dock's own state is kept under "reset".
#include "editor/TolvaneEditor.h"

#include "core/factory/FactoryParts.h"
#include "editor/docks/ChipDocks.h"
#include "editor/params/LiveValues.h"
#include "processor/VeskTolvaneProcessor.h"
#include "ui/random/TwoDocks.h"

#include <algorithm>
#include <cmath>

using namespace vesk::tolvane;

namespace
{

using Editor = VeskTolvaneEditor;

void resetChosen (Editor& e, const juce::StringArray& ids)
{
    auto& p = e.processor;
    const auto groups = groupsOf (ids, *e.resetDock);
    const bool everyPad = groups.contains ("EVERY PAD");
    const int sel = std::clamp (p.held.selectedPad, 0, numPads - 1);

    p.liveRoll.reset(); // the RANDOM AMOUNT fades nothing any more; ORIGINAL stays

    const auto now = liveValues (p);
    auto values = now;
    for (int i = 0; i < numParams; ++i)
        if (groups.contains (partOf (i)) && (everyPad || i >= firstGlobal || i / slotsPerPad == sel))
            values[(size_t) i] = getParamSpec (i).def;

    const bool anyValue = ! std::equal (values.begin(), values.end(), now.begin(),
                                        [] (float a, float b) { return ! (std::abs (a - b) > 1.0e-6f); });
    const bool shores = groups.contains ("SHORES")
                        && std::any_of (p.shores.begin(), p.shores.end(), [] (const auto& s) { return s.has_value(); });
    const bool parts = groups.contains ("PARTS"), rows = groups.contains ("PATTERN");

    // Nothing to put back records nothing: a step opened and left empty would give its
    // name to whatever lands in the history next.
    if (anyValue || shores || parts || rows)
    {
        e.settleHistory();
        p.setValues (values, ui::HistoryPanel::name ("RESET  " + groups.joinIntoString (" ")));
        if (shores)
            p.changeShores ({}, {}); // joins the step
        if (parts || rows)
        {
            const auto before = p.held;
            const auto& cardboardBox = getFactoryParts().front();
            for (int k = 0; k < numPads; ++k)
            {
                if (! everyPad && k != sel)
                    continue;
                if (parts)
                    p.held.parts[k][0] = p.held.parts[k][1] = cardboardBox;
                if (rows)
                {
                    // The row as a new build has it, 16 steps long. Not the processor's
                    // clearRow: that is a step of its own, and it keeps the length.
                    p.held.pattern.clearRow (k);
                    p.held.pattern.length[k] = Pattern::steps;
                }
            }
            p.heldChanged();
            p.addHeldStep (before); // joins the step
        }
    }

    e.resetDock->note = "RESET  " + ids.joinIntoString (" ") + wherePart (groups, sel) + "  (UNDO takes it back)";
    e.resetDock->repaint();
    e.drawerView.list.repaint();
}

} // namespace

void VeskTolvaneEditor::toggleResetPanel()
{
    if (resetDock != nullptr)
    {
        keepDockState (settings.get(), "reset", *resetDock);
        resetDock = nullptr;
        resetKey.setToggleState (false, juce::dontSendNotification);
        layoutContent();
        if (isShowing())
            grabKeyboardFocus();
        return;
    }

    closeOtherDocks (Dock::reset); // the credits stay: only RANDOM hides them

    resetDock = ui::makeResetDock();
    resetDock->setState (storedDockState (settings.get(), "reset"));
    // The amount it is handed belongs to the hidden slider and means nothing here.
    resetDock->onRoll = [this] (const juce::StringArray& ids, float) { resetChosen (*this, ids); };
    resetDock->onClose = closeLater (Dock::reset);

    content.addAndMakeVisible (*resetDock);
    resetKey.setToggleState (true, juce::dontSendNotification);
    layoutContent();
    resetDock->grabKeyboardFocus();
}
