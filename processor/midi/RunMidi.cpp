// The message-thread follow-up of the audio block's MIDI stage, every 100 ms: the
// program change and the MIDI action that links left in the MIDI map's mailboxes.
#include "processor/VeskTolvaneProcessor.h"
#include "core/factory/FactoryPresets.h"
#include "ui/history/HistoryPanel.h"

using namespace vesk::tolvane;

namespace
{
    enum Action : int
    {
        actionRandom = 0, actionNextPreset, actionPreviousPreset, actionNextPad, actionPlayStop,
        actionTide, actionRecIn, actionUndo, actionRedo
    };
} // namespace

void VeskTolvaneProcessor::timerCallback()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr || ! messageManager->isThisTheMessageThread())
        return;
    runMidi();
    landTake();
}

void VeskTolvaneProcessor::runMidi()
{
    if (midiMap == nullptr)
        return;

    // One exchange each, so every posted item is taken exactly once.
    const int action = midiMap->postedAction.exchange (-1);
    const int program = midiMap->postedProgram.exchange (-1);

    // The program number as received: program 0 is the first factory preset.
    if (program >= 0 && program < (int) getFactoryPresets().size())
    {
        loadFactoryPreset (program);
        say ("MIDI  |  PROGRAM " + juce::String (program) + "  |  " + held.presetName.toUpperCase());
    }

    if (action >= 0 && action < vesk::MidiMap::numActions)
        runAction (action);
}

void VeskTolvaneProcessor::runAction (int action)
{
    const int numPresets = (int) getFactoryPresets().size();
    switch (action)
    {
        case actionRandom:
            rollRequested = true; // the editor rolls as its RANDOM key does
            break;

        case actionNextPreset:
        case actionPreviousPreset:
            loadFactoryPreset (action == actionNextPreset ? (held.program + 1) % numPresets
                                                    : (held.program + numPresets - 1) % numPresets);
            say ("MIDI  |  " + held.presetName.toUpperCase());
            break;

        case actionNextPad:
        {
            const int pad = juce::jmax (0, (held.selectedPad + 1) % numPads);
            held.selectedPad = pad;
            engineA.keysPad.store (pad);
            engineB.keysPad.store (pad);
            say ("MIDI  |  PAD " + juce::String (pad + 1));
            break;
        }

        case actionPlayStop:
        {
            // Engine B takes engine A's flag when it sounds.
            bool running = engineA.running.load();
            while (! engineA.running.compare_exchange_weak (running, ! running)) {}
            break;
        }

        case actionTide:
        {
            auto* parameter = params[(size_t) global::vaivenTide];
            const float now = currentValue (global::vaivenTide);
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (now > 0.5f ? 0.0f : 1.0f));
            parameter->endChangeGesture();
            break;
        }

        case actionRecIn:
            toggleRecIn (0);
            break;

        case actionUndo:
            say (undoManager.canUndo() ? "MIDI  |  UNDO  |  " + ui::HistoryPanel::labelOf (undoManager.getUndoDescription()).toUpperCase()
                                       : juce::String ("MIDI  |  NOTHING TO UNDO"));
            undoManager.undo();
            break;

        case actionRedo:
            say (undoManager.canRedo() ? "MIDI  |  REDO  |  " + ui::HistoryPanel::labelOf (undoManager.getRedoDescription()).toUpperCase()
                                       : juce::String ("MIDI  |  NOTHING TO REDO"));
            undoManager.redo();
            break;

        default:
            break;
    }
}

void VeskTolvaneProcessor::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}
