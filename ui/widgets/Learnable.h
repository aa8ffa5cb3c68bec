#pragma once

#include "ui/widgets/PopupClick.h"

#include <utility>

namespace vesk::tolvane::ui
{

// A control that lets a popup click pass it by: a knob does not jump, a key does not
// press, a switch does not flip. The editor hears the same click through its mouse
// listener and opens the control's MIDI learn menu instead.
template <typename Control>
class Learnable : public Control
{
public:
    template <typename... Args>
    explicit Learnable (Args&&... args) : Control (std::forward<Args> (args)...)
    {
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e))
            Control::mouseDown (e);
    }

    void mouseDrag (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e))
            Control::mouseDrag (e);
    }

    void mouseUp (const juce::MouseEvent& e) override
    {
        if (! isPopupClick (e))
            Control::mouseUp (e);
    }
};

} // namespace vesk::tolvane::ui
