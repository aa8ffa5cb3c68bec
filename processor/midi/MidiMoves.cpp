#include "processor/midi/MidiMoves.h"
#include "ui/history/HistoryPanel.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace vesk::tolvane
{
namespace
{
    const juce::Identifier paramType ("PARAM"), valueKey ("value"), idKey ("id");

    // Often enough that the host and the editor follow a moving control smoothly.
    constexpr int tellIntervalMs = 10;
} // namespace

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
                floats[(size_t) index] = dynamic_cast<juce::AudioParameterFloat*> (ranged);
            }

    processor.addListener (this);
    parameters.state.addListener (this);
    startTimer (tellIntervalMs);
}

MidiMoves::~MidiMoves()
{
    stopTimer();
    parameters.state.removeListener (this);
    processor.removeListener (this);
}

void MidiMoves::setFromMidi (int target, juce::RangedAudioParameter& parameter, float normalised) noexcept
{
    // Only the processor's own parameters, whose listeners this tells.
    if (target < 0 || target >= numTargets || targets[(size_t) target] != &parameter)
        return;

    const auto t = (size_t) target;
    auto* asFloat = floats[t];
    auto& last = lastSet[t];
    const float before = asFloat != nullptr && asFloat->get() == last.own ? last.normalised : parameter.getValue();
    parameter.setValue (normalised);
    float after;
    if (asFloat != nullptr)
    {
        // getValue(), from one read of the value it converts.
        const float own = asFloat->get();
        after = asFloat->convertTo0to1 (own);
        last = { own, after };
    }
    else
    {
        after = parameter.getValue();
    }
    if (after == before)
        return;

    latest[t].store (after, std::memory_order_relaxed);
    // The values first: whoever sees the count sees them.
    auto& moved = counts[t].moves;
    moved.store (moved.load (std::memory_order_relaxed) + 1, std::memory_order_release);
    if (! isWaiting[t])
    {
        isWaiting[t] = true;
        // Not a number: the first overlay works the value out.
        waiting[(size_t) numWaiting++] = { target, floats[t], std::numeric_limits<float>::quiet_NaN(), 0.0f };
    }
    untold.store (true, std::memory_order_release);
}

void MidiMoves::overlay (float* values, int count) noexcept
{
    // No telling since the last overlay, which kept only the parameters whose moves were
    // not all told: none of them is told now, and their counts, scattered by parameter,
    // need not be read.
    const auto tellingsNow = tellings.load (std::memory_order_acquire);
    if (tellingsNow == tellingsSeen)
    {
        for (int k = 0; k < numWaiting; ++k)
            if (auto& entry = waiting[(size_t) k]; entry.target < count)
                values[entry.target] = current (entry);
        return;
    }
    tellingsSeen = tellingsNow;

    for (int k = 0; k < numWaiting;)
    {
        auto& entry = waiting[(size_t) k];
        const auto t = (size_t) entry.target;
        const bool toldAll = counts[t].told.load (std::memory_order_acquire) == counts[t].moves.load (std::memory_order_relaxed);
        if (t < (size_t) count)
        {
            // Once told, the tree's raw value holds the move (it was written before the
            // count that says so); it is read again, since the snapshot may predate it.
            if (toldAll)
                values[t] = raw[t]->load (std::memory_order_relaxed);
            else
                values[t] = current (entry);
        }

        if (toldAll)
        {
            isWaiting[t] = false;
            waiting[(size_t) k] = waiting[(size_t) --numWaiting];
        }
        else
        {
            ++k;
        }
    }
}

float MidiMoves::current (Waiting& entry) noexcept
{
    auto* parameter = entry.asFloat;
    if (parameter == nullptr)
    {
        auto* other = targets[(size_t) entry.target];
        return other->convertFrom0to1 (other->getValue());
    }

    // The parameter's value through getValue() and back, as the tree would hold it.
    // Most often it still holds what MIDI set last, whose getValue() setFromMidi has
    // worked out already: the same bits give the same conversion.
    const float own = parameter->get();
    if (! (own == entry.from))
    {
        const auto& last = lastSet[(size_t) entry.target];
        const float normalised = std::bit_cast<std::uint32_t> (own) == std::bit_cast<std::uint32_t> (last.own)
                                     ? last.normalised
                                     : parameter->convertTo0to1 (own);
        entry.from = own;
        entry.handed = parameter->convertFrom0to1 (normalised);
    }
    return entry.handed;
}

void MidiMoves::tell()
{
    // Listeners and the marks are the message thread's; a host that saves the state
    // elsewhere finds the values as the last tell left them.
    if (! juce::MessageManager::existsAndIsCurrentThread() || ! untold.exchange (false, std::memory_order_acq_rel))
        return;

    for (size_t t = 0; t < targets.size(); ++t)
    {
        const auto moved = counts[t].moves.load (std::memory_order_acquire);
        if (targets[t] == nullptr || moved == counts[t].told.load (std::memory_order_relaxed))
            continue;

        // The parameter's value now, which is at least as new as the moves counted. It
        // is MIDI's unless the user or an edit has set the parameter since.
        const float now = targets[t]->getValue();
        {
            const juce::ScopedValueSetter<bool> scope (telling, true);
            targets[t]->sendValueChangedMessageToListeners (now);
        }
        if (now == latest[t].load (std::memory_order_relaxed))
            marked[t].store (true);
        counts[t].told.store (moved, std::memory_order_release);
    }
    // After the counts: an overlay that sees this sees them.
    tellings.fetch_add (1, std::memory_order_release);
}

void MidiMoves::mark (int index) noexcept
{
    if (index >= 0 && index < numTargets)
        marked[(size_t) index].store (true);
}

void MidiMoves::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float)
{
    // Others who set a parameter off the message thread (a host's automation) leave the
    // marks alone, and so does telling of MIDI's own moves.
    if (index < 0 || index >= numTargets || ! juce::MessageManager::existsAndIsCurrentThread() || telling)
        return;

    // A value that the user or an edit sets replaces the one MIDI set: what the tree
    // writes next is theirs.
    marked[(size_t) index].store (false);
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

    // The tree's raw values change only on this thread (when the listeners are told),
    // so what is written here is what the parameters were told last; a MIDI move since
    // is told, and written, later.
    if (anyLagging)
        write (midiLagging);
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
