#pragma once

#include "core/params/ParamSpec.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace vesk::tolvane
{

// Keeps parameter moves that came from MIDI out of the user's last undo step.
//
// The parameter tree records its changes in the undo manager only when it flushes them,
// on a timer of its own, into whatever transaction is open then: usually the user's
// last click. So the audio thread marks every parameter its MIDI pass moves, and the
// marked values enter the history inside a step of their own named "MIDI", whichever
// comes first: the tree writing a marked value (seen by a listener on the tree) or
// settle() on the processor's 100 ms tick. Changes of the user's still waiting to be
// written go into the user's step first, as the tree would have put them there.
// Consecutive MIDI moves share one step until anything else opens a transaction; while
// a counted press is down they join that press's gesture instead.
class MidiMoves : private juce::AudioProcessorListener,
                  private juce::ValueTree::Listener
{
public:
    // processor and parameters must outlive this object; its targets (below the
    // actions) are the processor's parameters in index order.
    MidiMoves (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
               juce::UndoManager& undoManager);
    ~MidiMoves() override;

    // Brackets the audio thread's MIDI pass: parameters set on this thread while one
    // lives are marked. Never allocates and takes no lock.
    class Pass
    {
    public:
        Pass() noexcept;
        ~Pass();
        Pass (const Pass&) = delete;
        Pass& operator= (const Pass&) = delete;
    };

    // Marks a parameter that a MIDI action has just moved on the message thread.
    void mark (int index) noexcept;

    // The editor holds a counted press (message thread).
    void setPressHeld (bool held) noexcept { pressHeld = held; }

    // While one lives, MIDI moves that the tree writes join the step that is open: an
    // edit that writes the tree itself and then adds to its own step must find that
    // step still open (message thread).
    class Joining
    {
    public:
        explicit Joining (MidiMoves& owner) noexcept : moves (owner) { ++moves.joining; }
        ~Joining() { --moves.joining; }
        Joining (const Joining&) = delete;
        Joining& operator= (const Joining&) = delete;

    private:
        MidiMoves& moves;
    };

    // Writes every marked value into the history now (message thread).
    void settle() { settle (-1); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    using Flags = std::array<bool, numTargets>;

    // inFlight: a marked parameter that the tree is writing right now, -1 for none.
    void settle (int inFlight);
    bool joinsOpenStep() const;
    int indexOf (const juce::ValueTree& child) const;
    // Of the parameters flagged in among, those whose value the tree does not hold yet.
    Flags lagging (const Flags& among) const;
    // Writes their values into the tree through the undo manager.
    void write (const Flags& which);

    juce::AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    juce::UndoManager& undoManager;
    std::array<juce::RangedAudioParameter*, numTargets> targets {};
    std::array<std::atomic<float>*, numTargets> raw {};       // the tree's units
    std::array<std::atomic<bool>, numTargets> marked {};      // moved by MIDI, not yet in the history
    std::array<std::atomic<float>, numTargets> latest {};     // the last normalised value MIDI set
    bool pressHeld = false;
    int joining = 0;
    bool settling = false;
    juce::String stepName;
};

} // namespace vesk::tolvane
