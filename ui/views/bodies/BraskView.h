#pragma once

#include "core/engine/View.h"
#include "core/params/Part.h"
#include "ui/views/Shown.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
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
//
// The editor's poll repaints it only when painting would change something (isStale).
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

    // Whether painting now would draw anything else than the view shows: another build,
    // meters that light it otherwise (a level too small to move a colour moves nothing),
    // the drag highlight, the hint. Reads the hooks as a paint does.
    bool isStale() const;

    // One mode's bar in a body's plot as drawn: where it stands, how high it rises from
    // the baseline, its colour, and whether it is lit (twice as wide, with a glow).
    struct ModeBar
    {
        float x = 0.0f, height = 0.0f;
        juce::Colour colour, glow;
        bool lit = false;

        bool operator== (const ModeBar&) const = default;
    };
    // Mode i of the part in a plot iw wide and ih high whose left edge is gx: placed at
    // freq when the engine gives one, lit by level.
    static ModeBar modeBar (const Part& part, int i, float level, float freq, bool on, float gx, float iw, float ih);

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

private:
    // What a paint draws, in the terms that decide its pixels.
    struct BodyLook
    {
        juce::String name, describe;
        bool on = true, highlighted = false;
        int count = 0; // the bars drawn
        std::array<ModeBar, Part::maxModes> bars {};

        bool operator== (const BodyLook&) const = default;
    };
    struct Look
    {
        int skin = 0, width = 0, height = 0;
        int strikerType = 0, wireType = 0, selectedPad = 0, hardPercent = 0, dragHover = -1;
        bool strikerOn = true, bodyOn = true, wireOn = false, padOn = true, listening = false;
        juce::Colour striker; // the pictogram, flashed by the hit
        BodyLook a, b;        // b stays empty while the wire is off

        bool operator== (const Look&) const = default;
    };
    Look lookOf (const Build& build, const View& view, bool listening) const;
    BodyLook bodyLook (int body, const Part* part, const juce::String& name, const juce::String& describe, bool on,
                       const float (&levels)[32], const float (&freqs)[32]) const;

    Shown<Look> shown;
};

} // namespace vesk::tolvane::ui
