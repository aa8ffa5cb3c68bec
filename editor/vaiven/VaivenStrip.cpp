// The strip's geometry and its hand: a ferry drag on the route, a puck drag on the pad,
// the shore boxes and corner rows, and the pad's MIDI menu.
#include "editor/vaiven/VaivenStrip.h"

#include "editor/midi/LearnMenus.h"
#include "ui/history/HistoryPanel.h"
#include "ui/widgets/PopupClick.h"

#include <algorithm>
#include <cmath>

namespace vesk::tolvane::ui
{

namespace
{

constexpr float boxHeight = 30.0f;
constexpr float ferryTop = 32.0f; // a press from here down is on the line
constexpr float padCatch = 4.0f;  // the pad takes presses this far outside its square
constexpr float listX = 160.0f;   // the corner list's left edge
constexpr float rowHeight = 19.0f, rowPitch = 21.0f;

} // namespace

VaivenStrip::VaivenStrip (VeskTolvaneProcessor& processorToShow) : processor (processorToShow)
{
    setTooltip (tooltipText);
}

VaivenStrip::~VaivenStrip()
{
    endDrag();
}

float VaivenStrip::value (int index) const
{
    return processor.raw[(size_t) index]->load();
}

bool VaivenStrip::zederaOn() const
{
    return value (global::vaivenOn) > 0.5f;
}

void VaivenStrip::say (const juce::String& text) const
{
    if (onSay)
        onSay (text);
}

juce::String VaivenStrip::letterOf (int i)
{
    return juce::String::charToString ((juce::juce_wchar) ('A' + i));
}

bool VaivenStrip::showsPad() const
{
    return value (global::vaivenPad) > 0.5f;
}

float VaivenStrip::shorePitch() const
{
    return (float) getWidth() * 0.125f;
}

int VaivenStrip::shoresOnRoute() const
{
    return std::clamp ((int) value (global::vaivenRoute), 0, 6) + 2;
}

float VaivenStrip::routeLength() const
{
    return (float) (shoresOnRoute() - 1) * shorePitch();
}

float VaivenStrip::padSide() const
{
    // Never below 1, so a strip too short to show the pad still divides by something.
    return std::max (1.0f, (float) std::min (getHeight() - 1, 131));
}

juce::Rectangle<float> VaivenStrip::shoreBox (int i) const
{
    const float s = shorePitch();
    return { (float) i * s + 2.0f, 0.0f, s - 4.0f, boxHeight };
}

juce::Rectangle<float> VaivenStrip::cornerRow (int r) const
{
    return { listX, rowPitch * (float) r, (float) getWidth() - listX, rowHeight };
}

juce::Point<float> VaivenStrip::onPad (float x, float y) const
{
    const float side = padSide();
    return { 0.5f + side * x, 0.5f + side * (1.0f - y) };
}

void VaivenStrip::setParameter (int index, float v)
{
    auto* parameter = processor.params[(size_t) index];
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (std::clamp (v, 0.0f, 1.0f)));
}

void VaivenStrip::setFerryAt (float x)
{
    const float s = shorePitch();
    setParameter (global::vaivenPos, (x - 0.5f * s) / std::max (routeLength(), 1.0f));
}

void VaivenStrip::setPuckAt (juce::Point<float> p)
{
    const float side = padSide();
    setParameter (global::vaivenPadX, (p.x - 0.5f) / side);
    setParameter (global::vaivenPadY, (side + 0.5f - p.y) / side);
}

void VaivenStrip::startDrag (const char* step, std::initializer_list<int> indices)
{
    processor.settleHistory();
    processor.undoManager.beginNewTransaction (HistoryPanel::name (step));
    // MIDI moves while the drag lasts join its step, as they join a counted press.
    processor.midiMoves.setPressHeld (true);
    for (const int index : indices)
        processor.params[(size_t) index]->beginChangeGesture();
}

juce::String VaivenStrip::endDrag()
{
    juce::String warning;
    if (draggingPuck)
    {
        draggingPuck = false;
        processor.params[(size_t) global::vaivenPadX]->endChangeGesture();
        processor.params[(size_t) global::vaivenPadY]->endChangeGesture();
        warning = "ZEDERA IS OFF  |  TURN IT ON TO HEAR THE PAD";
    }
    else if (draggingFerry)
    {
        draggingFerry = false;
        processor.params[(size_t) global::vaivenPos]->endChangeGesture();
        warning = "ZEDERA IS OFF  |  TURN IT ON TO HEAR THE CROSSING";
    }
    else
    {
        return {};
    }

    // The drag's values into its own step now, before the tree's timer would put them
    // into whatever step is open then.
    processor.parameters.copyState();
    processor.midiMoves.setPressHeld (false);
    return zederaOn() ? juce::String() : warning;
}

void VaivenStrip::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.position;
    const bool pad = showsPad();
    const float side = padSide();
    const bool inCatch = p.x >= 0.5f - padCatch && p.y >= 0.5f - padCatch && p.x < side + 0.5f + padCatch
                         && p.y < side + 0.5f + padCatch;

    if (isPopupClick (e))
    {
        if (pad && inCatch)
            showMidiMenuFor (processor, { global::vaivenPadX, global::vaivenPadY }, "THE PAD", this, onSay);
        return;
    }

    if (draggingFerry || draggingPuck)
        return; // a second button while one drag is under way starts nothing

    if (! pad)
    {
        if (p.y >= ferryTop)
        {
            draggingFerry = true;
            startDrag (ferryStep, { global::vaivenPos });
            setFerryAt (p.x);
            repaint();
            return;
        }
        if (p.y < 0.0f || p.y >= boxHeight)
            return;
        for (int i = 0; i < numShores; ++i)
        {
            const auto box = shoreBox (i);
            if (p.x >= box.getX() && p.x < box.getRight())
            {
                if (i == 0)
                    say ("SHORE A  |  ALWAYS THE KNOBS  |  TURN A KNOB AND SHORE A CHANGES");
                else
                    showShoreMenu (i);
                return;
            }
        }
        return;
    }

    if (inCatch)
    {
        draggingPuck = true;
        startDrag (puckStep, { global::vaivenPadX, global::vaivenPadY });
        setPuckAt (p);
        repaint();
        return;
    }

    if (p.x < listX || p.x >= (float) getWidth())
        return;
    for (int r = 0; r < 4; ++r)
    {
        const auto row = cornerRow (r);
        if (p.y >= row.getY() && p.y < row.getBottom())
        {
            if (r == 0)
                say ("CORNER W  |  ALWAYS THE KNOBS  |  TURN A KNOB AND W CHANGES");
            else
                showShoreMenu (r);
            return;
        }
    }
}

void VaivenStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (draggingPuck)
        setPuckAt (e.position);
    else if (draggingFerry)
        setFerryAt (e.position.x);
    else
        return;
    repaint();
}

void VaivenStrip::mouseUp (const juce::MouseEvent&)
{
    const auto warning = endDrag();
    if (warning.isNotEmpty())
        say (warning);
}

} // namespace vesk::tolvane::ui
