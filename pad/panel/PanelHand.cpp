// The hand on the pad: a press takes hold of X and Y (or Z or W), a drag moves them, the
// release lets go (springing back unless HOLD or DRIVE keep what the hand did); the wheel
// turns Z or W; Escape asks to close; the 33 ms tick keeps the trail and the keys fresh.
//
// The surface moves only the four axis parameters and tells the engine while a hand
// holds the pad; the engine maps the axes onto their targets on its own tick.
#include "pad/panel/Panel.h"

#include "pad/panel/PadCoordinates.h"

#include <cmath>

namespace vesk::pad
{

namespace
{
constexpr int zAxis = 2, wAxis = 3;
constexpr float trailFadePerTick = 0.04f; // a point is gone 25 ticks after it was made

// The click that asks for MIDI learn: the right button, or the left one with Control
// held. Off macOS the framework's own popup test sees only the right button.
bool isPopupClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isRightButtonDown() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}
} // namespace

void Panel::moveXYTo (juce::Point<float> mouse)
{
    const auto values = PadCoordinates (padArea).valuesAt (mouse);
    if (auto* x = engine.axes[0])
        x->setValueNotifyingHost (values.x);
    if (auto* y = engine.axes[1])
        y->setValueNotifyingHost (values.y);
}

void Panel::mouseDown (const juce::MouseEvent& e)
{
    if (! padArea.contains (e.getPosition()))
        return;

    if (isPopupClick (e.mods))
    {
        // Also with the pad off: learning needs no sound.
        if (onMidi)
            onMidi ({ 0, 1, 2, 3 }, "THE PAD", this);
        return;
    }

    // A pad squeezed to no inner area has no point to take hold of.
    if (! PadCoordinates (padArea).holdsPoints())
        return;

    if (! engine.isOn())
    {
        say ("PAD IS OFF  |  PRESS ON");
        return;
    }

    engine.dragging = true;
    engine.beginTouch();
    for (auto* axis : engine.axes)
        if (axis != nullptr)
            axis->beginChangeGesture();

    const bool axes = ! engine.isCorners();
    dragAxis = axes && e.mods.isAltDown() ? zAxis : axes && e.mods.isShiftDown() ? wAxis : -1;
    if (dragAxis >= 0)
    {
        auto* axis = engine.axes[(size_t) dragAxis];
        pressValue = axis != nullptr ? axis->getValue() : 0.0f;
        pressY = e.y;
    }
    else
    {
        moveXYTo (e.position);
    }
}

void Panel::mouseDrag (const juce::MouseEvent& e)
{
    // The panel may have been squeezed under the hand: hold still rather than divide by nothing.
    if (! engine.dragging || ! PadCoordinates (padArea).holdsPoints())
        return;

    if (dragAxis < 0)
    {
        moveXYTo (e.position);
        return;
    }

    // Up by the whole pad height raises the axis by 1.
    if (auto* axis = engine.axes[(size_t) dragAxis])
        axis->setValueNotifyingHost (juce::jlimit (
            0.0f, 1.0f, pressValue + (float) (pressY - e.y) / (float) std::max (padArea.getHeight(), 1)));
}

bool Panel::letGo()
{
    dragAxis = -1;
    if (! engine.dragging)
        return false;

    engine.dragging = false;
    for (auto* axis : engine.axes)
        if (axis != nullptr)
            axis->endChangeGesture();
    return true;
}

void Panel::mouseUp (const juce::MouseEvent&)
{
    if (! letGo())
        return;

    if (engine.isDriveOn())
    {
        // The drive carries on from where the hand left the dot.
        engine.recentreDrive();
        engine.endTouch();
    }
    else if (engine.isHold())
    {
        engine.endTouch();
    }
    else if (engine.touchOpen)
    {
        springBack();
    }
}

void Panel::springBack()
{
    engine.touchOpen = false;
    auto& targets = engine.setup.targets;
    for (const auto& [target, value] : engine.touched)
    {
        auto* p = targets[(size_t) target];
        p->setValueNotifyingHost (value);
        p->endChangeGesture();
    }

    // X and Y go home unheard, so the engine does not map the return onto the targets.
    const float home[] { engine.touchStartX, engine.touchStartY };
    for (size_t i = 0; i < 2; ++i)
    {
        if (auto* axis = engine.axes[i])
        {
            engine.ignoreAxisChanges = true;
            axis->setValueNotifyingHost (home[i]);
            engine.ignoreAxisChanges = false;
        }
    }

    // Z and W keep where the hand left them, but a last move the engine has not taken yet
    // must not carry their targets off again after they came back.
    for (size_t i = 0; i < 4; ++i)
    {
        if (auto* axis = engine.axes[i])
        {
            engine.dirty[i] = false;
            engine.lastValue[i] = axis->getValue();
        }
    }

    engine.touched.clear();
    ++engine.changes;
}

void Panel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (engine.isCorners() || ! padArea.contains (e.getPosition()) || ! PadCoordinates (padArea).holdsPoints())
        return;

    // No gesture: the engine opens a touch for the change and closes it by itself.
    if (auto* axis = engine.axes[(size_t) (e.mods.isShiftDown() ? wAxis : zAxis)])
    {
        const auto step = std::abs (wheel.deltaY) > std::abs (wheel.deltaX) ? wheel.deltaY : wheel.deltaX;
        axis->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, axis->getValue() + 0.5f * step));
    }
}

bool Panel::keyPressed (const juce::KeyPress& key)
{
    const bool bare = (key.getModifiers().getRawFlags() & juce::ModifierKeys::allKeyboardModifiers) == 0;
    if (key.getKeyCode() != juce::KeyPress::escapeKey || ! bare || ! onClose)
        return false;
    onClose();
    return true;
}

void Panel::timerCallback()
{
    const juce::Point<float> now { engine.axisValue (0), engine.axisValue (1) };
    if (now != lastDot)
    {
        lastDot = now;
        trail[(size_t) trailHead] = { now.x, now.y, 0.0f };
        trailHead = (trailHead + 1) % (int) trail.size();
    }

    for (auto& point : trail)
        point.age = std::min (point.age + trailFadePerTick, 1.0f);

    if (engine.changes != seenChanges)
    {
        seenChanges = engine.changes;
        refresh();
    }
    else
    {
        repaint (padArea.expanded (4).getIntersection (getLocalBounds()));
    }
}

} // namespace vesk::pad
