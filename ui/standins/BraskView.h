#pragma once

#include "core/engine/View.h"
#include "core/params/Part.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vesk::tolvane::ui
{

// Stands in for the picture of the selected build until the view itself is built: the
// hooks the editor fills, and nothing drawn.
class BraskView : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    struct Build
    {
        juce::String nameA, nameB, describeA, describeB;
        const Part* partA = nullptr;
        const Part* partB = nullptr;
        int strikerType = 0, wireType = 0, selectedPad = 0;
        bool strikerOn = true, bodyOn = true, wireOn = false, padOn = true;
        float hardness = 0.5f;
    };

    bool isInterestedInFileDrag (const juce::StringArray&) override { return false; }
    void filesDropped (const juce::StringArray&, int, int) override {}

    std::function<Build()> getBuild;
    std::function<void (View&)> getView;
    std::function<void (int body, float velocity)> onStrike;
    std::function<void (int body)> onRelease;
    std::function<void (int body, const juce::File&)> onFileDropped;
    std::function<void (int body, juce::Point<int>)> onBodyMenu;
    std::function<void (int lamp)> onLamp;
    std::function<bool()> isListening;
};

} // namespace vesk::tolvane::ui
