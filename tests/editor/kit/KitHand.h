#pragma once

// Presses, drags and releases on the editor's kit view as the framework delivers them:
// the view first, then the editor, which hears its whole tree.
#include "editor/TolvaneEditor.h"
#include "tests/editor/support/Desktop.h"
#include "tests/support/MouseEvents.h"

namespace vesk::test
{

class KitHand
{
public:
    explicit KitHand (VeskTolvaneEditor& e) : editor (e), view (e.kitView) {}

    juce::Point<float> step (int pad, int stepIndex) const { return view.cellBounds (pad, stepIndex).getCentre().toFloat(); }
    juce::Point<float> name (int pad) const { return { 80.0f, view.cellBounds (pad, 0).getCentre().toFloat().y }; }

    void down (juce::Point<float> at, int keys = 0, bool right = false)
    {
        forgiveXErrors(); // a popup click shows a menu
        pressedAt = at;
        auto b = MouseEventBuilder (view).at (at).keys (keys);
        if (right)
            b.right();
        const auto e = b.build();
        view.mouseDown (e);
        editor.mouseDown (e);
    }

    void drag (juce::Point<float> to)
    {
        view.mouseDrag (MouseEventBuilder (view).at (to).pressedAt (pressedAt).dragged().build());
    }

    void up (juce::Point<float> at)
    {
        const auto e = MouseEventBuilder (view).at (at).pressedAt (pressedAt).build();
        view.mouseUp (e);
        editor.mouseUp (e);
    }

    void click (juce::Point<float> at, int keys = 0, bool right = false)
    {
        down (at, keys, right);
        up (at);
    }

    VeskTolvaneEditor& editor;
    tolvane::ui::KitView& view;
    juce::Point<float> pressedAt;
};

} // namespace vesk::test
