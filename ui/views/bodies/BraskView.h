#pragma once

#include "core/engine/View.h"
#include "core/params/Part.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// The picture of the selected pad's build, and the place where it is played by hand: the
// striker box with a pictogram of its type, body A, the wire, body B, and three lamps
// that switch the striker, body A and the wire. Each body shows its part's modes as bars
// over a logarithmic frequency axis, lit by the engine's live mode levels.
//
// A left press on a body strikes the pad, louder the higher it lands; a popup press
// (right button, or Control held) asks for the body menu; a recording dragged from the
// file manager onto a body becomes its part.
//
// The view holds no sound state: what it shows comes through getBuild, getView and
// isListening on every paint, what it does goes out through the other hooks. Every hook
// may be empty; an empty hook is skipped, so the view paints the default build with none.
// Body numbers are 0 for A and 1 for B everywhere.
class BraskView : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    // The selected pad as painted. The part pointers are the processor's own, valid only
    // during the paint that took the record.
    struct Build
    {
        juce::String nameA, nameB, describeA, describeB;
        const Part* partA = nullptr;
        const Part* partB = nullptr;
        int strikerType = 0; // HIT, MALLET, SCRAPE, BOW, BREATH, DROP, TOUCH
        int wireType = 0;    // LEAN, SYMPATHY, BUZZ
        int selectedPad = 0;
        bool strikerOn = true, bodyOn = true, wireOn = false, padOn = true;
        float hardness = 0.5f;
    };

    // The recordings a body takes, by extension (letter case ignored).
    static constexpr const char* recordingTypes = "wav;aif;aiff;flac;mp3;m4a;caf;ogg";

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragMove (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    // Goes to body B when dropped inside it, to body A anywhere else; hands on the first
    // file that is a recording, alone.
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // One body: its frame, a grid over 30 Hz to 16 kHz, a bar per mode (placed at the
    // engine's sounding frequency when it gives one, else at f0 x ratio; taller for louder
    // modes, more opaque for longer ones, lit by the live levels), its name and
    // description, and the axis ends. A null part or one without modes draws the empty plot.
    static void drawBody (juce::Graphics& g, juce::Rectangle<float> area, const Part* part,
                          const juce::String& name, const juce::String& describe, const juce::String& letter,
                          bool on, const float (&levels)[32], const float (&freqs)[32], bool highlighted);

    std::function<Build()> getBuild;
    std::function<void (View&)> getView;
    std::function<void (int body, float velocity)> onStrike;
    std::function<void (int body)> onRelease;
    std::function<void (int body, const juce::File&)> onFileDropped;
    std::function<void (int body, juce::Point<int>)> onBodyMenu;
    std::function<void (int lamp)> onLamp;
    std::function<bool()> isListening;

    int dragHover = -1; // the body under a file drag, -1 none
    int pressed = -1;   // the body struck by the current press, -1 none
};

} // namespace vesk::tolvane::ui
