// Every counted press on the face opens an undo transaction of its own, and its release
// names it after the parameters that moved, so one knob turn or click is one named step.
#include "editor/TolvaneEditor.h"

#include "editor/params/LiveValues.h"
#include "processor/VeskTolvaneProcessor.h"

using namespace vesk::tolvane;

void VeskTolvaneEditor::settleHistory()
{
    processor.settleHistory();
}

void VeskTolvaneEditor::beginGesture()
{
    settleHistory();
    gestureSnapshot = liveValues (processor);
    ++gestureCount;
    processor.undoManager.beginNewTransaction();
    // MIDI moves while the mouse is down join this step.
    processor.midiMoves.setPressHeld (true);
}

void VeskTolvaneEditor::nameGesture()
{
    auto& undo = processor.undoManager;
    // The gesture's own changes, which the tree may not have recorded yet.
    processor.parameters.copyState();
    if (undo.getNumActionsInCurrentTransaction() == 0 || undo.getCurrentTransactionName().isNotEmpty())
        return;

    const auto now = liveValues (processor);
    std::vector<int> moved;
    for (int i = 0; i < numParams; ++i)
        if (std::abs (now[(size_t) i] - gestureSnapshot[(size_t) i]) > 1.0e-6f)
            moved.push_back (i);

    juce::String label ("CHANGE");
    if (moved.size() == 1)
    {
        const auto i = moved.front();
        label = getParamSpec (i).name.toUpperCase() + "  " + valueText (processor, i, gestureSnapshot[(size_t) i])
                + " > " + valueText (processor, i, now[(size_t) i]);
    }
    else if (moved.size() > 1)
    {
        label = getParamSpec (moved.front()).name.toUpperCase() + " + " + juce::String ((int) moved.size() - 1) + " MORE";
    }
    undo.setCurrentTransactionName (ui::HistoryPanel::name (label));
}
