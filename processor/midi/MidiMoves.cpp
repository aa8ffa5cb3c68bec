#include "processor/midi/MidiMoves.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>

namespace vesk::tolvane
{
namespace
{
    // Set only on the thread running the MIDI pass, so a parameter that the message
    // thread sets at the same moment is never taken for a MIDI move.
    thread_local bool inMidiPass = false;

    // Odd while a MIDI pass runs; it rises at every start and end.
    std::atomic<unsigned> passCount { 0 };

    const juce::Identifier paramType ("PARAM"), valueKey ("value"), idKey ("id");
} // namespace

MidiMoves::Pass::Pass() noexcept
{
    inMidiPass = true;
    passCount.fetch_add (1);
}

MidiMoves::Pass::~Pass()
{
    passCount.fetch_add (1);
    inMidiPass = false;
}

MidiMoves::MidiMoves (juce::AudioProcessor& processorToWatch, juce::AudioProcessorValueTreeState& tree,
                      juce::UndoManager& undo)
    : processor (processorToWatch), parameters (tree), undoManager (undo)
{
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (const int index = ranged->getParameterIndex(); index >= 0 && index < numTargets)
            {
                targets[(size_t) index] = ranged;
                raw[(size_t) index] = parameters.getRawParameterValue (ranged->paramID);
            }

    for (auto& value : latest)
        value.store (0.0f);

    processor.addListener (this);
    parameters.state.addListener (this);
}

MidiMoves::~MidiMoves()
{
    parameters.state.removeListener (this);
    processor.removeListener (this);
}

void MidiMoves::mark (int index) noexcept
{
    if (index < 0 || index >= numTargets)
        return;
    if (auto* target = targets[(size_t) index])
        latest[(size_t) index].store (target->getValue());
    marked[(size_t) index].store (true);
}

void MidiMoves::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue)
{
    if (index < 0 || index >= numTargets)
        return;

    // A value that the user or an edit sets replaces the one MIDI set: what the tree
    // writes next is theirs. Writes the audio block makes outside the MIDI pass leave
    // the mark alone.
    if (! inMidiPass)
    {
        if (juce::MessageManager::existsAndIsCurrentThread())
            marked[(size_t) index].store (false);
        return;
    }

    // The value first: settle() reads it once it has seen the mark.
    latest[(size_t) index].store (newValue);
    marked[(size_t) index].store (true);
}

void MidiMoves::valueTreePropertyChanged (juce::ValueTree& child, const juce::Identifier& property)
{
    // Undo and redo put back values that are already in their steps.
    if (settling || property != valueKey || undoManager.isPerformingUndoRedo())
        return;

    // The tree is writing a value that MIDI moved, inside the undo manager's perform,
    // before the write joins a transaction: a step opened now receives it.
    if (const int index = indexOf (child); index >= 0 && marked[(size_t) index].exchange (false))
        settle (index);
}

void MidiMoves::settle (int inFlight)
{
    if (settling)
        return;
    const juce::ScopedValueSetter<bool> guard (settling, true);

    // Inside the tree's own flush the other marked values are left to it: it writes
    // them later in the same pass, into the step opened here. The tick takes them all.
    Flags moved {};
    for (size_t i = 0; i < moved.size(); ++i)
        moved[i] = inFlight >= 0 ? marked[i].load() : marked[i].exchange (false);
    if (inFlight >= 0)
        moved[(size_t) inFlight] = true;

    const auto midiLagging = inFlight >= 0 ? Flags {} : lagging (moved);
    const bool anyLagging = std::find (midiLagging.begin(), midiLagging.end(), true) != midiLagging.end();
    if (inFlight < 0 && ! anyLagging)
        return;

    if (! joinsOpenStep())
    {
        // What the user changed and the tree has not written yet belongs to the step
        // that is open now, as the tree would have put it there.
        Flags others {};
        for (size_t i = 0; i < others.size(); ++i)
            others[i] = ! moved[i];
        write (lagging (others));

        stepName = ui::HistoryPanel::name ("MIDI");
        undoManager.beginNewTransaction (stepName);
    }

    if (! anyLagging)
        return;

    const auto passesBefore = passCount.load();
    write (midiLagging);

    // A MIDI pass that ran during these writes may have set a parameter again between
    // the read of its value and the tree taking it, and the tree then set it back to
    // the value read. Put back the latest value that MIDI set.
    if ((passesBefore & 1u) != 0 || passCount.load() != passesBefore)
        for (size_t i = 0; i < midiLagging.size(); ++i)
            if (midiLagging[i] && targets[i] != nullptr && targets[i]->getValue() != latest[i].load())
                targets[i]->setValueNotifyingHost (latest[i].load());
}

bool MidiMoves::joinsOpenStep() const
{
    if (pressHeld || joining > 0)
        return true;

    // Still the step opened for MIDI, with something in it and nothing begun since.
    return stepName.isNotEmpty() && undoManager.getNumActionsInCurrentTransaction() > 0
           && undoManager.getCurrentTransactionName() == stepName;
}

int MidiMoves::indexOf (const juce::ValueTree& child) const
{
    if (! child.hasType (paramType) || child.getParent() != parameters.state)
        return -1;

    if (auto* parameter = parameters.getParameter (child.getProperty (idKey).toString()))
        if (const int index = parameter->getParameterIndex(); index >= 0 && index < numTargets)
            return index;
    return -1;
}

MidiMoves::Flags MidiMoves::lagging (const Flags& among) const
{
    Flags found {};
    // The tick asks every 100 ms, mostly with nothing marked: then there is no tree to walk.
    if (std::find (among.begin(), among.end(), true) == among.end())
        return found;
    for (const auto& child : parameters.state)
    {
        const int index = indexOf (child);
        if (index < 0 || ! among[(size_t) index] || raw[(size_t) index] == nullptr)
            continue;

        // A parameter the tree holds no value for yet is written by the tree itself,
        // outside the history.
        const auto* held = child.getPropertyPointer (valueKey);
        found[(size_t) index] = held != nullptr && (float) *held != raw[(size_t) index]->load();
    }
    return found;
}

void MidiMoves::write (const Flags& which)
{
    for (auto child : parameters.state)
        if (const int index = indexOf (child); index >= 0 && which[(size_t) index])
            child.setProperty (valueKey, raw[(size_t) index]->load(), &undoManager);
}

} // namespace vesk::tolvane
