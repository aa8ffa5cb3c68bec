#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::pad
{

// Stands in for the WXYZ dock until the panel itself is built: its close hook.
class Panel : public juce::Component
{
public:
    std::function<void()> onClose;
};

} // namespace vesk::pad
