#pragma once

#include "core/engine/View.h"
#include "core/params/Pattern.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// Stands in for the pattern grid until the grid itself is built: the hooks the editor
// fills and the lane its keys choose, and nothing drawn.
class KitView : public juce::Component, public juce::SettableTooltipClient
{
public:
    std::function<const Pattern&()> getPattern;
    std::function<int()> getSelectedPad;
    std::function<juce::String (int pad)> getPartName;
    std::function<bool (int pad)> isPadOn;
    std::function<void (View&)> getView;
    std::function<void (int pad, float velocity)> onPadStrike;
    std::function<void (int pad)> onPadRelease;
    std::function<void()> onDragStart;
    std::function<void (int pad, int step, float value, int lane)> onStepEdit;
    std::function<void (const juce::String& name)> onDragEnd;
    std::function<void (int pad)> onPadLight;
    std::function<void (int pad, int step, juce::Point<int>)> onStepMenu;
    std::function<void (int pad, juce::Point<int>)> onPadMenu;

    int lane = 0; // 0 loudness, 1 chance, 2 pitch
};

} // namespace vesk::tolvane::ui
