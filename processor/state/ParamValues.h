#pragma once

#include <juce_core/juce_core.h>

namespace vesk::tolvane
{

// The index of the parameter whose id is exactly id, or -1.
int paramIndexOf (const juce::String& id);

// A parameter's value as read from a file or a state: its default when the number is
// not finite, then clamped to its range (in double precision, so a huge number never
// overflows the float).
float clampedOrDefault (int index, double value);

} // namespace vesk::tolvane
