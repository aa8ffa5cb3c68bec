#pragma once

#include "core/engine/Engine.h"
#include "core/params/ParamSpec.h"
#include "core/params/Part.h"
#include "core/params/Pattern.h"
#include "core/params/Transport.h"
#include "midi/map/MidiMap.h"
#include "pad/engine/Engine.h"
#include "processor/audio/TreeSnapshot.h"
#include "processor/midi/MidiMoves.h"
#include "processor/records/Held.h"
#include "processor/records/LiveRoll.h"
#include "processor/records/Shore.h"
#include "processor/vaiven/ConversionCache.h"
#include "processor/vaiven/Ferry.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The instrument's audio processor: the parameter tree and its undo history, two
// engines, the held state, the VAIVEN shores, the MIDI stage and the worker that
// analyses recordings. The members are public data: the editor, its docks and the MIDI
// follow-up read and write them directly, on the message thread, as each member's
// comment says. The class is large, so its members are defined across files by concern
// (lifetime/, layout/, controllers/, pad/, held/, pattern/, audio/, midi/, vaiven/,
// state/, random/, files/, recordings/, takes/).
class VeskTolvaneProcessor : public juce::AudioProcessor,
                             public juce::Timer
{
public:
    using Held = vesk::tolvane::Held;
    using Shore = vesk::tolvane::Shore;
    using LiveRoll = vesk::tolvane::LiveRoll;
    using Values = std::array<float, vesk::tolvane::numParams>; // real units, by parameter index

    static constexpr const char* padAxisPrefix = "pad"; // "padX" .. "padW"

    // The lane that setStepLane writes; any other value writes the level.
    enum StepLane : int { laneLevel = 0, laneChance = 1, lanePitch = 2 };
    // What clearPattern clears.
    enum Clear : int { clearAll = 0, clearChances = 1, clearPitches = 2 };

    VeskTolvaneProcessor();
    ~VeskTolvaneProcessor() override;

    // The table's rows in index order, then the four pad axes: numTargets parameters
    // whose position is their parameter index and their MIDI target number.
    static juce::AudioProcessorValueTreeState::ParameterLayout createLayout();

    //==============================================================================
    // The framework's processor interface.
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;
    void timerCallback() override;

    // Makes the editor that createEditor returns. The editor's library lies above the
    // processor's, so the program installs its maker before the first processor is made;
    // without one (the processor's own tests) createEditor gives the framework's generic
    // editor.
    static juce::AudioProcessorEditor* (*editorMaker) (VeskTolvaneProcessor&);

    //==============================================================================
    // Edits of the held state, message thread only. Each is one undo step named by
    // vesk::tolvane::ui::HistoryPanel::name.

    // Names a new transaction after label, keeps the state before, runs change on the
    // live held state, publishes it and pushes the step (whether or not anything changed).
    void heldStep (const juce::String& label, const std::function<void (Held&)>& change);
    // Pushes into the open transaction one step from before to the live held state. Its
    // first perform does nothing; undo and redo put back the stored state but keep the
    // selected pad. The caller has changed the state, called heldChanged and named the step.
    void addHeldStep (const Held& before);
    // Copies all sixteen bodies and the pattern into both engines' staging, one item per
    // lock, engine A before engine B, and hands both the selected pad.
    void heldChanged();
    // body 0 is A, any other value B; a pad outside 0..7 is ignored.
    void setPart (int pad, int body, const vesk::tolvane::NamedPart& part);
    // Before a step opens: MIDI's moves waiting for the tree go into a step of their own
    // and the tree records the rest into the step that is open, since it copies on a
    // timer of its own. The next step then holds only its own change.
    void settleHistory();
    // One transaction named transactionName (already made by HistoryPanel::name): every
    // parameter more than 1e-6 away from its value is set inside a change gesture.
    void setValues (const Values& newValues, const juce::String& transactionName);
    // Parameter index's value in real units, from its parameter object (not the audio
    // block's snapshot); all of them.
    float currentValue (int index) const;
    Values currentValues() const;
    // Values (but TEMPO and VAIVEN), parts, pattern and names of a factory preset.
    void loadFactoryPreset (int index);
    // A hit on both engines' queues; a queue holding 64 hits drops it.
    void strike (int pad, float velocity);

    // The pattern, one step each. Pads and steps outside 0..7 and 0..15 are ignored.
    void setStep (int pad, int step, float level);
    void setStepLane (int pad, int step, float value, StepLane lane);
    void setStepPosition (int pad, int step, float value); // below 0: the pad's own position
    void setRowLength (int pad, int length);
    void clearRow (int pad);
    void clearPattern (Clear what);
    void fillEuclid (int pad, int hits, int rotation);

    //==============================================================================
    // The state tree, message thread only: the parameter tree's state with the held
    // state's attributes, "PARTS" and "PATTERN". The saved state adds the MIDI map, the
    // MIDI settings, the shores and the program numbers; preset, kit and sequence files
    // hold the tree alone.
    juce::ValueTree makeStateTree();
    // The parts, pattern, kit and sequence names of a state tree into the live held
    // state, unpublished: the caller calls heldChanged.
    void readHeldTree (const juce::ValueTree& tree);

    //==============================================================================
    // VAIVEN shores, message thread only. Index 0 is shore A, the knobs, and is never
    // published; 1..7 are B..H.

    // Replaces the shores and hands them to the audio thread, with no undo step.
    void putShores (const std::array<std::optional<Shore>, vesk::tolvane::numShores>& newShores);
    // The same as one undo step. A label names a new transaction; an empty label joins
    // the change to the transaction already open.
    void changeShores (const std::array<std::optional<Shore>, vesk::tolvane::numShores>& newShores,
                       const juce::String& label);

    //==============================================================================
    // RANDOM, message thread only.

    // One roll of the groups ("PAD", "STRIKER", "BODY", "WIRE", "DAMPER", "CASE",
    // "PARTS", "PATTERN", "VAIVEN"; "EVERY PAD" for all pads instead of the selected
    // one), applied at amount (0..1), as one undo step.
    void roll (const juce::StringArray& groups, float amount);
    // Sets the sound amount of the way from the live roll's base to its target; no
    // step of its own, nothing without a live roll.
    void blendLive (float amount);
    // The same pattern and, on every body, a part of the same name and family.
    static bool sameHeld (const Held& a, const Held& b);
    // Drops the live roll and the sound kept for the ORIGINAL key.
    void forgetRoll();

    //==============================================================================
    // Preset, kit and sequence files, message thread only. The folders are named here,
    // not made: the editor makes one before it saves into it.
    static juce::File getUserPresetFolder();
    static juce::File getUserKitFolder();
    static juce::File getUserSequenceFolder();
    // The "*.part" files directly in the user's part folder, by full path ignoring case.
    static juce::Array<juce::File> getUserPartFiles();
    // Reads a preset, kit or sequence file: the values (every parameter's default where
    // the file says nothing) and a held state with the file's parts, pattern and kit and
    // sequence names over the live one. False, writing neither, when it is no state
    // tree. The processor's own state never changes.
    bool readPresetFile (const juce::File& file, Values& valuesRead, Held& heldRead) const;
    // A kit's pads, their parts, PLAY, the CASE and OUTPUT, as one undo step.
    void applyKit (const Values& newValues, const vesk::tolvane::NamedPart (&parts)[vesk::tolvane::numPads][2],
                   const juce::String& name);
    // A sequence's pattern, PATTERN, RATE and SWING, as one undo step.
    void applySequence (const Values& newValues, const vesk::tolvane::Pattern& pattern, const juce::String& name);

    //==============================================================================
    // The message-thread follow-up of the MIDI stage, run by the 100 ms timer: learn
    // hints, the report of a learned link, program changes and the MIDI actions that
    // links posted.
    void runMidi();
    // The display text of a MIDI target: the parameter's name upper-cased, "PAD X" ..
    // "PAD W", or the action's name; empty for any other number.
    juce::String describeMidiTarget (int target) const;
    // "RANDOM" .. "REDO" for actions 0..8, else empty.
    static juce::String getMidiActionName (int action);
    // REC IN: its key arms it or stops it (ontoB: body B when every body is full);
    // the timer lands a finished take as a file in Takes and a part on the next empty
    // body. Every step is said through onSay.
    void toggleRecIn (int ontoB);
    void landTake();
    // The first body still holding the default part, bodies A of every pad before
    // bodies B: (pad, body).
    std::optional<std::pair<int, int>> nextEmptyBody() const;

    //==============================================================================
    // Parts made from recordings, message thread only.

    // A text that a part-making callback gets with false although the part is on the
    // body (only its file could not be written) begins with this.
    static constexpr const char* notSavedPrefix = "NOT SAVED: ";
    using PartMade = std::function<void (bool ok, const juce::String& text)>;
    // Returns at once. The worker analyses the recording; back on the message thread
    // the part is saved in a new file of the user's parts and put on the body (0 A, else
    // B) as one undo step. done, when set, then gets true and the part's name, or false
    // and the reason; it never runs once the processor has begun to go.
    void makePartFromFile (int pad, int body, const juce::File& recording, PartMade done);

    //==============================================================================
    // Members, in the order they are built. See each one's comment for who touches it.

    // Status-line hook: the editor points it at its status line while it is open.
    std::function<void (const juce::String&)> onSay;
    // The one history of parameters, held state and shores.
    juce::UndoManager undoManager { 30000, 50 };
    juce::AudioProcessorValueTreeState parameters { *this, &undoManager, "VESK_TOLVANE", createLayout() };
    std::array<juce::RangedAudioParameter*, vesk::tolvane::numParams> params {}; // by parameter index
    std::array<std::atomic<float>*, vesk::tolvane::numParams> raw {};           // their values, real units
    // The tree's values as the audio block last read them, reread where they changed.
    vesk::tolvane::TreeSnapshot treeValues { *this, raw };
    Values values {}; // the block's snapshot; audio thread (and prepareToPlay) only
    // values holds the last crossing's blends, not the tree's values (audio thread).
    bool valuesOverwritten = true;

    vesk::tolvane::Engine engineA; // always sounds
    Held held;                     // the live edited state
    std::optional<Held> dragSnapshot; // the held state at the start of a pattern drag (editor)
    vesk::vaiven::Ferry ferry;
    std::array<std::optional<Shore>, vesk::tolvane::numShores> shores; // [0] is the knobs, never filled
    std::vector<float> knobsNorm, normA, normB; // VAIVEN blend scratch, one per parameter
    // Each parameter's own range, so the crossing converts without a virtual call, and
    // the crossing's conversions of the knobs and of engine A's and B's blends.
    std::array<const juce::NormalisableRange<float>*, vesk::tolvane::numParams> ranges {};
    vesk::vaiven::ConversionCache knobsToNorm, blendToRealA, blendToRealB;
    vesk::tolvane::Engine engineB;  // heard only under VAIVEN
    juce::AudioBuffer<float> scratchB;
    Values valuesB {};
    float lastFade = 0.0f;
    bool hasLastFade = false;

    // RANDOM.
    std::optional<Values> preRollValues;
    std::optional<Held> preRollHeld;
    Values rolledValues {};
    Held rolledHeld;
    bool showingPreRoll = false;
    std::optional<LiveRoll> liveRoll;
    std::optional<Held> amountStartHeld;
    juce::Random random; // seeded randomly

    // MIDI links and learn. Made after the parameter tree and the pad engine (its
    // targets include the pad axes), destroyed before them.
    std::unique_ptr<vesk::MidiMap> midiMap;

    // MIDI settings, written by the MIDI menus and read by the audio block.
    std::atomic<int> listenChannel { 0 }; // 0 every channel, else 1..16
    std::atomic<int> outChannel { 1 };
    std::atomic<bool> programChange { true };
    std::atomic<bool> thru { false };
    juce::MidiBuffer filteredMidi;

    // Parameter moves from MIDI reach the undo history as steps of their own.
    vesk::tolvane::MidiMoves midiMoves { *this, parameters, undoManager };

    // The WXYZ pad; it listens to the parameter tree, so it goes before the tree does.
    std::unique_ptr<vesk::pad::Engine> padEngine;

    bool rollRequested = false; // MIDI asked for RANDOM; the editor rolls and clears it

    // REC IN.
    juce::AudioBuffer<float> takeBuffer;
    double takeRate = 48000.0;
    std::atomic<int> takeState { 0 }; // 0 idle, 1 armed, 2 recording, 3 waiting to land
    std::atomic<int> takeWritten { 0 };
    std::atomic<float> inputLevel { 0.0f }; // decaying input peak; the editor draws it
    juce::AudioBuffer<float> capture;
    // The input level's decay over a block of decaySamples (-1: not worked out since
    // prepareToPlay); the audio thread's own.
    int decaySamples = -1;
    float decayPerBlock = 1.0f;
    int takeBody = 0;

    // The analysis of recordings. Every job and its completion test alive first, so
    // nothing they do can reach a processor that has gone.
    juce::ThreadPool pool { 1 };
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
    std::atomic<bool> listening { false };

private:
    void makePadEngine();
    void makeMidiMap(); // with the front-panel jobs and the product description

    void snapshotValues() noexcept;
    void captureTake (const juce::AudioBuffer<float>& buffer, int numSamples) noexcept;
    void applyMidi (const juce::MidiBuffer& midi) noexcept;
    vesk::tolvane::Transport makeTransport() const noexcept;
    // Engine A alone renders the block; engine B's queued hits are dropped.
    void renderAlone (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                      const vesk::tolvane::Transport& transport) noexcept;
    // VAIVEN: blends values and valuesB between the two shores around the position and,
    // when scratchB can take the block, renders both engines and crossfades them into
    // output. Returns false when engine A must render the blended values alone.
    bool renderCrossing (juce::AudioBuffer<float>& output, const juce::MidiBuffer& midi,
                         const vesk::tolvane::Transport& transport) noexcept;
    // The pad's drive follows the block's clock: the host's, or the standalone's own.
    void updatePadClock (const vesk::tolvane::Transport& transport) noexcept;
    // One MIDI action that a link posted (0 RANDOM .. 8 REDO).
    void runAction (int action);
    void say (const juce::String& text) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeskTolvaneProcessor)
};
