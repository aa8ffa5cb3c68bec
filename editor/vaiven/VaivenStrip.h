#pragma once

#include "processor/VeskTolvaneProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// The picture inside the VAIVEN dock: where the sound stands between the shores, and the
// hand that moves it. PAD (off or on) picks one of two faces at every paint and click:
//
// - the route: eight shore boxes A..H, and under them the ferry line through the shores
//   of the route, the aim ring where ZEDERA POSITION points and the ferry where the
//   audio block hears it; a drag along it sets ZEDERA POSITION;
// - the pad: a square whose corners are W (the knobs), X, Y and Z (shores B, C and D),
//   lit by each corner's weight, the tide's path, the puck, and a list of the corners;
//   a drag on it sets PAD X and PAD Y (Y grows upwards).
//
// A click on a shore box or a corner row opens that shore's menu; shore A and corner W
// are always the knobs and only say so. The strip reads the processor afresh at every
// paint and click (parameters, shores, the heard ferry and puck) and changes it only
// through the parameters and changeShores. Every press on it is its own: the editor
// counts none of them, so each drag is one undo step named here.
class VaivenStrip : public juce::Component, public juce::SettableTooltipClient
{
public:
    static constexpr const char* tooltipText =
        "THE SHORES. A is always the knobs. Click B .. H to take a preset (or the knobs as they are now) as a shore. "
        "Drag along the line to send the ferry between them: the sound crosses, the knobs never move. Shores live in "
        "the song, not in presets";

    // The shore menu's ids.
    enum ShoreMenuId : int
    {
        knobsNowItem = 1,
        emptyItem = 2,
        firstFactoryItem = 100, // + the factory preset's index
        firstFileItem = 1000    // + the file's place in the list the menu was built from
    };

    // The drags' undo steps.
    static constexpr const char* ferryStep = "ZEDERA  THE FERRY";
    static constexpr const char* puckStep = "ZEDERA  THE PUCK";

    explicit VaivenStrip (VeskTolvaneProcessor& processorToShow);
    // A drag still under way ends its change gestures, so nothing is left half-moved.
    ~VaivenStrip() override;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

    // The menu of shore i (1..7, B..H), shown at shore i's box of the route face whichever
    // face shows: the knobs now, a factory preset, one of the player's preset files, or
    // nothing. What is chosen becomes one undo step.
    void showShoreMenu (int i);
    // presetFiles: the player's preset files as listed when the menu opens.
    juce::PopupMenu buildShoreMenu (int i, const juce::Array<juce::File>& presetFiles) const;
    // Carries out a choice for shore i with the files the menu was built from; only
    // shore i ever changes, and nothing does for an index outside 1..7.
    void shoreMenuChosen (int i, int result, const juce::Array<juce::File>& presetFiles);

    // Geometry, in the strip's own coordinates.
    bool showsPad() const;                     // PAD is on
    float shorePitch() const;                  // a shore box's share of the width, s
    int shoresOnRoute() const;                 // n, 2..8
    float routeLength() const;                 // from the first shore on the route to the last, L
    float padSide() const;                     // the pad square's side S, at least 1
    juce::Rectangle<float> shoreBox (int i) const;    // box i of the route face
    juce::Rectangle<float> cornerRow (int r) const;   // row r (0 W .. 3 Z) of the corner list
    juce::Point<float> onPad (float x, float y) const; // a pad point (0..1, y up) in the strip

    std::function<void (const juce::String&)> onSay;
    VeskTolvaneProcessor& processor;
    bool draggingFerry = false;
    bool draggingPuck = false;

private:
    float value (int index) const; // real units
    bool zederaOn() const;
    void say (const juce::String& text) const;
    // Shore i's letter: "A" for the knobs, then "B" onwards.
    static juce::String letterOf (int i);

    void startDrag (const char* step, std::initializer_list<int> indices);
    void setFerryAt (float x);
    void setPuckAt (juce::Point<float> p);
    void setParameter (int index, float value);
    // Ends the gestures of the drag under way, if any, and lets the tree record it.
    // Returns the drag's warning for ZEDERA off, or nothing.
    juce::String endDrag();

    void paintRoute (juce::Graphics& g) const;
    void paintPad (juce::Graphics& g) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VaivenStrip)
};

} // namespace vesk::tolvane::ui
