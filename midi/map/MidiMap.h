#pragma once

#include "core/params/ParamSpec.h"
#include "midi/map/LinkFlags.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace vesk
{

// Every MIDI link of the instrument, in two layers of identical shape: what the user
// learned (and the user part of "MIDI Map.xml"), and the loaded controller map.
//
// A link ties one control (a CC, a note or an NRPN number on one channel) to a MIDI
// target (a parameter, a pad axis or an action: core/params/ParamSpec.h). Every
// slot is an atomic int, so the audio thread reads the tables and completes a learn
// while the message thread lists, replaces and removes links, with no lock on either
// side. Writers keep a half-written link harmless to a reader that loads the target
// first and the flags after: a CC link is published flags first and target last and
// removed target first; an NRPN slot is filled with its key cleared and the key
// written last, and removed by clearing the key alone.
//
// Threads: process() and linkUser() run on the audio thread; everything else on the
// message thread.
class MidiMap
{
public:
    enum class Source : int { cc = 0, note = 1, nrpn = 2 };

    static constexpr int numControls = 16 * 128; // a CC or note per channel and number
    static constexpr int numNrpnSlots = 128;     // per layer
    static constexpr int firstAction = tolvane::target::firstAction; // MIDI targets of the actions
    static constexpr int numActions = tolvane::target::numActions;
    static constexpr int noteReport = 0x10000;   // added to a learned report for a note

    // The control index of a CC or note: channel 1..16, number 0..127.
    static constexpr int controlIndex (int channel, int number) noexcept { return (channel - 1) * 128 + number; }

    // One link as getLinks() reports it.
    struct Link
    {
        int channel = 1;   // 1..16
        int number = 0;    // CC or note 0..127, NRPN 0..16383
        int target = 0;    // MIDI target
        Source source = Source::cc;
        int mode = LinkFlags::absolute;
        float min = 0.0f;
        float max = 1.0f;
        bool invert = false;
        bool pickup = false;
        bool fromController = false;

        bool operator== (const Link&) const = default;
    };

    // A named front-panel job that controller maps may assign.
    struct Job
    {
        juce::String name;
        int target = 0;
    };

    struct NrpnSlot
    {
        std::atomic<int> key { 0 };    // ((channel << 14) | number) + 1; 0 = free
        std::atomic<int> target { 0 }; // MIDI target + 1
        std::atomic<int> flags { 0 };
    };

    // Every slot 0 = empty; CC and note slots by control index.
    struct Layer
    {
        std::array<std::atomic<int>, numControls> ccTarget {};   // MIDI target + 1
        std::array<std::atomic<int>, numControls> noteTarget {}; // MIDI target + 1
        std::array<std::atomic<int>, numControls> ccFlags {};
        std::array<NrpnSlot, numNrpnSlots> nrpn {};
    };

    // What loadControllerMap() did; message is the upper-case status text.
    struct LoadResult
    {
        bool ok = false;
        int linked = 0;  // controls linked in the controller layer afterwards
        int skipped = 0; // assignments that found no control or no target
        juce::String name;
        juce::String message;
        bool saveFailed = false; // the map changed but "MIDI Map.xml" could not be written
    };

    // targets: the parameter objects of the MIDI targets below the actions, in order:
    // the parameters by index, then the pad axes X, Y, Z, W. They stay the caller's; a
    // null entry is a target that sets nothing. The map starts empty: loadDefault()
    // reads "MIDI Map.xml".
    explicit MidiMap (std::vector<juce::RangedAudioParameter*> targets);
    ~MidiMap();

    MidiMap (const MidiMap&) = delete;
    MidiMap& operator= (const MidiMap&) = delete;

    // Stores the jobs with their names trimmed and upper-cased, as controller maps
    // compare them. Called once, after construction.
    void setJobs (std::vector<Job> newJobs);
    const std::vector<Job>& getJobs() const noexcept { return jobs; }

    //==============================================================================
    // The store (message thread).

    // User CC, notes, NRPN, then controller CC, notes, NRPN; CC and notes by
    // channel and number, NRPN by slot.
    std::vector<Link> getLinks() const;

    // Completes a learn (audio thread): every link to target goes from both layers,
    // then the control drives target alone, absolute over the full range. A learned
    // CC also silences the controller map's link on that CC for good. Saves nothing.
    void linkUser (Source source, int channel, int number, int target) noexcept;

    // Removes every link to target from both layers, keeping the map as it was in
    // undoTree, and saves. False when the file could not be written.
    bool forget (int target);

    // Empties both layers and forgets the controller map's name, keeping the map as
    // it was in undoTree, and saves. False when the file could not be written.
    bool forgetAll();

    // Empties the controller layer alone; the user's links stay. Keeps undoTree and
    // saves like forgetAll().
    bool unloadControllerMap();

    // The control's text: "CC 7  ch 1", "NOTE C3  ch 10", "NRPN 1000  ch 3", with
    // "  ENDLESS" or "  14-BIT" after a CC in those modes.
    static juce::String describeControl (const Link& link);

    // Whether a note or a rising CC toggles the parameter rather than setting a value:
    // every ON switch, and PLAY with its two choices KIT and KEYS. Controller maps are
    // told the same through the product description.
    static bool isSwitch (const juce::AudioProcessorParameter& parameter) noexcept
    {
        return parameter.isBoolean() || parameter.getNumSteps() == 2;
    }

    //==============================================================================
    // Where the audio thread's pass puts the values it sets. Without one they go
    // through the framework's notifying setter, which runs every listener of the
    // parameter, and the host's, on the audio thread, under the parameter's lock.
    class ValueSink
    {
    public:
        virtual ~ValueSink() = default;

        // target: the MIDI target (0..293) of parameter; normalised 0..1. Audio
        // thread: it must neither allocate nor wait.
        virtual void setFromMidi (int target, juce::RangedAudioParameter& parameter, float normalised) noexcept = 0;
    };

    // Set once, before the audio runs; the sink must outlive the map's passes.
    void setValueSink (ValueSink* sink) noexcept { valueSink = sink; }

    // The audio thread's pass over one block's MIDI, after the processor's channel
    // filter. The buffer is only read; every event stays for the engines. Sets
    // parameters (through the value sink when there is one), posts actions and program
    // changes, completes a learn. Never allocates and takes no lock of its own.
    void process (const juce::MidiBuffer& midi) noexcept;

    //==============================================================================
    // The "MIDI_MAP" tree and "MIDI Map.xml".

    juce::ValueTree toTree() const;
    juce::ValueTree linkTree (const Link& link) const;

    // Replaces both layers from a "MIDI_MAP" tree (any other type changes nothing),
    // bumps version so pickup links wait again, and saves when asked.
    void fromTree (const juce::ValueTree& tree, bool save);

    // Adds one "LINK" to layer; place is the kind its position in the tree gives.
    void readLink (const juce::ValueTree& link, Layer& layer, Source place);

    // "relative"/"twos" 1, "offset" 2, "signbit"/"signed" 3, "14bit"/"fine" 4, else 0.
    static int parseMode (const juce::String& text);

    // Writes toTree() to defaultFile() through a temporary file beside it, so a failed
    // write never leaves half a map. A file there that readMapTree() refuses is first
    // moved aside as "MIDI Map (unreadable).xml" (numbered when taken). True when the
    // file now holds the map.
    bool saveDefault() const;

    // Reads defaultFile() with save off; a missing, oversized or unreadable file
    // leaves the map as it is. True when a "MIDI_MAP" tree was read.
    bool loadDefault();

    // Music / "Quessel" / product / "MIDI Map.xml".
    juce::File defaultFile() const;

    // The "MIDI_MAP" tree of a map file through the safe XML reader; an invalid tree
    // for anything else.
    static juce::ValueTree readMapTree (const juce::File& file);

    //==============================================================================
    // Controller maps: "veskmap" JSON files under the controllers folder.

    // Music / "Quessel" / "Controllers"; it need not exist.
    static juce::File controllersFolder();

    // A map the search found: its file and the name it is listed and loaded under.
    struct FoundMap
    {
        juce::File file;
        juce::String name;
    };

    // The search's bounds, so the MIDI menu opens promptly whatever the folder holds:
    // entries (files and folders) looked at, and bytes of maps read, per search.
    static constexpr int maxSearchEntries = 4000;
    static constexpr juce::int64 maxSearchBytes = 16 * 1024 * 1024;

    // Every map under the controllers folder with a template for this product, in
    // natural order of their names, each file read once. The search stays inside the
    // folder (folders that are links are not walked into) and within the bounds above.
    std::vector<FoundMap> searchControllerMaps() const;

    // The files of searchControllerMaps().
    std::vector<juce::File> findControllerMaps() const;

    bool fitsProduct (const juce::var& json) const;

    // 0 no match, 1 a wildcard ("*", "ALL", empty), 2 this product by name.
    int matchesProduct (const juce::var& value) const;

    // Replaces the controller layer from a parsed map and saves. fallbackName names
    // a map that has no "name" of its own.
    LoadResult loadControllerMap (const juce::var& json, const juce::String& fallbackName);

    // The name a controller map is loaded under: its own "name", or the fallback when
    // that is blank.
    static juce::String nameOfControllerMap (const juce::var& json, const juce::String& fallbackName);

    //==============================================================================
    const std::vector<juce::RangedAudioParameter*> targets;
    const juce::String product { "VESK TOLVANE" };
    juce::String controllerMapName;          // empty: no controller map loaded
    std::vector<juce::File> controllerMapFiles;

    Layer user;
    Layer controller;

    juce::ValueTree undoTree;                // the map before the last forget or load
    bool saveEnabled = true;

    // Learn bookkeeping of the message thread.
    std::uint32_t learnStartMs = 0;
    int midiSeenAtLearn = 0;
    int keysSeenAtLearn = 0;
    const std::uint32_t hintDelayMs = 4000;
    bool timeHinted = false;
    bool keyHinted = false;

    // Shared with the audio thread. The mailboxes hold one pending value each; a
    // later one replaces one not yet taken.
    std::atomic<int> midiSeen { 0 };      // blocks that held MIDI
    std::atomic<int> keysSeen { 0 };      // note-ons while a knob learn waited
    std::atomic<int> learnTarget { -1 };  // the target being learned, -1 none
    std::atomic<int> learned { 0 };       // (index + 1) + source × 65536, 0 empty
    std::atomic<int> postedAction { -1 }; // action 0..8, -1 empty
    std::atomic<int> postedProgram { -1 };// program 0..127, -1 empty
    std::atomic<int> nrpnCount { 0 };     // NRPN links in both layers
    std::atomic<int> version { 0 };       // rises at every wholesale change

private:
    struct Found
    {
        int target = -1; // -1: no link
        int flags = 0;
    };

    // Both layers' tables.
    void removeTarget (int target) noexcept;
    static void clearLayer (Layer& layer) noexcept;
    static void writeLink (Layer& layer, Source source, int channel, int number, int target, int flags) noexcept;
    static bool writeNrpn (Layer& layer, int key, int target, int flags) noexcept;
    static int countLinks (const Layer& layer) noexcept;
    void recountNrpn() noexcept;

    // The audio thread's steps.
    void resetRuntime() noexcept;
    void handleEvent (const juce::uint8* data, int size) noexcept;
    void handleNote (int channel, int number) noexcept;
    void handleCc (int channel, int cc, int value) noexcept;
    bool handleFineHalf (int coarseIndex, int value) noexcept;
    void handleRelative (const Found& link, const LinkFlags& flags, int value) noexcept;
    bool handleNrpn (int key, int value14) noexcept;
    void completeLearn (Source source, int channel, int number, int target, int report) noexcept;
    Found findCc (int index) const noexcept;
    int findNote (int index) const noexcept;
    juce::RangedAudioParameter* parameterAt (int target) const noexcept;
    bool isSwitchTarget (int target) const noexcept;
    void fire (int target) noexcept;
    void set (int target, juce::RangedAudioParameter& parameter, float value) noexcept;
    void setWithPickup (int target, juce::RangedAudioParameter& parameter, bool pickup,
                        bool& caught, float& last, float out) noexcept;

    // Message-thread lookups by name.
    int indexOfParameter (const juce::String& id) const;
    int jobTarget (const juce::String& name) const;

    std::vector<Job> jobs;
    ValueSink* valueSink = nullptr;

    // The audio thread's own runtime.
    std::array<std::uint8_t, numControls> lastCcValue {};
    std::array<bool, numControls> ccCaught {};
    std::array<float, numControls> ccLastOut {};
    std::array<bool, 2 * numNrpnSlots> nrpnCaught {};  // user slots, then controller
    std::array<float, 2 * numNrpnSlots> nrpnLastOut {};
    std::array<int, 16> nrpnNumber {};                 // per channel, by CC 99 and 98
    std::array<std::uint8_t, 16> dataEntryMsb {};      // per channel, the last CC 6
    int seenVersion = -1;
};

} // namespace vesk
