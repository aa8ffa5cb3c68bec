#pragma once

#include "editor/vaiven/VaivenStrip.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

namespace vesk::tolvane::ui
{

// The VAIVEN dock, where ZEDERA is driven: the strip, the three switches ZEDERA, TIDE and
// PAD and the four choices ROUTE, TIDE RATE, TIDE SHAPE and CROSSING bound to their
// parameters, KEEP, which makes the sound heard between the shores the knobs' own as one
// undo step, and CLOSE. The crossing itself is the audio block's: the dock only sets
// parameters, and its timer repaints the strip so the ferry and the puck are seen to move.
//
// Its owner fills the two hooks after building it; an empty hook is skipped, so the dock
// can be built, laid out and painted with none set. Every control that MIDI learn can
// reach carries its parameter in "midiTarget".
class VaivenDock : public juce::Component, private juce::Timer
{
public:
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
    using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

    static constexpr const char* keepStep = "ZEDERA  KEEP";
    static constexpr const char* keptText = "ZEDERA  |  KEPT: THE KNOBS ARE THE BLEND NOW  |  UNDO TAKES IT BACK";
    static constexpr const char* nothingToKeepText = "ZEDERA  |  OFF: NOTHING TO KEEP";
    static constexpr const char* hint = "A IS THE KNOBS. CLICK A SHORE TO FILL IT. THE PATTERN STAYS YOURS.";

    explicit VaivenDock (VeskTolvaneProcessor& processorToDrive);
    ~VaivenDock() override;

    void paint (juce::Graphics&) override;
    // Escape with no modifier asks to close; every other key goes on to the editor.
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    // KEEP: with ZEDERA on, the blend heard becomes the knobs, ZEDERA and TIDE go off and
    // the ferry and the puck rest at A, as one undo step, and RANDOM's way back is
    // forgotten. With ZEDERA off there is no blend to keep: nothing changes.
    void keep();

    // Asked to close the dock (CLOSE, Escape); the owner deletes it later.
    std::function<void()> onClose;
    // One status-line text out; the strip's go through it too.
    std::function<void (const juce::String&)> onSay;

    VeskTolvaneProcessor& processor;
    VaivenStrip strip;
    juce::TextButton zederaKey { "ZEDERA" }, tideKey { "TIDE" }, padKey { "PAD" }, keepKey { "KEEP" },
        closeKey { "CLOSE" };
    juce::ComboBox routeBox { {} }, rateBox { {} }, shapeBox { {} }, crossingBox { {} };
    std::vector<std::unique_ptr<ButtonAttachment>> buttonAttachments;
    std::vector<std::unique_ptr<ComboBoxAttachment>> boxAttachments;

private:
    void timerCallback() override;
    void say (const juce::String& text) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VaivenDock)
};

} // namespace vesk::tolvane::ui
