#pragma once

#include "core/params/Pattern.h"

#include <juce_core/juce_core.h>

#include <functional>

namespace vesk::tolvane
{

// The standing hint of the status strip: why the selected pad (0..7) may be silent, or
// what the steps are doing, from the first case that holds; empty when nothing needs
// saying. valueOf gives a parameter's current value in real units by its index.
juce::String standingHint (int pad, const std::function<float (int index)>& valueOf, const Pattern& pattern);

// Whether any step of any row is on, its row's length aside.
bool hasAnyStep (const Pattern& pattern);

} // namespace vesk::tolvane
