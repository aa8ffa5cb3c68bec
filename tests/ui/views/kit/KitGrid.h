#pragma once

// A kit grid at the editor's size on a pattern of the test's own, whose hooks record what
// the view asks for. Like the editor, the step hook writes each cell into the pattern, so
// a second press sees what the first one left.
#include "ui/views/kit/KitView.h"

#include "tests/support/MouseEvents.h"

#include <vector>

namespace vesk::test
{

struct StepEdit
{
    int pad = 0, step = 0;
    float value = 0.0f;
    int lane = 0;
};

struct KitGrid
{
    KitGrid()
    {
        view.setBounds (0, 0, 668, 170);
        view.getPattern = [this]() -> const tolvane::Pattern& { return pattern; };
        view.onDragStart = [this] { ++dragStarts; };
        view.onStepEdit = [this] (int pad, int step, float value, int lane) {
            edits.push_back ({ pad, step, value, lane });
            auto& cell = lane == 1 ? pattern.chance[pad][step] : lane == 2 ? pattern.pitch[pad][step] : pattern.level[pad][step];
            cell = value;
        };
        view.onDragEnd = [this] (const juce::String& name) { names.add (name); };
    }

    juce::Point<float> centreOf (int row, int step) const { return view.cellBounds (row, step).getCentre().toFloat(); }

    juce::MouseEvent event (juce::Point<float> at, juce::Point<float> pressed, int keys = 0) const
    {
        return MouseEventBuilder (const_cast<tolvane::ui::KitView&> (view)).at (at).pressedAt (pressed).keys (keys).build();
    }

    void click (int row, int step, int keys = 0)
    {
        const auto at = centreOf (row, step);
        view.mouseDown (event (at, at, keys));
        view.mouseUp (event (at, at, keys));
    }

    tolvane::ui::KitView view;
    tolvane::Pattern pattern;
    std::vector<StepEdit> edits;
    juce::StringArray names;
    int dragStarts = 0;
};

} // namespace vesk::test
