#pragma once

// Working the RANDOM and RESET docks in the editor as a player would, and comparing the
// whole sound (all 290 values, the sixteen bodies, the pattern, the shores) before and
// after.
#include "editor/TolvaneEditor.h"
#include "processor/VeskTolvaneProcessor.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/support/MouseEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace vesk::test
{

using tolvane::ui::RandomDock;

// The indices whose values differ by more than a parameter's rounding, joined for a
// failure message; empty when the two are the same sound. The rounding scales with the
// range: an undo sends a value through the tree and the skewed range again, which can
// move a time of a few hundred ms by a few of its float steps (about 1e-4).
inline juce::String differingValues (const VeskTolvaneProcessor::Values& a, const VeskTolvaneProcessor::Values& b)
{
    juce::StringArray differ;
    for (int i = 0; i < tolvane::numParams; ++i)
    {
        const auto& spec = tolvane::getParamSpec (i);
        const float rounding = std::max (1.0e-5f, 1.0e-6f * (spec.max - spec.min));
        if (std::abs (a[(size_t) i] - b[(size_t) i]) > rounding)
            differ.add (juce::String (i) + " (" + spec.id + ")");
    }
    return differ.joinIntoString (", ");
}

// The same parts by name and family on every body, and the same pattern.
inline bool sameHeld (const tolvane::Held& a, const tolvane::Held& b)
{
    return VeskTolvaneProcessor::sameHeld (a, b);
}

inline juce::TextButton& whereKey (RandomDock& dock, int index)
{
    return *dock.whereKeys.at ((size_t) index);
}

// Ticks exactly these chips and chooses THIS PAD (0) or EVERY PAD (1), as clicks would.
inline void choose (RandomDock& dock, const juce::StringArray& ids, int where)
{
    dock.pick (ids);
    whereKey (dock, where).onClick();
}

// The AMOUNT slider held by the mouse: pressed at its middle, then dragged along.
struct AmountHand
{
    explicit AmountHand (juce::Slider& s) : slider (s)
    {
        from = slider.getLocalBounds().getCentre().toFloat();
        slider.mouseDown (MouseEventBuilder (slider).at (from).build());
    }

    // To a share of the slider's width: 0 all the way left.
    void dragTo (float share)
    {
        const juce::Point<float> at { share * (float) slider.getWidth(), from.y };
        slider.mouseDrag (MouseEventBuilder (slider).at (at).pressedAt (from).dragged().build());
        last = at;
    }

    void release() { slider.mouseUp (MouseEventBuilder (slider).at (last).pressedAt (from).dragged().build()); }

    juce::Slider& slider;
    juce::Point<float> from, last;
};

} // namespace vesk::test
