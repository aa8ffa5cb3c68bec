#pragma once

// Mouse events built by hand, for calling a component's mouse handlers directly: no
// window, no display, and no real pointer moving about.
//
//   auto e = MouseEventBuilder (spot).at (10, 5).right().build();
//   spot.mouseUp (e);
//   click (spot, { 10, 5 }, MouseEventBuilder::ctrlKey);
//   drag (knob, { 20, 20 }, { 20, 60 });
#include <juce_gui_basics/juce_gui_basics.h>

namespace vesk::test
{

class MouseEventBuilder
{
public:
    // Keyboard modifiers, to combine with |.
    static constexpr int shiftKey = juce::ModifierKeys::shiftModifier;
    static constexpr int ctrlKey = juce::ModifierKeys::ctrlModifier;
    static constexpr int altKey = juce::ModifierKeys::altModifier;

    explicit MouseEventBuilder (juce::Component& target) : component (&target) {}

    MouseEventBuilder& at (juce::Point<float> p) { position = p; if (! downSet) downPosition = p; return *this; }
    MouseEventBuilder& at (float x, float y) { return at ({ x, y }); }
    // Where the press that this event belongs to happened (defaults to the position).
    MouseEventBuilder& pressedAt (juce::Point<float> p) { downPosition = p; downSet = true; return *this; }

    MouseEventBuilder& right() { buttons = juce::ModifierKeys::rightButtonModifier; return *this; }
    // No button held: moves, enters and exits.
    MouseEventBuilder& noButton() { buttons = 0; return *this; }

    MouseEventBuilder& keys (int keyboardModifiers) { keyFlags = keyboardModifiers; return *this; }
    MouseEventBuilder& shift() { keyFlags |= shiftKey; return *this; }
    MouseEventBuilder& ctrl() { keyFlags |= ctrlKey; return *this; }
    MouseEventBuilder& alt() { keyFlags |= altKey; return *this; }

    MouseEventBuilder& clicks (int count) { clickCount = count; return *this; }
    MouseEventBuilder& dragged (bool wasDragged = true) { moved = wasDragged; return *this; }

    juce::MouseEvent build() const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                 juce::ModifierKeys (buttons | keyFlags),
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, component, component, now, downPosition, now,
                                 clickCount, moved);
    }

private:
    juce::Component* component;
    juce::Point<float> position, downPosition;
    bool downSet = false;
    int buttons = juce::ModifierKeys::leftButtonModifier;
    int keyFlags = 0;
    int clickCount = 1;
    bool moved = false;
};

// A press and a release in place, as one click of the left button (or the right one).
inline void click (juce::Component& c, juce::Point<float> p, int keyboardModifiers = 0, bool rightButton = false)
{
    auto b = MouseEventBuilder (c).at (p).keys (keyboardModifiers);
    if (rightButton)
        b.right();
    c.mouseDown (b.build());
    c.mouseUp (b.build());
}

// A press at `from`, `steps` drags on the straight line to `to`, and the release there,
// with the left button (or the right one).
inline void drag (juce::Component& c, juce::Point<float> from, juce::Point<float> to, int steps = 8,
                  int keyboardModifiers = 0, bool rightButton = false)
{
    const auto event = [&] (juce::Point<float> p)
    {
        auto b = MouseEventBuilder (c).at (p).pressedAt (from).keys (keyboardModifiers);
        if (rightButton)
            b.right();
        return b;
    };
    c.mouseDown (event (from).build());
    for (int i = 1; i <= steps; ++i)
        c.mouseDrag (event (from + (to - from) * ((float) i / (float) steps)).dragged().build());
    c.mouseUp (event (to).dragged().build());
}

// The mouse moving over the component with no button held.
inline void hover (juce::Component& c, juce::Point<float> p)
{
    c.mouseMove (MouseEventBuilder (c).at (p).noButton().build());
}

// A wheel turn; positive deltaY turns away from the user (scrolls towards the top).
inline void wheel (juce::Component& c, juce::Point<float> p, float deltaY, float deltaX = 0.0f)
{
    juce::MouseWheelDetails details {};
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    c.mouseWheelMove (MouseEventBuilder (c).at (p).noButton().build(), details);
}

} // namespace vesk::test
