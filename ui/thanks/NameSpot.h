#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::thanks
{

// An invisible spot over the wordmark that opens the credits. The editor gives it its
// cursor, tooltip and bounds, and fills onClick.
class NameSpot : public juce::Component, public juce::SettableTooltipClient
{
public:
    ~NameSpot() override;

    // A plain click released inside the spot. A popup click (right button, or Control
    // held) does nothing: it is how every control of the face asks for its MIDI menu.
    void mouseUp (const juce::MouseEvent& e) override;

    std::function<void()> onClick;
};

} // namespace vesk::thanks
