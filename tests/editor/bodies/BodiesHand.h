#pragma once

// Presses on the editor's bodies view as the framework delivers them (the view first,
// then the editor, which hears its whole tree), recordings written for a test, and
// waiting for the part a recording was asked to become.
#include "editor/TolvaneEditor.h"
#include "processor/VeskTolvaneProcessor.h"
#include "tests/editor/support/Presses.h"
#include "tests/processor/recordings/RecordingRig.h"
#include "tests/support/MessagePump.h"
#include "ui/views/bodies/BodiesGeometry.h"

namespace vesk::test
{

class BodiesHand
{
public:
    explicit BodiesHand (VeskTolvaneEditor& e) : editor (e), view (e.braskView) {}

    tolvane::ui::BodiesGeometry geometry() const { return { view.getWidth(), view.getHeight() }; }
    juce::Point<float> lamp (int k) const { return geometry().lamp (k).getCentre().toFloat(); }
    // A point on a body, at that height of the view.
    juce::Point<float> body (int b, float y) const { return { (float) geometry().bodyArea (b).getCentreX(), y }; }

    void down (juce::Point<float> at, Button button = Button::left)
    {
        forgiveXErrors(); // a popup press shows a menu
        pressedAt = at;
        const auto e = eventOn (view, at, button);
        view.mouseDown (e);
        editor.mouseDown (e);
    }

    void up (juce::Point<float> at, Button button = Button::left)
    {
        auto b = MouseEventBuilder (view).at (at).pressedAt (pressedAt);
        if (button == Button::right)
            b.right();
        const auto e = b.build();
        view.mouseUp (e);
        editor.mouseUp (e);
    }

    void click (juce::Point<float> at, Button button = Button::left)
    {
        down (at, button);
        up (at, button);
    }

    VeskTolvaneEditor& editor;
    tolvane::ui::BraskView& view;
    juce::Point<float> pressedAt;
};

// Waits until the processor has finished listening to the recording it was given, and
// the reply that came with its result has run.
inline bool partLanded (VeskTolvaneProcessor& processor)
{
    const bool done = pumpUntil ([&] { return ! processor.listening.load(); }, 20000);
    pump (20);
    return done;
}

} // namespace vesk::test
