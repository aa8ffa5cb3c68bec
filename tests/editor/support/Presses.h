#pragma once

// Presses and releases as the framework delivers them to the editor: the component under
// the mouse gets the event first, then the editor, which listens to its whole tree.
#include "editor/TolvaneEditor.h"
#include "processor/VeskTolvaneProcessor.h"
#include "tests/editor/support/Desktop.h"
#include "tests/support/MouseEvents.h"

#include <stdexcept>

namespace vesk::test
{

enum class Button
{
    left,
    right,
    ctrlLeft // a popup click off macOS
};

inline juce::MouseEvent eventOn (juce::Component& c, juce::Point<float> at, Button button = Button::left)
{
    auto b = MouseEventBuilder (c).at (at);
    if (button == Button::right)
        b.right();
    if (button == Button::ctrlLeft)
        b.ctrl();
    return b.build();
}

inline juce::Point<float> centreOf (const juce::Component& c)
{
    return c.getLocalBounds().getCentre().toFloat();
}

inline void press (VeskTolvaneEditor& editor, juce::Component& c, Button button = Button::left)
{
    forgiveXErrors(); // a press may open a window of its own: a knob's value, a menu
    const auto e = eventOn (c, centreOf (c), button);
    c.mouseDown (e);
    editor.mouseDown (e);
}

inline void release (VeskTolvaneEditor& editor, juce::Component& c, Button button = Button::left)
{
    const auto e = eventOn (c, centreOf (c), button);
    c.mouseUp (e);
    editor.mouseUp (e);
}

inline void clickOn (VeskTolvaneEditor& editor, juce::Component& c, Button button = Button::left)
{
    press (editor, c, button);
    release (editor, c, button);
}

// A press on the bare face at a point of it (face units), and its release.
inline void clickFace (VeskTolvaneEditor& editor, juce::Point<float> at, Button button = Button::right)
{
    forgiveXErrors();
    const auto e = eventOn (editor.content, at, button);
    editor.mouseDown (e);
    editor.mouseUp (e);
}

// The per-pad control of that slot.
inline const VeskTolvaneEditor::PadControl& controlOf (const VeskTolvaneEditor& e, int slotIndex)
{
    for (const auto& c : e.padControls)
        if (c.slot == slotIndex)
            return c;
    throw std::logic_error ("no control for that slot");
}

// The per-pad knob or switch of that slot.
inline juce::Slider& knobFor (VeskTolvaneEditor& e, int slotIndex)
{
    for (const auto& c : e.padControls)
        if (c.slot == slotIndex && c.knob != nullptr)
            return *c.knob;
    throw std::logic_error ("no such knob");
}

inline juce::Button& toggleFor (VeskTolvaneEditor& e, int slotIndex)
{
    for (const auto& c : e.padControls)
        if (c.slot == slotIndex && c.toggle != nullptr)
            return *c.toggle;
    throw std::logic_error ("no such switch");
}

// Moves a parameter as a control's attachment does while the mouse is down: inside a
// change gesture, value in real units.
inline void move (VeskTolvaneProcessor& p, int index, float value)
{
    auto* parameter = p.params[(size_t) index];
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    parameter->endChangeGesture();
}

} // namespace vesk::test
