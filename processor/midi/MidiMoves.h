#pragma once

#include "core/params/ParamSpec.h"
#include "midi/map/MidiMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

namespace vesk::tolvane
{

// How parameter moves from MIDI reach the sound, the listeners and the undo history.
//
// The audio thread's MIDI pass hands every value it sets here (the MIDI map's value
// sink). The value is set on the parameter at once, and nothing else happens on the
// audio thread: the framework's notification takes the parameter's lock and runs every
// listener there (the editor's controls post to the message queue, which allocates).
// The next block renders the new value through overlay(), which reads it from the
// parameter until the listeners have been told. They are told on the message thread
// (tell(), every 10 ms and before settle()): the parameter tree, the host, the editor's
// controls, the pad engine.
//
// The parameter tree records its changes in the undo manager only when it flushes them,
// on a timer of its own, into whatever transaction is open then: usually the user's
// last click. So every parameter MIDI moved is marked, and the marked values enter the
// history inside a step of their own named "MIDI", whichever comes first: the tree
// writing a marked value (seen by a listener on the tree) or settle() on the
// processor's 100 ms tick. Changes of the user's still waiting to be written go into
// the user's step first, as the tree would have put them there. Consecutive MIDI moves
// share one step until anything else opens a transaction; while a counted press is down
// they join that press's gesture instead.
class MidiMoves : public vesk::MidiMap::ValueSink,
                  private juce::AudioProcessorListener,
                  private juce::ValueTree::Listener,
                  private juce::Timer
{
public:
    // processor and parameters must outlive this object; its targets (below the
    // actions) are the processor's parameters in index order.
    MidiMoves (juce::AudioProcessor& processor, juce::AudioProcessorValueTreeState& parameters,
               juce::UndoManager& undoManager);
    ~MidiMoves() override;

    // The MIDI map's value sink (audio thread): sets the value and notes the move.
    // Never allocates and takes no lock.
    void setFromMidi (int target, juce::RangedAudioParameter& parameter, float normalised) noexcept override;

    // Audio thread, after the block's snapshot of the tree's values: for every parameter
    // MIDI moved whose listeners have not been told yet, the value it holds now.
    void overlay (float* values, int count) noexcept;

    // Tells the listeners of every parameter MIDI moved since the last call, with the
    // value it holds now. On the message thread; anywhere else it does nothing.
    void tell();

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

    // Tells the listeners, then writes every marked value into the history now
    // (message thread).
    void settle()
    {
        tell();
        settle (-1);
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void timerCallback() override { tell(); }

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

    // Moves MIDI made (the audio thread counts them) and how many of them the listeners
    // were told of (the message thread); a parameter whose two differ holds a value the
    // tree's raw value does not have yet. Side by side, as both are read together.
    struct Counts
    {
        std::atomic<std::uint32_t> moves { 0 }, told { 0 };
    };
    std::array<Counts, numTargets> counts {};
    // How often the listeners were told (the message thread counts), and the count the
    // last overlay saw (the audio thread's own): while the two agree, no waiting
    // parameter has been told since.
    std::atomic<std::uint32_t> tellings { 0 };
    std::uint32_t tellingsSeen = ~std::uint32_t {};
    std::array<std::atomic<float>, numTargets> latest {}; // the last value MIDI set, normalised
    std::atomic<bool> untold { false };

    // The float parameters among the targets (null for the others), whose own value
    // is read without converting it.
    std::array<juce::AudioParameterFloat*, numTargets> floats {};

    // For each float parameter, the value MIDI last set (normalised) and the parameter's
    // own value then: while it holds that value, getValue() would give the one MIDI set.
    // The audio thread's own.
    struct LastSet
    {
        float own = std::numeric_limits<float>::quiet_NaN(); // nothing set yet
        float normalised = 0.0f;
    };
    std::array<LastSet, numTargets> lastSet {};

    // The audio thread's own list of the parameters it moved whose listeners may not
    // have been told yet, so overlay() looks at those alone. A float parameter's entry
    // keeps what the block was last handed for it: that follows from the parameter's
    // own value alone, so it is worked out again only when the value changes.
    struct Waiting
    {
        int target = 0;
        juce::AudioParameterFloat* asFloat = nullptr;
        float from = 0.0f; // the parameter's own value, in its units; not a number at first
        float handed = 0.0f;
    };
    std::array<Waiting, numTargets> waiting {};
    std::array<bool, numTargets> isWaiting {};
    int numWaiting = 0;

    // Audio thread: the value a waiting parameter holds now, in its units.
    float current (Waiting& entry) noexcept;

    bool telling = false;
    bool pressHeld = false;
    int joining = 0;
    bool settling = false;
    juce::String stepName;
};

} // namespace vesk::tolvane
