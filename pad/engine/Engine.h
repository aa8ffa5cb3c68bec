#pragma once

#include "pad/engine/Drive.h"
#include "pad/templates/Template.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

namespace vesk::pad
{

// The WXYZ pad engine: turns the four pad-axis parameters into movements of other
// parameters, its targets. In AXES each axis drives one target; in CORNERS X and Y
// place a point between four corners, each pulling a target up or down from where it
// stood when the touch began. DRIVE moves X and Y by itself along a tempo-synced shape.
//
// Every setting lives as a property of the "PAD" child of the parameter tree's state,
// so it travels with every saved state and joins the undo history. Everything runs on
// the message thread, except the axis listener (which only raises a per-axis flag, so
// MIDI and automation may move the axes from the audio thread) and the three clock
// fields, which the audio block writes.
class Engine : private juce::Timer,
               private juce::AudioProcessorValueTreeState::Listener,
               private juce::ValueTree::Listener
{
public:
    // What the processor hands the engine, moved in at construction.
    struct Setup
    {
        // The parameters the pad may move; a target number is an index into this list.
        std::vector<juce::RangedAudioParameter*> targets;
        // The word the target menu files a target under; empty for none.
        std::function<juce::String (int target)> groupOf;
        // Applied by index; the first is applied when the pad has no targets yet.
        std::vector<Template> factoryTemplates;
        juce::File userTemplateFile = defaultUserTemplateFile();
        // The panel offers its RANDOM key only when set.
        bool showRandom = true;
        // The axis parameter ids are idPrefix followed by "X", "Y", "Z" and "W".
        juce::String idPrefix = "pad";

        // The user's product folder / "Pad Templates.xml".
        static juce::File defaultUserTemplateFile();
    };

    // Finds and listens to the four axes, puts the first factory template on a pad that
    // has no targets yet (without undo), listens to the state tree and starts the timer.
    Engine (juce::AudioProcessorValueTreeState& parameters, Setup setup);
    // Stops the timer and listening; ends no open gesture and writes nothing.
    ~Engine() override;

    Engine (const Engine&) = delete;
    Engine& operator= (const Engine&) = delete;

    // The "PAD" child of the state tree, created without undo when missing.
    juce::ValueTree settings();

    // Settings, read afresh from "PAD" on every call.
    bool isOn();
    bool isCorners();
    bool isDriveOn();
    bool isHold();
    bool cornerDown (int corner);
    int driveRate();    // 0..5
    int driveShape();   // 0..5
    double driveSize(); // 0.1..1

    // A target number, or -1 when the slot names no target.
    int axisTarget (int axis);
    int cornerTarget (int corner);
    int target (int slot); // the corner in CORNERS, the axis in AXES

    // Sets one "PAD" property through the parameter tree's undo manager, so the change
    // joins whatever transaction is open.
    void set (const juce::Identifier& key, const juce::var& value);
    void setDrive (bool on);
    void setHold (bool on);

    // A touch is one gesture on the pad: while it is open every target it recorded has a
    // change gesture open, and CORNERS pulls from the recorded values.
    void beginTouch();
    void endTouch();
    // The drive turns around the current X and Y, from phase 0.
    void recentreDrive();

    // The target with that number, or null when the number is out of range or names none.
    juce::RangedAudioParameter* targetAt (int target) const;

    // The target's own text for a normalised value with its label, or empty for a
    // target number out of range.
    juce::String valueText (int target, float value) const;

    // An axis's normalised value; 0 when the axis is absent.
    float axisValue (int axis) const;

    // Puts the first factory template, without undo, on a pad with neither "t0" nor "c0".
    void ensureSetup();

    // Writes the template's mode, targets, directions and name into "PAD" (after closing
    // an open touch); with undoable the writes join the open undo transaction.
    void applyTemplate (const Template& t, bool undoable);
    juce::String templateName();
    // The user's templates, read from the file at every call.
    std::vector<Template> userTemplates() const;
    // Replaces the user's file with the list; false when it could not be written.
    bool writeUserTemplates (const std::vector<Template>& templates) const;

    // One tick of the 16 ms timer: resync, setup, axis changes and mapping, drive and
    // idle close. Public so that a test can step the engine without waiting on time.
    void timerCallback() override;

    // The members below are read and written by the pad surface and the panel, which
    // drive the touch and the drive directly (message thread only, unless marked).
    juce::AudioProcessorValueTreeState& parameters;
    Setup setup;
    std::array<juce::RangedAudioParameter*, 4> axes {}; // X, Y, Z, W; null when absent
    std::array<std::atomic<bool>, 4> dirty {};          // raised on any thread, taken by the timer
    std::array<float, 4> lastValue {};                  // the axis values the timer last acted on
    bool touchOpen = false;
    bool dragging = false;                              // the pad surface holds the mouse down
    std::atomic<bool> ignoreAxisChanges { false };      // read on any thread
    std::atomic<bool> resync { false };                 // the state tree was replaced
    float touchStartX = 0.5f, touchStartY = 0.5f;
    std::vector<std::pair<int, float>> touched;         // each target with its value at touch start
    juce::uint32 lastMoveMs = 0;
    int changes = 0;                                    // moves whenever what the panel shows may have

    // The drive's clock, written by the audio block after every block.
    std::atomic<double> bpm { 120.0 };
    std::atomic<double> ppq { 0.0 };
    std::atomic<bool> playing { false };

    float centreX = 0.5f, centreY = 0.5f;
    double phase = 0.0;       // cycles, kept by the engine's own clock while the clock stops
    double lastTickMs = 0.0;  // 0 = no tick yet
    int driftStep = -1;       // -1: DRIFT starts again from the centre
    juce::Point<float> driftFrom, driftTo;
    juce::Random random;

private:
    double number (const juce::Identifier& key, double fallback, double lo, double hi);
    int findTarget (const juce::Identifier& key);
    void mapAxes (const std::array<bool, 4>& changed);
    void mapCorners();
    void drive (double dt);
    juce::Point<float> driftPoint (double p, float size);

    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree& child) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree& child, int index) override;
    void valueTreeRedirected (juce::ValueTree& tree) override;

    // idPrefix + axis letter, made once so the audio thread compares without allocating.
    std::array<juce::String, 4> axisIds;

    static_assert (std::atomic<double>::is_always_lock_free);
};

} // namespace vesk::pad
