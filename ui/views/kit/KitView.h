#pragma once

#include "core/engine/View.h"
#include "core/params/Pattern.h"
#include "ui/views/Shown.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace vesk::tolvane::ui
{

// The kit grid: eight rows, one per pad, each a name column (lamp, number, part name) and
// the pad's 16 pattern steps. Pads are struck, selected and switched here, and the
// pattern is painted with the mouse, one lane at a time (LOUD, CHANCE or PITCH).
//
// It holds no sound state: it reads the pattern and the pads through its hooks and writes
// every change through them. Any hook may be empty: with no pattern nothing is drawn and
// every cell counts as off and 0, with no selected pad pad 0 is selected, with no isPadOn
// every pad is on, and empty edit hooks leave a gesture that changes nothing.
//
// A press-drag-release on the steps is one gesture: onDragStart at the press, onStepEdit
// for every cell written, onDragEnd with the undo step's name at the release. Every value
// handed to onStepEdit is final for its lane: LOUD and CHANCE 0..1, PITCH whole semitones
// -12..12; rows and steps are always 0..7 and 0..15.
//
// The editor's poll repaints it only when painting would change something (isStale).
class KitView : public juce::Component, public juce::SettableTooltipClient
{
public:
    enum Lane : int
    {
        loud = 0,
        chance = 1,
        pitch = 2
    };

    ~KitView() override;

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Whether painting now would draw anything else than the view shows: the pattern, a
    // pad's name, switch or lamp (a level too small to move its colour moves nothing),
    // the selected pad, the playhead, the lane. Reads the hooks as a paint does.
    bool isStale() const;

    // Geometry at the view's size: eight rows of (H - 14) / 8 with 2 px between them, the
    // name column 0 to 150, then 16 columns of (W - 158) / 16, one pixel more between
    // groups of four.
    float rowHeight() const noexcept;
    float rowPitch() const noexcept;
    float columnWidth() const noexcept;
    // A step's cell, in whole pixels.
    juce::Rectangle<int> cellBounds (int row, int step) const noexcept;
    // The top of a row's lamp square.
    int lampTop (int row) const noexcept;
    // The column a drag at x has reached: 0 left of step 1, 15 right of step 15.
    int columnAt (float x) const noexcept;

    std::function<const Pattern&()> getPattern;
    std::function<int()> getSelectedPad;
    std::function<juce::String (int pad)> getPartName;
    std::function<bool (int pad)> isPadOn;
    std::function<void (View&)> getView;
    std::function<void (int pad, float velocity)> onPadStrike;
    std::function<void (int pad)> onPadRelease;
    std::function<void()> onDragStart;
    std::function<void (int pad, int step, float value, int lane)> onStepEdit;
    std::function<void (const juce::String& name)> onDragEnd;
    std::function<void (int pad)> onPadLight;
    std::function<void (int pad, int step, juce::Point<int>)> onStepMenu;
    std::function<void (int pad, juce::Point<int>)> onPadMenu;

    int lane = loud; // written only by the editor's lane keys

private:
    void pressName (const juce::MouseEvent& e, int row);
    void pressStep (const juce::MouseEvent& e, int row, int step);
    // One cell of the gesture's row, counted.
    void edit (int step, float value);
    // From lastStep towards column, every step reached gets paintValue.
    void paintTowards (int column);
    // The name of the gesture's undo step; in CHANCE and PITCH a plain click acts first.
    juce::String finishGesture();
    float cellValue (int row, int step, int whichLane) const;

    // What a paint draws, in the terms that decide its pixels; the pattern is compared
    // bit for bit, so a cell that is not a number does not count as changed every time.
    struct RowLook
    {
        bool on = true;
        juce::String name;
        juce::Colour lamp;

        bool operator== (const RowLook&) const = default;
    };
    struct Look
    {
        int skin = 0, width = 0, height = 0, lane = 0, selected = 0, step = -1;
        bool hasPattern = false;
        Pattern pattern;
        std::array<RowLook, Pattern::rows> rows {};

        bool operator== (const Look&) const;
    };
    // The look with the pattern (null when there is none), the meters and the selected pad.
    Look lookOf (const Pattern* pattern, const View& view, int selected) const;
    // The meters and the selected pad as a paint reads them.
    View readView() const;
    int readSelectedPad() const;

    void paintRow (juce::Graphics& g, const Pattern& pattern, const View& view, int row, bool selected);
    void paintStep (juce::Graphics& g, const Pattern& pattern, int row, int step, int length, bool playhead);

    int pressedPad = -1;   // struck by the current press
    bool dragging = false; // a step gesture is under way
    bool adjusting = false; // the gesture drags the start step's value up and down
    int dragPad = 0;
    int startStep = 0;
    int lastStep = 0;
    float paintValue = 0.0f;
    float startValue = 0.0f;
    float startY = 0.0f;
    int edits = 0;           // cells written, repeats counted
    bool moved = false;      // the gesture has left the start step's column
    bool optionHeld = false; // option (alt) at the press, CHANCE and PITCH only

    Shown<Look> shown;
};

} // namespace vesk::tolvane::ui
