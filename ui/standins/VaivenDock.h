#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// Stands in for the VAIVEN dock until the dock itself is built: its hooks.
class VaivenDock : public juce::Component
{
public:
    std::function<void()> onClose;
    std::function<void (const juce::String&)> onSay;
};

} // namespace vesk::tolvane::ui
